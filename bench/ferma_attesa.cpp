// Preloaded into a program under measurement: its final key wait ends the process at once,
// so the run is timed from start until it sits in that wait. The programs flush their
// output just before waiting, so nothing is lost.
#include <unistd.h>

extern "C" int readkey() { _exit(0); }
