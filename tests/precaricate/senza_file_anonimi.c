/* Preloaded into a program under test: the file system has no unnamed files, as FAT or NFS has
 * none, so every open with O_TMPFILE fails with EOPNOTSUPP; any other open is the system's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

/* The mode, which the caller passes only where the flags may create a file. */
static mode_t modo_di(int opzioni, va_list a) {
    return (opzioni & O_CREAT) != 0 || (opzioni & O_TMPFILE) == O_TMPFILE ? va_arg(a, mode_t) : 0;
}

static int senza_anonimi(int opzioni) {
    if ((opzioni & O_TMPFILE) != O_TMPFILE) return 0;
    errno = EOPNOTSUPP;
    return 1;
}

#define APRI(nome)                                                                                    \
    int nome(const char* percorso, int opzioni, ...) {                                                \
        va_list a;                                                                                    \
        va_start(a, opzioni);                                                                         \
        mode_t modo = modo_di(opzioni, a);                                                            \
        va_end(a);                                                                                    \
        if (senza_anonimi(opzioni)) return -1;                                                        \
        int (*vera)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #nome); \
        return vera(percorso, opzioni, modo);                                                         \
    }

#define APRI_DA(nome)                                                     \
    int nome(int cartella, const char* percorso, int opzioni, ...) {      \
        va_list a;                                                        \
        va_start(a, opzioni);                                             \
        mode_t modo = modo_di(opzioni, a);                                \
        va_end(a);                                                        \
        if (senza_anonimi(opzioni)) return -1;                            \
        int (*vera)(int, const char*, int, ...) =                         \
            (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #nome); \
        return vera(cartella, percorso, opzioni, modo);                   \
    }

APRI(open)
APRI(open64)
APRI_DA(openat)
APRI_DA(openat64)
