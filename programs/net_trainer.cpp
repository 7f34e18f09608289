// net_trainer: two input-side units and an output unit learn a gate by this network's own rule.
#include <array>

#include "core/allenamento.h"
#include "core/percettrone.h"
#include "core/porte.h"
#include "report/stampe.h"
#include "process/processo.h"
#include "process/lingua.h"
#include "runner/esecuzione.h"
#include "runner/opzioni.h"
#include "runner/passo_passo.h"
#include "view/vista.h"

// A build may choose another gate (PERCETTRONI_PORTA) and test builds another epoch limit; the
// shipped program trains AND.
#ifndef PERCETTRONI_TIPO
#define PERCETTRONI_TIPO 0
#endif
#ifndef PERCETTRONI_MAX_EPOCHE
#define PERCETTRONI_MAX_EPOCHE 10000
#endif

const int tipo = PERCETTRONI_TIPO;
const int MAX_EPOCHE = PERCETTRONI_MAX_EPOCHE;
static_assert(porta_valida(tipo), "tipo must be a gate code from 0 to 5");

// Sets the fixed starting weights; the unit keeps its own lr.
static void imposta_pesi(percettrone* p, double w1, double w2, double bias) {
    p->w1 = w1;
    p->w2 = w2;
    p->bias = bias;
}

// A test build starts p_ext_1 with another w2 (zero: the lines of a slot left unwritten).
#ifndef PERCETTRONI_W2_P_EXT_1
#define PERCETTRONI_W2_P_EXT_1 (-0.628797)
#endif

// The command line: tipo is the gate without --gate, 10 ms the replay's pause without --pause;
// without --seed the starting weights are fixed.
const programma NET_TRAINER = {
    .nome = "net_trainer",
    .descrizione = da_tradurre(
        "Una rete di tre percettroni impara una porta logica; poi la finestra ripercorre le sue rette."),
    .tipo = tipo,
    .seme = true,
    .pausa_ms = 10,
    .pesi = false,
    .report = rapporto::rete,
    .senza_seme = da_tradurre("i pesi fissi del programma"),
};

int main(int argc, char* argv[]) {
    const double soglia = 0.5;

    const opzioni o = leggi_opzioni(argc, argv, NET_TRAINER);
    avvia_programma(o);
    const std::array<int, NUM_CAMPIONI> target = target_porta(o.tipo);
    percettrone p_ext_1 = crea_percettrone();
    int rosso = colore_rosso();
    percettrone p_ext_2 = crea_percettrone();
    int verde = colore_verde();
    percettrone pout = crea_percettrone();
    int blu = colore_blu();
    // Without a seed the random weights are replaced, so every run of a gate trains and prints
    // the same; with one, each seed is a start of its own.
    if (!o.seme_dato) {
        imposta_pesi(&p_ext_1, 1.332870, PERCETTRONI_W2_P_EXT_1, 0.729138);
        imposta_pesi(&p_ext_2, 0.459249, 0.394682, 0.833102);
        imposta_pesi(&pout, -0.004388, 0.090205, -0.067931);
    }
    for (percettrone* p : {&p_ext_1, &p_ext_2, &pout}) {
        p->lr = o.tasso;
    }
    storia linee_1 = nuova_storia();
    storia linee_2 = nuova_storia();
    storia linee_out = nuova_storia();
    // Each epoch's error and weights, for the hidden plane, the learning curve, the shade and the
    // start.
    registro_epoche registro = nuovo_registro({p_ext_1, p_ext_2, pout});
    usa_registro(&registro);

    auto campione = [&](int i, int j) {
        // A close of the window ends the run here, between two whole trace blocks.
        termina_se_chiusa();
        int x1 = x[i][0];
        int x2 = x[i][1];
        double y1 = funzione_sigmoide(x1, x2, p_ext_1);
        double y2 = funzione_sigmoide(x1, x2, p_ext_2);
        double out = funzione_sigmoide(y1, y2, pout);
        double errore = -(static_cast<double>(target[i]) - out);
        int predetto = previsione(out, soglia);
        stampa_layer_uno(y1, x1, x2, errore, p_ext_1);
        stampa_layer_out(predetto, y1, y2, errore, pout);
        stampa_layer_uno(y2, x1, x2, errore, p_ext_2);
        bool giusto = predetto == target[i];
        if (!giusto) {
            // Unlike textbook back-propagation, the input-side gradients carry no factor of
            // pout's weights: both use d alone.
            double d = (1 - out) * (errore * out);
            double g1 = (d * y1) * (1 - y1);
            correggi_pesi(&p_ext_1, x1 * g1, x2 * g1, g1);
            double g2 = (d * y2) * (1 - y2);
            correggi_pesi(&p_ext_2, x1 * g2, x2 * g2, g2);
            correggi_pesi(&pout, d * y1, d * y2, d);
        }
        if (w2_tutti_non_nulli({p_ext_1, p_ext_2, pout})) {
            std::size_t slot = static_cast<std::size_t>(j);
            linee_1[slot] = retta_di(p_ext_1);
            linee_2[slot] = retta_di(p_ext_2);
            linee_out[slot] = retta_di(pout);
        }
        registra_campione(&registro, i, j, errore, {p_ext_1, p_ext_2, pout});
        return giusto;
    };

    int epoche = allena_con_traccia(MAX_EPOCHE, campione, {&linee_1, &linee_2, &linee_out});
    if (epoche > 0) {
        stampa_risultati_net_trainer(p_ext_1, p_ext_2, pout);
    } else {
        epoche = epoche_del_fallimento(o, MAX_EPOCHE);
    }
    if (epoche == 0) {
        return 0;
    }
    riproduci_e_attendi(o, epoche, {{&linee_1, rosso}, {&linee_2, verde}, {&linee_out, blu}});
    return 0;
}
