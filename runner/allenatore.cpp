#include "runner/allenatore.h"

#include <array>

#include "core/allenamento.h"
#include "core/porte.h"
#include "process/processo.h"
#include "runner/esecuzione.h"
#include "runner/passo_passo.h"
#include "view/vista.h"
#include "view/viste.h"

namespace {

// Each unit's colour in the replay, in the order of its units.
int (*const COLORI[UNITA_MASSIME])() = {colore_rosso, colore_verde, colore_blu};

}  // namespace

int esegui_allenatore(int argc, char* argv[], const allenatore* a) {
    const opzioni o = leggi_opzioni(argc, argv, a->comando);
    const bool rete = a->comando.report == rapporto::rete;
    const int numero = rete ? UNITA_MASSIME : 1;
    avvia_programma(o);
    const std::array<int, NUM_CAMPIONI> target = target_porta(o.tipo);
    // Each unit draws its random weights, then takes its colour, in the order of the units.
    percettrone unita[UNITA_MASSIME] = {};
    int colori[UNITA_MASSIME] = {};
    for (int k = 0; k < numero; k++) {
        unita[k] = crea_percettrone();
        colori[k] = COLORI[k]();
    }
    // Without a seed the random weights are replaced, so every run of a gate trains and prints
    // the same; with one, each seed is a start of its own.
    for (int k = 0; k < numero; k++) {
        if (a->pesi_fissi && !o.seme_dato) {
            unita[k].w1 = a->iniziali[k].w1;
            unita[k].w2 = a->iniziali[k].w2;
            unita[k].bias = a->iniziali[k].bias;
        }
        unita[k].lr = o.tasso;
    }
    storia linee[UNITA_MASSIME] = {nuova_storia(), nuova_storia(), nuova_storia()};
    // Each epoch's error and weights, for the hidden plane, the learning curve, the shade and the
    // start.
    registro_epoche registro =
        rete ? nuovo_registro({unita[0], unita[1], unita[2]}) : nuovo_registro({unita[0]});
    usa_registro(&registro);

    auto campione = [&](int i, int j) {
        // A close of the window ends the run here, between two whole trace blocks.
        termina_se_chiusa();
        double errore = 0;
        bool giusto = a->campione(unita, i, target[i], &errore);
        if (a->linee_registrate == nullptr || a->linee_registrate(unita)) {
            for (int k = 0; k < numero; k++) linee[k][static_cast<std::size_t>(j)] = retta_di(unita[k]);
        }
        if (rete) {
            registra_campione(&registro, i, j, errore, {unita[0], unita[1], unita[2]});
        } else {
            registra_campione(&registro, i, j, errore, {unita[0]});
        }
        return giusto;
    };

    int epoche = rete ? allena_con_traccia(a->max_epoche, campione, {&linee[0], &linee[1], &linee[2]})
                      : allena_con_traccia(a->max_epoche, campione, {&linee[0]});
    if (epoche > 0) {
        a->rapporto(unita);
    } else {
        epoche = epoche_del_fallimento(o, a->max_epoche);
    }
    if (epoche == 0) {
        return 0;
    }
    if (rete) {
        riproduci_e_attendi(o, epoche,
                            {{&linee[0], colori[0]}, {&linee[1], colori[1]}, {&linee[2], colori[2]}});
    } else {
        riproduci_e_attendi(o, epoche, {{&linee[0], colori[0]}});
    }
    return 0;
}
