// Preloaded into a trainer whose replay is being filmed: at each main-thread pause whose number
// (1 for the pause after replay frame 1) is listed in $PERCETTRONI_SOSTE, it writes that number
// to the fifo $PERCETTRONI_SOSTA/pronto and waits for one byte on $PERCETTRONI_SOSTA/vai. The
// frame stays on screen meanwhile, so a caller can grab exactly the frames it chose. The
// graphics library's own threads pause as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// True when the number stands in the space-separated list.
bool in_elenco(const char* elenco, long numero) {
    char* fine = nullptr;
    for (const char* p = elenco; *p != '\0'; p = fine) {
        long voce = std::strtol(p, &fine, 10);
        if (fine == p) return false;
        if (voce == numero) return true;
    }
    return false;
}

// Hands the pause number to the caller and blocks until it lets the program go on.
void sosta(const char* cartella, long numero) {
    std::string pronto = std::string(cartella) + "/pronto";
    std::string vai = std::string(cartella) + "/vai";
    char riga[32];
    int n = std::snprintf(riga, sizeof riga, "%ld\n", numero);
    int fd = open(pronto.c_str(), O_WRONLY);
    if (fd >= 0) {
        if (write(fd, riga, static_cast<size_t>(n)) < 0) std::perror("sosta");
        close(fd);
    }
    fd = open(vai.c_str(), O_RDONLY);
    if (fd >= 0) {
        char c;
        if (read(fd, &c, 1) < 0) std::perror("sosta");
        close(fd);
    }
}

}  // namespace

extern "C" int nanosleep(const timespec* durata, timespec* resto) {
    using funzione = int (*)(const timespec*, timespec*);
    static funzione vera = reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "nanosleep"));
    static long pause = 0;
    if (syscall(SYS_gettid) == getpid()) {
        pause++;
        const char* elenco = std::getenv("PERCETTRONI_SOSTE");
        const char* cartella = std::getenv("PERCETTRONI_SOSTA");
        if (elenco != nullptr && cartella != nullptr && in_elenco(elenco, pause)) {
            // The trace written so far belongs to the frame on screen.
            std::fflush(stdout);
            sosta(cartella, pause);
        }
    }
    return vera(durata, resto);
}
