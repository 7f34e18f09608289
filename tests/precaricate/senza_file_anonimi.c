/* Preloaded into a program under test: a file system with no unnamed files (FAT, NFS), as the
 * kernel reports it. Every open with O_TMPFILE fails with EOPNOTSUPP; every other open goes
 * through unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <sys/types.h>

/* Returns 1 with errno already set when the open must be refused, so the wrappers only have to
   return -1. */
static int senza_file_anonimi(int flags) {
    /* O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared: a bare nonzero test
       would also refuse a plain O_RDONLY | O_DIRECTORY open. */
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return 1;
    }
    return 0;
}

/* The mode argument is there only when the flags ask for one. */
static mode_t modo_di(int flags, va_list va) {
    /* Reading an argument the caller did not pass is undefined, so O_RDONLY yields 0 without
       touching va, while O_WRONLY | O_CREAT with 0600 yields 0600. */
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(va, mode_t) : 0;
}

/* Defines a full replacement for the function `nome`. #nome gives dlsym the same name, and
   RTLD_NEXT skips this library's definition, which would otherwise call itself. Each expansion
   keeps its own `vera`, looked up at its first open that is not refused. The mode is always passed
   on; it is 0 when the flags ask for none. */
#define APERTURA(nome)                                                                    \
    int nome(const char* percorso, int flags, ...) {                                      \
        static int (*vera)(const char*, int, ...);                                        \
        va_list va;                                                                       \
        mode_t modo;                                                                      \
        if (senza_file_anonimi(flags)) return -1;                                         \
        va_start(va, flags);                                                              \
        modo = modo_di(flags, va);                                                        \
        va_end(va);                                                                       \
        if (vera == NULL) vera = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #nome); \
        return vera(percorso, flags, modo);                                               \
    }

/* The same for the calls that take a directory descriptor, which is handed on untouched and plays
   no part in the refusal. */
#define APERTURA_IN(nome)                                                                      \
    int nome(int cartella, const char* percorso, int flags, ...) {                             \
        static int (*vera)(int, const char*, int, ...);                                        \
        va_list va;                                                                            \
        mode_t modo;                                                                           \
        if (senza_file_anonimi(flags)) return -1;                                              \
        va_start(va, flags);                                                                   \
        modo = modo_di(flags, va);                                                             \
        va_end(va);                                                                            \
        if (vera == NULL) vera = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #nome); \
        return vera(cartella, percorso, flags, modo);                                          \
    }

/* Symbols are bound by name, so the 64-bit-offset variants need definitions of their own: a
   program built with large file offsets calls open64, and would bypass a wrapper for open alone. */
APERTURA(open)
APERTURA(open64)
APERTURA_IN(openat)
APERTURA_IN(openat64)
