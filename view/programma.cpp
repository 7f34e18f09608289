/*
 * Opens the graphics and draws the empty scene, then adds classified points to it or replays
 * recorded lines epoch by epoch. Startup comes first, because the other two draw on the screen it
 * prepares.
 */
#include "view/programma.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "view/vista.h"

void avvia_programma(int tipo, int legenda) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    avvia_grafica();
    cls(tipo, legenda);
}

void classifica_punti(int punti, double (*sorgente)(), double soglia,
                      const std::function<double(double x1, double x2)>& uscita) {
    int rosso = makecol(255, 0, 0);
    int verde = makecol(0, 255, 0);
    for (int i = 0; i < punti; i++) {
        // Two separate statements fix the order of the draws, x1 then x2; as arguments of one call
        // their order would be unspecified.
        double x1 = sorgente();
        double x2 = sorgente();
        int predetto = previsione(uscita(x1, x2), soglia);
        std::printf("Inputs: %f:%f -> previsione: %d\n", x1, x2, predetto);
        // The colour comes from the very value just printed, so the two never disagree.
        traccia_inputs(punto{x1, x2}, predetto == 1 ? verde : rosso);
    }
}

// Each history must hold at least epoche lines, as slot k is read unchecked; slot 0 is shown as
// epoch 1.
void riproduci(int tipo, int legenda, int epoche, std::initializer_list<storia_colorata> storie,
               int pausa_ms) {
    for (int k = 0; k < epoche; k++) {
        // Without this redraw, earlier epochs' lines and numbers would pile up under the new ones.
        cls(tipo, legenda);
        for (storia_colorata s : storie) {
            retta r = (*s.linee)[static_cast<std::size_t>(k)];
            traccia_retta(r.m, r.q, s.colore);
        }
        stampa_epoca(k + 1);
        sleep_ms(pausa_ms);
    }
}
