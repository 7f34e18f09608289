/* Preloaded into a program under test: once the program has asked the X server to map its
 * top-level window (the request sent, not yet seen as mapped), a connection of this library's own
 * destroys that window, as another client may at that very moment, after
 * $PERCETTRONI_RITARDO_US microseconds (0 when unset). Under a window manager the map request
 * waits for the manager, so the window goes before it is ever shown. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

/* True when `w` is a child of the root window, as seen from the connection `d`. */
static int di_primo_livello(Display* d, Window w) {
    Window radice, padre, *figli = NULL;
    unsigned n = 0;
    if (XQueryTree(d, w, &radice, &padre, &figli, &n) == 0) return 0;
    if (figli != NULL) XFree(figli);
    return padre == radice;
}

int XMapWindow(Display* display, Window w) {
    int (*vera)(Display*, Window) = (int (*)(Display*, Window))dlsym(RTLD_NEXT, "XMapWindow");
    /* The window as the server has it, before the map: a window manager reparents it at once. */
    XSync(display, False);
    Display* d = XOpenDisplay(NULL);
    int primo_livello = d != NULL && di_primo_livello(d, w);
    int esito = vera(display, w);
    /* Seen by the server before the other connection acts. */
    XSync(display, False);
    if (primo_livello) {
        const char* r = getenv("PERCETTRONI_RITARDO_US");
        long us = r != NULL ? atol(r) : 0;
        struct timespec attesa = {us / 1000000, (us % 1000000) * 1000};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &attesa, NULL);
        XDestroyWindow(d, w);
        XSync(d, False);
    }
    if (d != NULL) XCloseDisplay(d);
    return esito;
}
