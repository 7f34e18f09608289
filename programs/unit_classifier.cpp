// unit_classifier: what one trained unit computes over the unit square, point by point.
#include "core/percettrone.h"
#include "process/lingua.h"
#include "runner/esecuzione.h"
#include "runner/opzioni.h"

const int MAX_CICLI = 10000;
const double soglia_funzione_attivazione = 0.5;
// A build may choose another gate's scene (PERCETTRONI_PORTA); the weights stay as they are.
#ifndef PERCETTRONI_TIPO
#define PERCETTRONI_TIPO 1  // OR
#endif
const int tipo = PERCETTRONI_TIPO;

// The command line: tipo is the scene's gate without --gate; --weights takes unit_trainer's report.
const programma UNIT_CLASSIFIER = {
    .nome = "unit_classifier",
    .descrizione =
        da_tradurre("Un percettrone addestrato classifica 10000 punti casuali del quadrato da 0 a 1."),
    .tipo = tipo,
    .seme = true,
    .pausa_ms = 0,
    .pesi = true,
    .report = rapporto::unita,
    .genere = genere_programma::classificatore,
};

int main(int argc, char* argv[]) {
    const opzioni o = leggi_opzioni(argc, argv, UNIT_CLASSIFIER);
    avvia_programma(o);

    // Weights as a trainer's report prints them, to six decimals; lr is never read.
    percettrone unita;
    unita.w1 = 0.042967;
    unita.w2 = 0.029020;
    unita.bias = -0.019373;
    unita.lr = LRE;
    usa_pesi_letti(o, {&unita});

    usa_pesi_del_classificatore(o, {unita});

    classifica_punti(MAX_CICLI, randomico_positivo, soglia_funzione_attivazione,
                     [&](double x1, double x2) { return funzione_sigmoide(x1, x2, unita); });
    pausa_finale(100);
    attendi_fine();
}
