// net_classifier: what a trained three-unit network computes over the square from -1 to 1.
#include "core/percettrone.h"
#include "process/lingua.h"
#include "runner/esecuzione.h"
#include "runner/opzioni.h"

const int MAX_TRY = 10000;
const double soglia_funzione_attivazione = 0.5;
// A build may choose another gate's scene (PERCETTRONI_PORTA); the weights stay as they are.
#ifndef PERCETTRONI_TIPO
#define PERCETTRONI_TIPO 0  // AND
#endif
const int tipo = PERCETTRONI_TIPO;

// The command line: tipo is the scene's gate without --gate; --weights takes net_trainer's report.
const programma NET_CLASSIFIER = {
    .nome = "net_classifier",
    .descrizione = da_tradurre(
        "Una rete addestrata di tre percettroni classifica 10000 punti casuali del quadrato da -1 a 1."),
    .tipo = tipo,
    .seme = true,
    .pausa_ms = 0,
    .pesi = true,
    .report = rapporto::rete,
    .genere = genere_programma::classificatore,
};

int main(int argc, char* argv[]) {
    const opzioni o = leggi_opzioni(argc, argv, NET_CLASSIFIER);
    avvia_programma(o);

    // The weights it ships with, in the form of net_trainer's report: its nine lines can be pasted
    // over these, and --weights replaces all nine without an edit.
    percettrone p_ext_1 = {0.0, 0.0, 0.0, LRE};
    percettrone p_ext_2 = {0.0, 0.0, 0.0, LRE};
    percettrone pout = {0.0, 0.0, 0.0, LRE};
    p_ext_1.w1 = 1.423181;
    p_ext_1.w2 = -1.798159;
    p_ext_1.bias = -1.757881;

    p_ext_2.w1 = -0.828619;
    p_ext_2.w2 = 0.410466;
    p_ext_2.bias = -0.087439;

    pout.w1 = 0.145840;
    pout.w2 = 0.194722;
    pout.bias = -0.114644;
    usa_pesi_letti(o, {&p_ext_1, &p_ext_2, &pout});
    usa_pesi_del_classificatore(o, {p_ext_1, p_ext_2, pout});

    classifica_punti(MAX_TRY, randomico, soglia_funzione_attivazione, [&](double x1, double x2) {
        double y1 = funzione_sigmoide(x1, x2, p_ext_1);
        double y2 = funzione_sigmoide(x1, x2, p_ext_2);
        return funzione_sigmoide(y1, y2, pout);
    });
    pausa_finale(10);
    attendi_fine();
}
