#include "core/allenamento.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

storia nuova_storia() { return storia(1, retta{NAN, NAN}); }

// Without room for the next epoch's slot the replay would show lost lines: stop instead.
static void cresci_storia(storia* linee, int slot) {
    try {
        linee->resize(static_cast<std::size_t>(slot), retta{NAN, NAN});
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Memoria esaurita: impossibile registrare le rette dell'epoca %d\n", slot - 1);
        std::exit(1);
    }
}

int allena(int max_epoche, const passo_campione& campione, std::initializer_list<storia*> storie) {
    int corretti = 0;
    for (int j = 0; j < max_epoche; j++) {
        // The count seen here is the one of the epoch just finished.
        if (corretti == NUM_CAMPIONI) {
            std::printf("\nEpoche necessarie: %d\n", j);
            return j;
        }
        std::printf("\nEpoca %d\n", j);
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
