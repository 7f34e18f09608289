#include "glifi.h"

#include <allegro.h>

std::vector<std::string> glifi(const std::string& testo) {
    // No system driver is needed to draw into a memory bitmap, so no window is opened here.
    static bool avviato = install_allegro(SYSTEM_NONE, &errno, nullptr) == 0;
    std::vector<std::string> righe;
    if (!avviato) return righe;
    int larghezza = text_length(font, testo.c_str());
    int altezza = text_height(font);
    if (larghezza == 0) return std::vector<std::string>(static_cast<size_t>(altezza));
    BITMAP* b = create_bitmap_ex(8, larghezza, altezza);
    clear_to_color(b, 0);
    textout_ex(b, font, testo.c_str(), 0, 0, 1, -1);
    for (int r = 0; r < altezza; r++) {
        std::string riga;
        for (int c = 0; c < larghezza; c++) riga += getpixel(b, c, r) == 1 ? '#' : '.';
        righe.push_back(riga);
    }
    destroy_bitmap(b);
    return righe;
}
