// unit_trainer: one unit learns its gate; the window replays its decision line epoch by epoch.
#include <array>
#include <cstring>

#include "core/allenamento.h"
#include "core/percettrone.h"
#include "core/porte.h"
#include "report/stampe.h"
#include "process/processo.h"
#include "runner/esecuzione.h"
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

int main(int argc, char** argv) {
    // TEMPORARY, to be replaced by the options parser (runner/opzioni, its passo_passo field):
    // exactly one argument, "--step", asks for the replay that the keyboard drives.
    const bool passo_passo = argc == 2 && std::strcmp(argv[1], "--step") == 0;
    const double soglia = 0.5;
    const int pausa_ms = 100;

    avvia_programma(tipo, 0);
    const std::array<int, NUM_CAMPIONI> target = target_porta(tipo);
    percettrone unita = crea_percettrone();
    int rosso = colore_rosso();
    storia linee = nuova_storia();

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
        return giusto;
    };

    int epoche = allena_con_traccia(MAX_EPOCHE, campione, {&linee});
    if (epoche == 0) {
        return 0;
    }
    stampa_risultati_unit_trainer(unita);
    if (passo_passo) {
        riproduci_passo_passo(tipo, 0, epoche, {{&linee, rosso}}, pausa_ms);
    } else {
        riproduci(tipo, 0, epoche, {{&linee, rosso}}, pausa_ms);
    }
    attendi_tasto();
    return 0;
}
