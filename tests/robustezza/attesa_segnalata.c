/* Preloaded into a program under test: the first keypressed() or readkey() - the final key
 * wait looks at the keyboard with the one, a bare wait calls the other - creates the file named
 * by $PERCETTRONI_ATTESA, so a test knows the program has reached that wait even when it has no
 * standard output to watch; then the library's own function runs as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static void segna_attesa(void) {
    static int segnata = 0;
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
