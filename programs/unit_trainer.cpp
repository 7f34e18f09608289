// unit_trainer: one unit learns its gate; the window replays its decision line epoch by epoch.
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

// The command line: tipo is the gate without --gate, 100 ms the replay's pause without --pause.
const programma UNIT_TRAINER = {
    .nome = "unit_trainer",
    .descrizione = da_tradurre(
        "Un percettrone impara una porta logica; poi la finestra ripercorre la sua retta epoca per epoca."),
    .tipo = tipo,
    .seme = true,
    .pausa_ms = 100,
    .pesi = false,
    .report = rapporto::unita,
};

int main(int argc, char* argv[]) {
    const double soglia = 0.5;

    const opzioni o = leggi_opzioni(argc, argv, UNIT_TRAINER);
    avvia_programma(o);
    const std::array<int, NUM_CAMPIONI> target = target_porta(o.tipo);
    percettrone unita = crea_percettrone();
    unita.lr = o.tasso;
    int rosso = colore_rosso();
    storia linee = nuova_storia();
    // Each epoch's error and weights, for the learning curve, the shade and the start.
    registro_epoche registro = nuovo_registro({unita});
    usa_registro(&registro);

    auto campione = [&](int i, int j) {
        // A close of the window ends the run here, between two whole trace blocks.
        termina_se_chiusa();
        double x1 = x[i][0];
        double x2 = x[i][1];
        double y = funzione_sigmoide(x1, x2, unita);
        double errore = -(static_cast<double>(target[i]) - y);
        int predetto = previsione(y, soglia);
        stampa_layer_out(predetto, x1, x2, errore, unita);
        bool giusto = predetto == target[i];
        if (!giusto) {
            // The derivative of half the squared error with respect to the weighted sum.
            double g = (errore * y) * (1 - y);
            correggi_pesi(&unita, x1 * g, x2 * g, g);
        }
        linee[static_cast<std::size_t>(j)] = retta_di(unita);
        registra_campione(&registro, i, j, errore, {unita});
        return giusto;
    };

    int epoche = allena_con_traccia(MAX_EPOCHE, campione, {&linee});
    if (epoche > 0) {
        stampa_risultati_unit_trainer(unita);
    } else {
        epoche = epoche_del_fallimento(o, MAX_EPOCHE);
    }
    if (epoche == 0) {
        return 0;
    }
    riproduci_e_attendi(o, epoche, {{&linee, rosso}});
    return 0;
}
