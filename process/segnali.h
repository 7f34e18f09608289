// The signals' dispositions around the graphics library's start-up, which puts its own handlers
// on them. Internal to the process layer.
#pragma once

#include <signal.h>

// What every ordinary signal (those below the real-time ones) was set to.
struct disposizioni {
    struct sigaction di[NSIG];
};

// The dispositions in force now.
disposizioni disposizioni_attuali();

// Puts every ordinary signal back as it was in `d`.
void ripristina_disposizioni(const disposizioni& d);

// From now on, a signal whose default action ends the process and that is not ignored removes
// the hidden temporaries first (rimuovi_provvisori), then takes that action: the same status,
// and nothing left behind but by SIGKILL. The faults (SIGSEGV and its kin) are left as they are.
void rimuovi_provvisori_ai_segnali();
