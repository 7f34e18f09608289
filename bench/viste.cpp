// The cost of drawing a trainer's frames in each view into a frame in memory, with no display:
// for a run of EPOCHS epochs (the XOR network's 2326, an exhausted run's 10000), every frame of
// the replay drawn in turn, ROUNDS times, each view plain and with --shade (the curve is never
// shaded), each as it is, with --explain and, where it draws the hidden plane, with --fit,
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
#include "view/scena.h"
#include "view/vista.h"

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
    storia linee(static_cast<std::size_t>(epoche), retta{-0.5, 0.7});
    // Each case: a view of the table, plain or shaded, as it is, with --explain, and fitted
    // (--fit) where the view draws the hidden plane.
    struct caso {
        const voce_vista* vista;
        bool ombra;
        bool spiega;
        bool adatta;
    };
    std::vector<caso> casi;
    for (int v = 0; v < NUMERO_VISTE; v++) {
        for (bool ombra : {false, true}) {
            // The trainers' own view, the curve, is never shaded.
            if (ombra && VISTE[v].solo_allenatori) continue;
            casi.push_back({&VISTE[v], ombra, false, false});
            casi.push_back({&VISTE[v], ombra, true, false});
            if (VISTE[v].titolo_adattato != nullptr) casi.push_back({&VISTE[v], ombra, false, true});
        }
    }
    std::vector<int> giusti(static_cast<std::size_t>(epoche) + 1);
    for (int e = 1; e <= epoche; e++) giusti[static_cast<std::size_t>(e)] = e % 5 == 0 ? 3 : e % 4;
    std::vector<std::vector<double>> tempi(casi.size());
    for (int g = 0; g < giri; g++) {
        for (std::size_t c = 0; c < casi.size(); c++) {
            scena s;
            s.rete = true;
            s.allenatore = true;
            s.tipo = 2;
            s.vista = casi[c].vista;
            s.ombra = casi[c].ombra;
            s.spiega = casi[c].spiega;
            s.adatta = casi[c].adatta;
            s.giusti = &giusti;
            s.registro = &r;
            s.linee[0] = {&linee, colore_rosso()};
            s.linee[1] = {&linee, colore_verde()};
            s.linee[2] = {&linee, colore_blu()};
            auto inizio = std::chrono::steady_clock::now();
            for (int e = 1; e <= epoche; e++) disegna_fotogramma(fotogramma, s, e);
            std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - inizio;
            tempi[c].push_back(d.count() / epoche);
        }
    }
    std::printf("| View | µs per frame, %d epochs |\n|---|---|\n", epoche);
    for (std::size_t c = 0; c < casi.size(); c++)
        std::printf("| `%s`%s%s%s | %.0f |\n", casi[c].vista->nome, casi[c].ombra ? ", `--shade`" : "",
                    casi[c].spiega ? ", `--explain`" : "", casi[c].adatta ? ", `--fit`" : "",
                    mediana(tempi[c]));
    distruggi_fotogramma(fotogramma);
    return 0;
}
