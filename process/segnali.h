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
