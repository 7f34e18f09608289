/* Preloaded into a program under test, before anything of the program runs, as a shell would set
 * it up: $PERCETTRONI_USCITA "-" closes stdout, any other value opens that path as stdout (a
 * file on a small tmpfs, /dev/full); $PERCETTRONI_LIMITE_FILE sets the largest file the program
 * may write (ulimit -f, in bytes) with SIGXFSZ ignored, so a write past it fails with EFBIG. */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

__attribute__((constructor)) static void prepara(void) {
    const char* uscita = getenv("PERCETTRONI_USCITA");
    if (uscita != NULL && strcmp(uscita, "-") == 0) {
        close(1);
    } else if (uscita != NULL) {
        int fd = open(uscita, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0 && fd != 1) {
            dup2(fd, 1);
            close(fd);
        }
    }
    const char* limite = getenv("PERCETTRONI_LIMITE_FILE");
    if (limite != NULL) {
        struct rlimit r = {(rlim_t)strtoull(limite, NULL, 10), (rlim_t)strtoull(limite, NULL, 10)};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &r);
    }
}
