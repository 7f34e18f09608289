// The cost of the shade alone: FRAMES frames of the plane shaded in memory, each with the weights
// of one epoch of a replay, by the view's own routine (by halves of each row) or by working out
// every pixel; prints the median milliseconds a frame. No display is needed.
// Usage: ombra rete|unita viste|pixel FRAMES
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/percettrone.h"
#include "view/vista.h"

namespace {

// The XOR network's learnt weights and one unit's (unit_trainer on OR, seed 1, at its start),
// moved a little from frame to frame as a replay moves them.
rete_del_piano rete_del_fotogramma(bool rete, int k) {
    double d = 0.0001 * k;
    if (rete) {
        return {3,
                {{1.581975 + d, -2.066535, -1.387014, 0.2},
                 {-1.059334, 0.707257 - d, 0.350181, 0.2},
                 {0.163974, 0.202448, -0.152495 + d, 0.2}}};
    }
    return {1, {{-0.36 + d, -0.36, 0.08, 0.2}, {}, {}}};
}

// Every pixel worked out on its own, the plain way, its tint looked up among the tints' ends.
void ombreggia_pixel(BITMAP* b, const rete_del_piano& r) {
    int colori[NUMERO_TINTE];
    for (int i = 0; i < NUMERO_TINTE; i++) colori[i] = colore_tinta(i == 0 ? 0.0 : soglia_tinta(i - 1));
    for (int riga = 0; riga < b->h; riga++) {
        double y = (300 - riga) / 100.0;
        for (int colonna = 0; colonna < b->w; colonna++) {
            double x = (colonna - 400) / 100.0;
            double u = r.numero == 1 ? funzione_sigmoide(x, y, r.p[0])
                                     : funzione_sigmoide(funzione_sigmoide(x, y, r.p[0]),
                                                         funzione_sigmoide(x, y, r.p[1]), r.p[2]);
            int i = 0;
            while (i < NUMERO_TINTE - 1 && !(u < soglia_tinta(i))) i++;
            putpixel(b, colonna, riga, colori[i]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ombra rete|unita viste|pixel FRAMES\n");
        return 2;
    }
    bool rete = std::strcmp(argv[1], "rete") == 0;
    bool pixel = std::strcmp(argv[2], "pixel") == 0;
    int fotogrammi = std::atoi(argv[3]);
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_palette(default_palette);
    BITMAP* b = crea_fotogramma();
    std::vector<double> tempi;
    for (int k = 0; k < fotogrammi; k++) {
        rete_del_piano r = rete_del_fotogramma(rete, k);
        auto inizio = std::chrono::steady_clock::now();
        if (pixel) {
            ombreggia_pixel(b, r);
        } else {
            ombreggia(b, r);
        }
        std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - inizio;
        tempi.push_back(t.count());
    }
    std::sort(tempi.begin(), tempi.end());
    std::printf("%.3f\n", tempi[tempi.size() / 2]);
    distruggi_fotogramma(b);
    return 0;
}
