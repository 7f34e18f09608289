/* Preloaded into a program under test or under measurement: the pauses of its main thread up to
 * its final key wait, numbered from 1 (the pause after replay frame 1), seen and steered from
 * outside. Each of these settings acts on its own:
 *   $PERCETTRONI_PAUSE names a file: each pause appends the interval it asks for, "seconds
 *     nanoseconds" on one line.
 *   $PERCETTRONI_SOSTA names a directory holding the FIFOs "pronto" and "vai": at each pause (or
 *     only at those whose numbers stand in the space-separated list $PERCETTRONI_SOSTE) the
 *     program flushes its stdout (the trace so far belongs to the frame on screen), writes the
 *     pause's number and a newline to "pronto" and waits for one byte from "vai", so the caller
 *     can look at the window while the program stands still.
 *   $PERCETTRONI_PAUSA set to "nulla": the pause returns at once, for a caller that looks at the
 *     trace only; set to "fine": the program flushes its stdout and ends with status 0, so a
 *     run is timed through training and report without its replay.
 * Otherwise the C library's nanosleep runs as asked. Other threads' calls (the graphics
 * library's) go straight through, and so do those from the final key wait on (its first
 * keypressed() or readkey()): its 10 ms looks at the keyboard are no pause of the program's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static void registra(const struct timespec* richiesta) {
    const char* percorso = getenv("PERCETTRONI_PAUSE");
    if (percorso == NULL) return;
    FILE* f = fopen(percorso, "a");
    if (f == NULL) return;
    fprintf(f, "%lld %ld\n", (long long)richiesta->tv_sec, (long)richiesta->tv_nsec);
    fclose(f);
}

/* True when the list is unset or the number stands in it. */
static int in_elenco(const char* elenco, long numero) {
    if (elenco == NULL) return 1;
    char* fine = NULL;
    for (const char* p = elenco; *p != '\0'; p = fine) {
        long voce = strtol(p, &fine, 10);
        if (fine == p) return 0;
        if (voce == numero) return 1;
    }
    return 0;
}

static int apri(const char* cartella, const char* nome, int modo) {
    char percorso[4096];
    snprintf(percorso, sizeof percorso, "%s/%s", cartella, nome);
    return open(percorso, modo);
}

/* Tells the caller that pause `numero` has begun and waits for its go-ahead. Both FIFOs stay
 * open from the first pause on; the caller holds both their ends, so the opens never wait. */
static void attendi_via(long numero) {
    static int pronto = -1, vai = -1;
    const char* cartella = getenv("PERCETTRONI_SOSTA");
    if (cartella == NULL || !in_elenco(getenv("PERCETTRONI_SOSTE"), numero)) return;
    fflush(stdout);
    if (pronto < 0) pronto = apri(cartella, "pronto", O_WRONLY);
    if (vai < 0) vai = apri(cartella, "vai", O_RDONLY);
    char riga[32];
    int n = snprintf(riga, sizeof riga, "%ld\n", numero);
    if (pronto < 0 || vai < 0 || write(pronto, riga, (size_t)n) != n) return;
    char c;
    while (read(vai, &c, 1) < 0) {}
}

static int in_attesa = 0;

int keypressed(void) {
    in_attesa = 1;
    int (*originale)(void) = (int (*)(void))dlsym(RTLD_NEXT, "keypressed");
    return originale();
}

int readkey(void) {
    in_attesa = 1;
    int (*originale)(void) = (int (*)(void))dlsym(RTLD_NEXT, "readkey");
    return originale();
}

int nanosleep(const struct timespec* richiesta, struct timespec* resto) {
    typedef int (*funzione)(const struct timespec*, struct timespec*);
    static funzione vera = NULL;
    static long pause = 0;
    if (vera == NULL) vera = (funzione)dlsym(RTLD_NEXT, "nanosleep");
    if (!in_attesa && syscall(SYS_gettid) == getpid()) {
        pause++;
        registra(richiesta);
        attendi_via(pause);
        const char* modo = getenv("PERCETTRONI_PAUSA");
        if (modo != NULL && strcmp(modo, "nulla") == 0) return 0;
        if (modo != NULL && strcmp(modo, "fine") == 0) {
            fflush(stdout);
            _exit(0);
        }
    }
    return vera(richiesta, resto);
}
