/* Preloaded into a program under test: raises the signal $PERCETTRONI_SEGNALE in the program's
 * main thread at the moment named by $PERCETTRONI_MOMENTO, once, after creating the file named by
 * $PERCETTRONI_SEGNALATO (so the test knows that moment came):
 *   lucchetto  inside set_gfx_mode, as the main thread is about to wait for one of the library's
 *              locks while another thread (the library's own) holds it;
 *   chiamata_x inside set_gfx_mode, in the library's X call that attaches the window's shared
 *              memory;
 *   mappa      inside set_gfx_mode, as the library maps the window (whatever memory it draws in);
 *   tastiera   at the start of install_keyboard: the library is up, the window not yet made;
 *   printf     inside the $PERCETTRONI_VOLTA-th printf or puts, holding stdout's lock;
 *   pausa      in the first pause of the main thread after its first printf (a trainer's replay);
 *   tasto      at the first look at the keyboard of the final key wait;
 *   uscita     during the exit after the key, in the library's shutdown of the keyboard. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static const char* momento = "";
static int segnale = 0;
static long volta = 1;
static int (*vero_lock)(pthread_mutex_t*) = NULL;
static int (*vero_trylock)(pthread_mutex_t*) = NULL;
static int (*vero_unlock)(pthread_mutex_t*) = NULL;

static volatile int in_modo_grafico = 0;
static volatile int stampato = 0;
static volatile int tasto_letto = 0;
static volatile int fatto = 0;
static uintptr_t libreria_da = 0, libreria_a = 0;

__attribute__((constructor)) static void prepara(void) {
    const char* m = getenv("PERCETTRONI_MOMENTO");
    const char* s = getenv("PERCETTRONI_SEGNALE");
    const char* v = getenv("PERCETTRONI_VOLTA");
    if (m != NULL) momento = m;
    if (s != NULL) segnale = atoi(s);
    if (v != NULL) volta = atol(v);
    vero_lock = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_lock");
    vero_trylock = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_trylock");
    vero_unlock = (int (*)(pthread_mutex_t*))dlsym(RTLD_NEXT, "pthread_mutex_unlock");
}

static int principale(void) { return syscall(SYS_gettid) == getpid(); }

/* Once, at the moment asked for: marks it, then raises the signal in this thread. */
static void segnala(const char* qui) {
    if (fatto || segnale == 0 || strcmp(momento, qui) != 0 || !principale()) return;
    fatto = 1;
    const char* segno = getenv("PERCETTRONI_SEGNALATO");
    if (segno != NULL) {
        int fd = open(segno, O_WRONLY | O_CREAT, 0600);
        if (fd >= 0) close(fd);
    }
    raise(segnale);
}

/* Where the graphics library lies in memory, to tell its calls from others. */
static int trova_libreria(struct dl_phdr_info* info, size_t dimensione, void* dati) {
    (void)dimensione;
    (void)dati;
    if (strstr(info->dlpi_name, "liballeg") == NULL) return 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)* p = &info->dlpi_phdr[i];
        if (p->p_type != PT_LOAD) continue;
        uintptr_t da = info->dlpi_addr + p->p_vaddr, a = da + p->p_memsz;
        if (libreria_da == 0 || da < libreria_da) libreria_da = da;
        if (a > libreria_a) libreria_a = a;
    }
    return 1;
}

int set_gfx_mode(int scheda, int w, int h, int vw, int vh) {
    int (*vera)(int, int, int, int, int) = (int (*)(int, int, int, int, int))dlsym(RTLD_NEXT, "set_gfx_mode");
    dl_iterate_phdr(trova_libreria, NULL);
    in_modo_grafico = 1;
    int esito = vera(scheda, w, h, vw, vh);
    in_modo_grafico = 0;
    return esito;
}

/* The library's lock: wait (up to two seconds) until another thread holds it, then the signal. */
int pthread_mutex_lock(pthread_mutex_t* m) {
    uintptr_t chi = (uintptr_t)__builtin_return_address(0);
    if (in_modo_grafico && !fatto && segnale != 0 && strcmp(momento, "lucchetto") == 0 && principale() &&
        chi >= libreria_da && chi < libreria_a) {
        struct timespec poco = {0, 100000};
        for (int i = 0; i < 20000; i++) {
            if (vero_trylock(m) != 0) {
                segnala("lucchetto");
                break;
            }
            vero_unlock(m);
            clock_nanosleep(CLOCK_MONOTONIC, 0, &poco, NULL);
        }
    }
    return vero_lock(m);
}

Bool XShmAttach(Display* d, XShmSegmentInfo* info) {
    Bool (*vera)(Display*, XShmSegmentInfo*) =
        (Bool(*)(Display*, XShmSegmentInfo*))dlsym(RTLD_NEXT, "XShmAttach");
    uintptr_t chi = (uintptr_t)__builtin_return_address(0);
    Bool esito = vera(d, info);
    /* The library's own attach of the window's segment, not the program's check before it. */
    if (in_modo_grafico && chi >= libreria_da && chi < libreria_a) segnala("chiamata_x");
    return esito;
}

int XMapWindow(Display* d, Window w) {
    int (*vera)(Display*, Window) = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapWindow");
    int esito = vera(d, w);
    if (in_modo_grafico) segnala("mappa");
    return esito;
}

int install_keyboard(void) {
    int (*vera)(void) = (int (*)(void))dlsym(RTLD_NEXT, "install_keyboard");
    segnala("tastiera");
    return vera();
}

static void prima_della_stampa(void) {
    stampato = 1;
    static long stampe = 0;
    if (++stampe != volta || fatto || strcmp(momento, "printf") != 0) return;
    flockfile(stdout);
    segnala("printf");
    funlockfile(stdout);
}

#include "stampe_intercettate.h"

int nanosleep(const struct timespec* richiesta, struct timespec* resto) {
    int (*vera)(const struct timespec*, struct timespec*) =
        (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    if (stampato) segnala("pausa");
    return vera(richiesta, resto);
}

int keypressed(void) {
    int (*vera)(void) = (int (*)(void))dlsym(RTLD_NEXT, "keypressed");
    segnala("tasto");
    return vera();
}

int readkey(void) {
    int (*vera)(void) = (int (*)(void))dlsym(RTLD_NEXT, "readkey");
    int tasto = vera();
    tasto_letto = 1;
    return tasto;
}

int XChangeKeyboardControl(Display* d, unsigned long maschera, XKeyboardControl* valori) {
    int (*vera)(Display*, unsigned long, XKeyboardControl*) =
        (int (*)(Display*, unsigned long, XKeyboardControl*))dlsym(RTLD_NEXT, "XChangeKeyboardControl");
    if (tasto_letto) segnala("uscita");
    return vera(d, maschera, valori);
}
