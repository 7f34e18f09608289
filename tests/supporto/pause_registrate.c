/* Preloaded into a program under test: every nanosleep of its main thread appends the interval
 * it asks for, "seconds nanoseconds" on one line, to the file named by $PERCETTRONI_PAUSE. When
 * $PERCETTRONI_PASSO names a directory, the call then writes one byte to the FIFO "pronto" in it
 * and waits for one byte from the FIFO "via", so that the test can look at the window while the
 * program stands still. Then the C library's nanosleep runs as asked. Other threads' calls (the
 * graphics library's) go straight through, and so do those from the final key wait on (its first
 * keypressed() or readkey()): its 10 ms looks at the keyboard are no pause of the program's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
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

static int apri(const char* cartella, const char* nome, int modo) {
    char percorso[4096];
    snprintf(percorso, sizeof percorso, "%s/%s", cartella, nome);
    return open(percorso, modo);
}

/* Tells the test that a pause has begun and waits for its go-ahead. */
static void attendi_via(void) {
    static int pronto = -1, via = -1;
    const char* cartella = getenv("PERCETTRONI_PASSO");
    if (cartella == NULL) return;
    if (pronto < 0) pronto = apri(cartella, "pronto", O_WRONLY);
    if (via < 0) via = apri(cartella, "via", O_RDONLY);
    char c = 'p';
    if (pronto < 0 || via < 0 || write(pronto, &c, 1) != 1) return;
    while (read(via, &c, 1) < 0) {}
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
    if (vera == NULL) vera = (funzione)dlsym(RTLD_NEXT, "nanosleep");
    if (!in_attesa && syscall(SYS_gettid) == getpid()) {
        registra(richiesta);
        attendi_via();
    }
    return vera(richiesta, resto);
}
