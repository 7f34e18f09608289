#include "core/allenamento.h"

#include <cmath>
#include <new>

storia nuova_storia() { return storia(1, retta{NAN, NAN}); }

// Without room for the next epoch's slot the replay would show lost lines: the caller stops.
static void cresci_storia(storia* linee, int slot) {
    try {
        linee->resize(static_cast<std::size_t>(slot), retta{NAN, NAN});
    } catch (const std::bad_alloc&) {
        throw storia_esaurita{slot - 1};
    }
}

int allena(int max_epoche, const passo_campione& campione, std::initializer_list<storia*> storie,
           const inizio_epoca& annuncia) {
    int corretti = 0;
    for (int j = 0; j < max_epoche; j++) {
        // The count seen here is the one of the epoch just finished.
        if (corretti == NUM_CAMPIONI) {
            return j;
        }
        annuncia(j);
        corretti = 0;
        for (int i = 0; i < NUM_CAMPIONI; i++) {
            if (campione(i, j)) {
                corretti++;
            }
            if (corretti != NUM_CAMPIONI) {
                for (storia* linee : storie) {
                    cresci_storia(linee, j + 2);
                }
            }
        }
    }
    return 0;
}

namespace {

// The units' weights as a register's slot keeps them; a slot has room for three.
std::array<percettrone, 3> pesi_di(std::initializer_list<percettrone> unita) {
    std::array<percettrone, 3> a{};
    std::size_t u = 0;
    for (percettrone p : unita) {
        if (u < a.size()) {
            a[u++] = p;
        }
    }
    return a;
}

}  // namespace

registro_epoche nuovo_registro(std::initializer_list<percettrone> unita) {
    return registro_epoche(1, epoca_registrata{NAN, pesi_di(unita)});
}

void registra_campione(registro_epoche* r, int i, int j, double errore,
                       std::initializer_list<percettrone> unita) {
    std::size_t slot = static_cast<std::size_t>(j) + 1;
    if (r->size() <= slot) {
        try {
            r->resize(slot + 1);
        } catch (const std::bad_alloc&) {
            throw storia_esaurita{j};
        }
    }
    epoca_registrata& e = (*r)[slot];
    // Halving is exact: the term is errore * errore / 2 whichever way it is read.
    double termine = 0.5 * (errore * errore);
    e.errore = i == 0 ? termine : e.errore + termine;
    e.unita = pesi_di(unita);
}
