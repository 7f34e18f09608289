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

void registra_pesi(storia_pesi* pesi, int j, percettrone p) {
    std::size_t slot = static_cast<std::size_t>(j);
    if (pesi->size() <= slot) {
        try {
            pesi->resize(slot + 1);
        } catch (const std::bad_alloc&) {
            throw storia_esaurita{j};
        }
    }
    (*pesi)[slot] = p;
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
