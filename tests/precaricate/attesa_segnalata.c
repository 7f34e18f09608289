/* Preloaded into a program under test or under measurement: its first keypressed() or
 * readkey() - the final key wait looks at the keyboard with the one, a bare wait calls the
 * other - marks that it has reached that wait. With $PERCETTRONI_ATTESA naming a file, the file
 * is created, so a test knows even when the program has no standard output to watch, and the
 * library's own function runs as usual. With $PERCETTRONI_ATTESA_FINE set, the process ends
 * there with status 0, so a run is timed from start until it sits in that wait (the programs
 * flush their output just before waiting, so nothing is lost). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static void segna_attesa(void) {
    static int segnata = 0;
    if (getenv("PERCETTRONI_ATTESA_FINE") != NULL) _exit(0);
    const char* segnale = getenv("PERCETTRONI_ATTESA");
    if (segnata || segnale == NULL) return;
    segnata = 1;
    int fd = open(segnale, O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) close(fd);
}

int keypressed(void) {
    segna_attesa();
    int (*originale)(void) = (int (*)(void))dlsym(RTLD_NEXT, "keypressed");
    return originale();
}

int readkey(void) {
    segna_attesa();
    int (*originale)(void) = (int (*)(void))dlsym(RTLD_NEXT, "readkey");
    return originale();
}
