// net_trainer: two input-side units and an output unit learn a gate by this network's own rule.
#include "core/percettrone.h"
#include "core/porte.h"
#include "process/lingua.h"
#include "report/stampe.h"
#include "runner/allenatore.h"

// A build may choose another gate (PERCETTRONI_PORTA); the shipped program trains AND.
#ifndef PERCETTRONI_TIPO
#define PERCETTRONI_TIPO 0
#endif

const int tipo = PERCETTRONI_TIPO;
const int MAX_EPOCHE = 10000;
const double soglia = 0.5;
static_assert(porta_valida(tipo), "tipo must be a gate code from 0 to 5");

// The network's forward pass, its three trace lines and its correction when the prediction is
// wrong: unita holds p_ext_1, p_ext_2 and pout.
static bool campione(percettrone* unita, int i, int target, double* errore) {
    percettrone& p_ext_1 = unita[0];
    percettrone& p_ext_2 = unita[1];
    percettrone& pout = unita[2];
    int x1 = x[i][0];
    int x2 = x[i][1];
    double y1 = funzione_sigmoide(x1, x2, p_ext_1);
    double y2 = funzione_sigmoide(x1, x2, p_ext_2);
    double out = funzione_sigmoide(y1, y2, pout);
    *errore = -(static_cast<double>(target) - out);
    int predetto = previsione(out, soglia);
    stampa_layer_uno(y1, x1, x2, *errore, p_ext_1);
    stampa_layer_out(predetto, y1, y2, *errore, pout);
    stampa_layer_uno(y2, x1, x2, *errore, p_ext_2);
    bool giusto = predetto == target;
    if (!giusto) {
        // Unlike textbook back-propagation, the input-side gradients carry no factor of
        // pout's weights: both use d alone.
        double d = (1 - out) * (*errore * out);
        double g1 = (d * y1) * (1 - y1);
        correggi_pesi(&p_ext_1, x1 * g1, x2 * g1, g1);
        double g2 = (d * y2) * (1 - y2);
        correggi_pesi(&p_ext_2, x1 * g2, x2 * g2, g2);
        correggi_pesi(&pout, d * y1, d * y2, d);
    }
    return giusto;
}

// A sample's lines are kept only while no unit's w2 is zero.
static bool linee_registrate(const percettrone* unita) {
    return w2_tutti_non_nulli({unita[0], unita[1], unita[2]});
}

static void stampa_rapporto(const percettrone* unita) {
    stampa_risultati_net_trainer(unita[0], unita[1], unita[2]);
}

// The command line: tipo is the gate without --gate, 10 ms the replay's pause without --pause;
// without --seed the starting weights are fixed.
const allenatore NET_TRAINER = {
    .comando =
        {
            .nome = "net_trainer",
            .descrizione = da_tradurre("Una rete di tre percettroni impara una porta logica; poi la finestra "
                                       "ripercorre le sue rette."),
            .tipo = tipo,
            .seme = true,
            .pausa_ms = 10,
            .pesi = false,
            .report = rapporto::rete,
            .genere = genere_programma::allenatore,
            .senza_seme = da_tradurre("i pesi fissi del programma"),
        },
    .max_epoche = MAX_EPOCHE,
    .pesi_fissi = true,
    .iniziali = {{1.332870, -0.628797, 0.729138, LRE},
                 {0.459249, 0.394682, 0.833102, LRE},
                 {-0.004388, 0.090205, -0.067931, LRE}},
    .campione = campione,
    .linee_registrate = linee_registrate,
    .rapporto = stampa_rapporto,
};

int main(int argc, char* argv[]) { return esegui_allenatore(argc, argv, &NET_TRAINER); }
