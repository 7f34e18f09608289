// The signals around the graphics library's start-up and the shared memory of its window.
// Internal to the process layer.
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

// While the window is being created: each signal that `prima` leaves at its default and whose
// default ends the process first frees the window's shared memory, then ends it as by default.
void proteggi_creazione_finestra(const disposizioni& prima);

// Marks for removal the shared memory segments this process has made since it started, so the
// system frees each one once the last process holding it (this one or the X server) lets it go,
// whichever way this process ends. Async-signal-safe.
void rilascia_memoria_condivisa();

// The same for the one segment the library holds for the open window, found at once from the
// library's own record of it rather than from the system's list; for the end of the start-up.
void rilascia_memoria_della_finestra();
