// Runs one command and prints its wall time, CPU time (user + system) and peak memory.
// Usage: misura [--preload LIB] [--stdout FILE] [--status N] -- COMMAND [ARG...]
// Standard input is /dev/null; standard output goes to FILE (default /dev/null). A run counts
// when it ends with exit status N (default 0).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double secondi(timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double adesso() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Turns the child into the command, with its standard streams in place.
[[noreturn]] void esegui(const char* preload, const char* uscita, char** comando) {
    if (preload != nullptr) {
        setenv("LD_PRELOAD", preload, 1);
    }
    int ingresso = open("/dev/null", O_RDONLY);
    int fuori = open(uscita, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (ingresso < 0 || fuori < 0) {
        std::perror("misura: open");
        _exit(127);
    }
    dup2(ingresso, 0);
    dup2(fuori, 1);
    execvp(comando[0], comando);
    std::perror("misura: exec");
    _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    const char* preload = nullptr;
    const char* uscita = "/dev/null";
    int atteso = 0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
        if (std::strcmp(argv[i], "--preload") == 0 && i + 1 < argc) {
            preload = argv[++i];
        } else if (std::strcmp(argv[i], "--stdout") == 0 && i + 1 < argc) {
            uscita = argv[++i];
        } else if (std::strcmp(argv[i], "--status") == 0 && i + 1 < argc) {
            atteso = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "misura: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr,
                     "usage: misura [--preload LIB] [--stdout FILE] [--status N] -- COMMAND [ARG...]\n");
        return 2;
    }
    double inizio = adesso();
    pid_t figlio = fork();
    if (figlio == 0) {
        esegui(preload, uscita, argv + i + 1);
    }
    int stato = 0;
    rusage uso;
    wait4(figlio, &stato, 0, &uso);
    double fine = adesso();
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != atteso) {
        std::fprintf(stderr, "misura: %s ended with status %d\n", argv[i + 1], stato);
        return 1;
    }
    // Wall and CPU in seconds, peak resident memory in KiB.
    std::printf("%.6f %.6f %ld\n", fine - inizio, secondi(uso.ru_utime) + secondi(uso.ru_stime),
                uso.ru_maxrss);
    return 0;
}
