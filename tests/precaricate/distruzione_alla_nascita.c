/* Preloaded into a program under test: a client of this library's own, connected before the
 * program starts, waits for the CreateNotify of the program's first top-level window (the first
 * one it asks XCreateWindow for), and destroys that window a moment later, as another program
 * may while the window is still being made:
 * after $PERCETTRONI_RITARDO_US microseconds, or, when that is unset, a random 0 to 6000 drawn
 * from $PERCETTRONI_SEME (from the clock when unset too). The moment it destroyed the window, in
 * microseconds after the CreateNotify, goes to the file $PERCETTRONI_MOMENTO when set. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static Display* osservatore = NULL;
/* The program's first top-level window, once XCreateWindow has given it. */
static _Atomic Window creata = 0;

Window XCreateWindow(Display* d, Window padre, int x, int y, unsigned w, unsigned h, unsigned bordo, int prof,
                     unsigned classe, Visual* v, unsigned long maschera, XSetWindowAttributes* a) {
    Window (*vera)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                   unsigned long, XSetWindowAttributes*) =
        (Window(*)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                   unsigned long, XSetWindowAttributes*))dlsym(RTLD_NEXT, "XCreateWindow");
    Window f = vera(d, padre, x, y, w, h, bordo, prof, classe, v, maschera, a);
    Window nessuna = 0;
    if (padre == DefaultRootWindow(d)) atomic_compare_exchange_strong(&creata, &nessuna, f);
    return f;
}

/* True when `w` is the program's window; the server may tell of it before XCreateWindow returns. */
static int della_prova(Window w) {
    for (int i = 0; i < 2000 && creata == 0; i++) {
        struct timespec poco = {0, 50000};
        nanosleep(&poco, NULL);
    }
    return w == creata;
}

static long ritardo_us(void) {
    const char* r = getenv("PERCETTRONI_RITARDO_US");
    if (r != NULL) return atol(r);
    const char* s = getenv("PERCETTRONI_SEME");
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    unsigned seme = s != NULL ? (unsigned)strtoul(s, NULL, 10) : (unsigned)(t.tv_nsec ^ getpid());
    return (long)(rand_r(&seme) % 6001);
}

static long us_da(const struct timespec* da) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (t.tv_sec - da->tv_sec) * 1000000L + (t.tv_nsec - da->tv_nsec) / 1000;
}

static void* distruggi(void* nulla) {
    (void)nulla;
    long us = ritardo_us();
    for (;;) {
        XEvent e;
        XNextEvent(osservatore, &e);
        if (e.type != CreateNotify) continue;
        struct timespec visto;
        clock_gettime(CLOCK_MONOTONIC, &visto);
        if (!della_prova(e.xcreatewindow.window)) continue;
        struct timespec attesa = {us / 1000000, (us % 1000000) * 1000};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &attesa, NULL);
        XDestroyWindow(osservatore, e.xcreatewindow.window);
        XSync(osservatore, False);
        const char* momento = getenv("PERCETTRONI_MOMENTO");
        FILE* f = momento != NULL ? fopen(momento, "w") : NULL;
        if (f != NULL) {
            fprintf(f, "%ld\n", us_da(&visto));
            fclose(f);
        }
        return NULL;
    }
}

__attribute__((constructor)) static void ascolta(void) {
    osservatore = XOpenDisplay(NULL);
    if (osservatore == NULL) return;
    XSelectInput(osservatore, DefaultRootWindow(osservatore), SubstructureNotifyMask);
    /* Listening before the program makes any request. */
    XSync(osservatore, False);
    sigset_t tutti, prima;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &prima);
    pthread_t filo;
    if (pthread_create(&filo, NULL, distruggi, NULL) == 0) pthread_detach(filo);
    pthread_sigmask(SIG_SETMASK, &prima, NULL);
}
