/* Preloaded into a program under test whose stdout is a file: at its first printf or puts once
 * the output has reached $PERCETTRONI_BYTE bytes, just before it, the main thread writes that
 * offset (the bytes printed so far, written out or still buffered) into the file
 * $PERCETTRONI_SEGNALATO and waits there until the library has called the program's close-button
 * callback (twenty seconds at most): the test sends the close once it sees the file. Then the
 * main thread goes on, the close known to the program at a known place of its trace. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static void (*vera_richiamata)(void) = NULL;
static int chiusa = 0;
static int fatto = 0;

static void richiamata(void) {
    vera_richiamata();
    __atomic_store_n(&chiusa, 1, __ATOMIC_SEQ_CST);
}

int set_close_button_callback(void (*proc)(void)) {
    int (*vera)(void (*)(void)) = (int (*)(void (*)(void)))dlsym(RTLD_NEXT, "set_close_button_callback");
    vera_richiamata = proc;
    return vera(proc != NULL ? richiamata : NULL);
}

/* The offset goes to a file of another name first, so the test never reads half of it. */
static void segna(long long posizione) {
    const char* segno = getenv("PERCETTRONI_SEGNALATO");
    if (segno == NULL) return;
    char provvisorio[4096];
    snprintf(provvisorio, sizeof provvisorio, "%s.tmp", segno);
    FILE* f = fopen(provvisorio, "w");
    if (f == NULL) return;
    fprintf(f, "%lld\n", posizione);
    fclose(f);
    rename(provvisorio, segno);
}

static void prima_della_stampa(void) {
    const char* byte = getenv("PERCETTRONI_BYTE");
    if (fatto || byte == NULL || syscall(SYS_gettid) != getpid()) return;
    long long posizione = (long long)ftello(stdout);
    if (posizione < atoll(byte)) return;
    fatto = 1;
    segna(posizione);
    struct timespec poco = {0, 1000000};
    for (int i = 0; i < 20000 && !__atomic_load_n(&chiusa, __ATOMIC_SEQ_CST); i++)
        clock_nanosleep(CLOCK_MONOTONIC, 0, &poco, NULL);
}

#include "stampe_intercettate.h"
