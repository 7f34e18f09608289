/* Preloaded into a program under test: at the $PERCETTRONI_VOLTA-th puts of the program (a
 * trainer's trace ends each unit's block with one), just before it, the program loses its window,
 * and its main thread holds stdout for 10 ms, as it does while it prints, so the program's other
 * threads see the loss in the middle of its output; then it goes on. $PERCETTRONI_PERDITA names
 * how:
 *   finestra  every window that takes WM_DELETE_WINDOW is destroyed from a connection of this
 *             library's own, as another client may;
 *   server    the X server, whose process is $PERCETTRONI_SERVER, is told to end (SIGTERM). */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void distruggi_sotto(Display* d, Window w, Atom chiusura) {
    Atom* presi = NULL;
    int n = 0;
    int distrutta = 0;
    if (XGetWMProtocols(d, w, &presi, &n) != 0) {
        for (int i = 0; i < n && !distrutta; i++) distrutta = presi[i] == chiusura;
        XFree(presi);
    }
    if (distrutta) {
        XDestroyWindow(d, w);
        return;
    }
    Window radice, padre, *figli = NULL;
    unsigned k = 0;
    if (XQueryTree(d, w, &radice, &padre, &figli, &k) == 0) return;
    for (unsigned i = 0; i < k; i++) distruggi_sotto(d, figli[i], chiusura);
    if (figli != NULL) XFree(figli);
}

static void perdi_finestra(void) {
    const char* come = getenv("PERCETTRONI_PERDITA");
    if (come == NULL) return;
    if (strcmp(come, "server") == 0) {
        const char* server = getenv("PERCETTRONI_SERVER");
        if (server != NULL) kill((pid_t)atol(server), SIGTERM);
        return;
    }
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) return;
    distruggi_sotto(d, DefaultRootWindow(d), XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSync(d, False);
    XCloseDisplay(d);
}

int puts(const char* s) {
    static int (*vera)(const char*) = NULL;
    static long volte = 0;
    if (vera == NULL) vera = (int (*)(const char*))dlsym(RTLD_NEXT, "puts");
    const char* v = getenv("PERCETTRONI_VOLTA");
    if (v != NULL && ++volte == atol(v)) {
        flockfile(stdout);
        perdi_finestra();
        struct timespec tenuta = {0, 10000000};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &tenuta, NULL);
        funlockfile(stdout);
    }
    return vera(s);
}
