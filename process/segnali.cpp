/*
 * Reads and restores dispositions one sigaction call at a time, with the signal number as array
 * index.
 */
#include "process/segnali.h"

disposizioni disposizioni_attuali() {
    disposizioni d = {};
    for (int n = 1; n < SIGRTMIN; n++) {
        sigaction(n, nullptr, &d.di[n]);
    }
    return d;
}

void ripristina_disposizioni(const disposizioni& d) {
    for (int n = 1; n < SIGRTMIN; n++) {
        // The system lets no process change these two.
        if (n != SIGKILL && n != SIGSTOP) {
            sigaction(n, &d.di[n], nullptr);
        }
    }
}
