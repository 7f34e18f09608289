// The cost of a trainer's replay frames alone: after the library's start-up, FRAMES frames each
// drawn by the view as the replay draws one (the XOR scene of the network, three lines, the epoch
// number) into a frame in memory and shown whole, followed by a pause of PAUSE ms, then the key
// wait.
// Usage: riproduzione FRAMES PAUSE_MS
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/allenamento.h"
#include "process/processo.h"
#include "view/scena.h"
#include "view/vista.h"

namespace {

// The line from row `sinistra` at column 100 to row `destra` at column 700.
retta tra_righe(int sinistra, int destra) {
    double h_sinistra = (300.0 - sinistra) / 100.0;
    double h_destra = (300.0 - destra) / 100.0;
    return retta{(h_destra - h_sinistra) / 6.0, (h_destra + h_sinistra) / 2.0};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: riproduzione FRAMES PAUSE_MS\n");
        return 2;
    }
    int fotogrammi = std::atoi(argv[1]);
    int pausa_ms = std::atoi(argv[2]);
    storia linee_1;
    storia linee_2;
    storia linee_out;
    // Lines sweeping the window, as a replay's move from epoch to epoch.
    for (int k = 0; k < fotogrammi; k++) {
        linee_1.push_back(tra_righe(100 + k % 400, 500 - k % 400));
        linee_2.push_back(tra_righe(500 - k % 400, 100 + k % 400));
        linee_out.push_back(tra_righe(300, 100 + k % 400));
    }
    avvia_grafica("riproduzione");
    BITMAP* fotogramma = crea_fotogramma();
    scena s;
    s.rete = true;
    s.allenatore = true;
    s.tipo = 2;
    s.linee[0] = {&linee_1, colore_rosso()};
    s.linee[1] = {&linee_2, colore_verde()};
    s.linee[2] = {&linee_out, colore_blu()};
    for (int k = 0; k < fotogrammi; k++) {
        disegna_fotogramma(fotogramma, s, k + 1);
        mostra_fotogramma(fotogramma);
        sleep_ms(pausa_ms);
    }
    readkey();
    return 0;
}
