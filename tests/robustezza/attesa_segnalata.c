/* Preloaded into a program under test: the first readkey() creates the file named by
 * $PERCETTRONI_ATTESA, so a test knows the program has reached its final key wait even when it
 * has no standard output to watch; then the library's own readkey() waits as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

int readkey(void) {
    const char* segnale = getenv("PERCETTRONI_ATTESA");
    if (segnale != NULL) {
        int fd = open(segnale, O_WRONLY | O_CREAT, 0600);
        if (fd >= 0) close(fd);
    }
    int (*originale)(void) = (int (*)(void))dlsym(RTLD_NEXT, "readkey");
    return originale();
}
