// Preloaded into a program under measurement: its final key wait ends the process at once,
// so the run is timed from start until it sits in that wait. The programs flush their
// output just before waiting, so nothing is lost. The programs' wait begins by looking at the
// keyboard buffer, a bare one by reading it: either call ends the run.
#include <unistd.h>

extern "C" int keypressed() { _exit(0); }
extern "C" int readkey() { _exit(0); }
