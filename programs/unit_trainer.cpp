// unit_trainer: one unit learns its gate; the window replays its decision line epoch by epoch.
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

// The unit's forward pass, its trace line and its correction when the prediction is wrong.
static bool campione(percettrone* unita, int i, int target, double* errore) {
    double x1 = x[i][0];
    double x2 = x[i][1];
    double y = funzione_sigmoide(x1, x2, *unita);
    *errore = -(static_cast<double>(target) - y);
    int predetto = previsione(y, soglia);
    stampa_layer_out(predetto, x1, x2, *errore, *unita);
    bool giusto = predetto == target;
    if (!giusto) {
        // The derivative of half the squared error with respect to the weighted sum.
        double g = (*errore * y) * (1 - y);
        correggi_pesi(unita, x1 * g, x2 * g, g);
    }
    return giusto;
}

static void stampa_rapporto(const percettrone* unita) { stampa_risultati_unit_trainer(*unita); }

// The command line: tipo is the gate without --gate, 100 ms the replay's pause without --pause.
// The unit starts from the random weights it is made with.
const allenatore UNIT_TRAINER = {
    .comando =
        {
            .nome = "unit_trainer",
            .descrizione = da_tradurre("Un percettrone impara una porta logica; poi la finestra ripercorre "
                                       "la sua retta epoca per epoca."),
            .tipo = tipo,
            .seme = true,
            .pausa_ms = 100,
            .pesi = false,
            .report = rapporto::unita,
            .genere = genere_programma::allenatore,
        },
    .max_epoche = MAX_EPOCHE,
    .pesi_fissi = false,
    .iniziali = {},
    .campione = campione,
    .linee_registrate = nullptr,
    .rapporto = stampa_rapporto,
};

int main(int argc, char* argv[]) { return esegui_allenatore(argc, argv, &UNIT_TRAINER); }
