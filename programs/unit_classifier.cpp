// unit_classifier: what one trained unit computes over the unit square, point by point.
#include "core/percettrone.h"
#include "view/programma.h"
#include "view/vista.h"

const int MAX_CICLI = 10000;
const double soglia_funzione_attivazione = 0.5;
const int tipo = 1;  // OR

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
    pausa_vigile(100);
    attendi_tasto();
}
