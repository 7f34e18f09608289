/* Preloaded into a program under test: time() returns $PERCETTRONI_TEMPO, so srand(time(NULL))
 * gives the seed the test chose. */
#include <stdlib.h>
#include <time.h>

time_t time(time_t* t) {
    const char* valore = getenv("PERCETTRONI_TEMPO");
    time_t adesso = valore ? (time_t)strtoll(valore, NULL, 10) : 0;
    if (t) *t = adesso;
    return adesso;
}
