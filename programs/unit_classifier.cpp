// unit_classifier: what one trained unit computes over the unit square, point by point.
#include "core/percettrone.h"
#include "process/processo.h"
#include "runner/esecuzione.h"

const int MAX_CICLI = 10000;
const double soglia_funzione_attivazione = 0.5;
// A build may choose another gate's scene (PERCETTRONI_PORTA); the weights stay as they are.
#ifndef PERCETTRONI_TIPO
#define PERCETTRONI_TIPO 1  // OR
#endif
const int tipo = PERCETTRONI_TIPO;

int main() {
    avvia_programma(tipo, 0);

    // Weights as a trainer's report prints them, to six decimals; lr is never read.
    percettrone unita;
    unita.w1 = 0.042967;
    unita.w2 = 0.029020;
    unita.bias = -0.019373;
    unita.lr = LRE;

    classifica_punti(MAX_CICLI, randomico_positivo, soglia_funzione_attivazione,
                     [&](double x1, double x2) { return funzione_sigmoide(x1, x2, unita); });
    sleep_ms(100);
    attendi_tasto();
}
