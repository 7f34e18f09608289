// Allegro's own cost of a trainer's replay: after the floor's start-up, FRAMES frames each
// drawn as the replay draws one (white screen, axes, four truth-table discs, texts, three
// lines, the epoch number) and followed by a pause of PAUSE ms, then the key wait.
// Usage: riproduzione FRAMES PAUSE_MS
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: riproduzione FRAMES PAUSE_MS\n");
        return 2;
    }
    int fotogrammi = std::atoi(argv[1]);
    long pausa_ms = std::atol(argv[2]);
    allegro_init();
    install_keyboard();
    set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0);
    int bianco = makecol(255, 255, 255);
    int nero = makecol(0, 0, 0);
    int rosso = makecol(255, 0, 0);
    int verde = makecol(0, 255, 0);
    int blu = makecol(0, 0, 255);
    timespec pausa = {pausa_ms / 1000, (pausa_ms % 1000) * 1000000L};
    for (int k = 0; k < fotogrammi; k++) {
        clear_to_color(screen, bianco);
        line(screen, 400, 0, 400, 599, nero);
        line(screen, 0, 300, 799, 300, nero);
        textout_ex(screen, font, "0", 390, 305, nero, -1);
        textout_ex(screen, font, "Epoca:", 700, 20, rosso, -1);
        circlefill(screen, 400, 300, 3, rosso);
        circlefill(screen, 400, 200, 3, verde);
        circlefill(screen, 500, 300, 3, verde);
        circlefill(screen, 500, 200, 3, rosso);
        textout_ex(screen, font, "XOR", 750, 10, nero, -1);
        textout_ex(screen, font, "Percettrone 1", 10, 10, rosso, -1);
        textout_ex(screen, font, "Percettrone 2", 10, 20, verde, -1);
        textout_ex(screen, font, "Percettrone out", 10, 30, blu, -1);
        line(screen, 100, 100 + k % 400, 700, 500 - k % 400, rosso);
        line(screen, 100, 500 - k % 400, 700, 100 + k % 400, verde);
        line(screen, 100, 300, 700, 100 + k % 400, blu);
        char numero[16];
        std::snprintf(numero, sizeof numero, "%d", k + 1);
        textout_ex(screen, font, numero, 750, 20, rosso, -1);
        nanosleep(&pausa, nullptr);
    }
    readkey();
    return 0;
}
