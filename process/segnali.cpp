#include "process/segnali.h"

#include <errno.h>

#include "process/fine.h"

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

namespace {

// The signals sent from outside whose default action ends the process.
constexpr int SEGNALI_CHE_TERMINANO[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1,
                                         SIGUSR2, SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// The temporaries go, then the signal is taken again by its default action, held back until
// the handler returns.
void togli_e_termina(int numero) {
    int salvato = errno;
    rimuovi_provvisori();
    signal(numero, SIG_DFL);
    raise(numero);
    errno = salvato;
}

}  // namespace

void rimuovi_provvisori_ai_segnali() {
    for (int numero : SEGNALI_CHE_TERMINANO) {
        struct sigaction attuale;
        if (sigaction(numero, nullptr, &attuale) != 0 || attuale.sa_handler != SIG_DFL) continue;
        struct sigaction nuova = {};
        nuova.sa_handler = togli_e_termina;
        sigfillset(&nuova.sa_mask);
        sigaction(numero, &nuova, nullptr);
    }
}
