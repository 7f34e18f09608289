// The cost of drawing a trainer's frames in each view into a frame in memory, with no display:
// for a run of EPOCHS epochs (the XOR network's 2326, an exhausted run's 10000), every frame of
// the replay drawn in turn, ROUNDS times, the views (and the hidden plane with --shade)
// interleaved; prints a Markdown table of the median microseconds per frame.
// Usage: viste EPOCHS ROUNDS
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/allenamento.h"
#include "process/processo.h"
#include "view/vista.h"
#include "view/viste.h"

namespace {

// A register whose weights wander as a training's do, and whose error falls.
registro_epoche registro_di_prova(int epoche) {
    registro_epoche r = nuovo_registro({{1.3, -0.6, 0.7, 0.2}, {0.5, 0.4, 0.8, 0.2}, {0.0, 0.1, -0.1, 0.2}});
    for (int e = 1; e <= epoche; e++) {
        double t = static_cast<double>(e) / epoche;
        percettrone a = {1.3 + t, -0.6 - 1.5 * t, 0.7 - 2 * t, 0.2};
        percettrone b = {0.5 - 1.5 * t, 0.4 + 0.3 * t, 0.8 - 0.5 * t, 0.2};
        percettrone o = {std::sin(10 * t) * 0.2, 0.1 + 0.1 * t, -0.1 - 0.05 * t, 0.2};
        r.push_back(epoca_registrata{0.5 + 0.01 * std::sin(37.0 * e) - 0.005 * t, {a, b, o}});
    }
    return r;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: viste EPOCHS ROUNDS\n");
        return 2;
    }
    int epoche = std::atoi(argv[1]);
    int giri = std::atoi(argv[2]);
    avvia_senza_grafica();
    BITMAP* fotogramma = crea_fotogramma();
    registro_epoche r = registro_di_prova(epoche);
    usa_registro(&r);
    storia linee(static_cast<std::size_t>(epoche), retta{-0.5, 0.7});
    constexpr int CASI = 4;
    const vista viste[CASI] = {vista::piano, vista::nascosto, vista::nascosto, vista::curva};
    const bool ombre[CASI] = {false, false, true, false};
    const char* nomi[CASI] = {"`plane`", "`hidden`", "`hidden`, `--shade`", "`curve`"};
    std::vector<double> tempi[CASI];
    for (int g = 0; g < giri; g++) {
        for (int v = 0; v < CASI; v++) {
            usa_vista(viste[v]);
            auto inizio = std::chrono::steady_clock::now();
            for (int k = 0; k < epoche; k++) {
                disegna_fotogramma(
                    fotogramma, 2, 1, k,
                    {{&linee, colore_rosso()}, {&linee, colore_verde()}, {&linee, colore_blu()}},
                    aspetto_ripresa{1, ombre[v]});
            }
            std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - inizio;
            tempi[v].push_back(d.count() / epoche);
        }
    }
    std::printf("| View | µs per frame, %d epochs |\n|---|---|\n", epoche);
    for (int v = 0; v < CASI; v++) std::printf("| %s | %.0f |\n", nomi[v], mediana(tempi[v]));
    distruggi_fotogramma(fotogramma);
    return 0;
}
