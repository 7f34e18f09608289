// Preloaded into a trainer under measurement: the main thread's first pause, the one after
// the first replay frame, ends the process, so the run is timed from start through training
// and report without the replay. Pauses of other threads (the graphics library's) go on.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

extern "C" int nanosleep(const timespec* durata, timespec* resto) {
    if (syscall(SYS_gettid) == getpid()) {
        // Block-buffered output still held by the program is part of its work.
        std::fflush(stdout);
        _exit(0);
    }
    using funzione = int (*)(const timespec*, timespec*);
    static funzione vera = reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "nanosleep"));
    return vera(durata, resto);
}
