/* Preloaded into a program under test: as soon as set_gfx_mode has shown the window, a close
 * request (WM_DELETE_WINDOW, as a window manager sends it for the close button) goes to every
 * window that takes one, from a connection of this library's own; then, before set_gfx_mode
 * returns to the program, a tenth of a second passes, time enough for the library's thread to
 * take the request. A program that set its close callback only after set_gfx_mode drops it. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <time.h>

static void chiudi_sotto(Display* d, Window w, Atom protocolli, Atom chiusura) {
    Atom* presi = NULL;
    int n = 0;
    if (XGetWMProtocols(d, w, &presi, &n) != 0) {
        for (int i = 0; i < n; i++) {
            if (presi[i] != chiusura) continue;
            XEvent e = {0};
            e.xclient.type = ClientMessage;
            e.xclient.format = 32;
            e.xclient.window = w;
            e.xclient.message_type = protocolli;
            e.xclient.data.l[0] = (long)chiusura;
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, w, False, NoEventMask, &e);
        }
        XFree(presi);
    }
    Window radice, padre, *figli = NULL;
    unsigned k = 0;
    if (XQueryTree(d, w, &radice, &padre, &figli, &k) == 0) return;
    for (unsigned i = 0; i < k; i++) chiudi_sotto(d, figli[i], protocolli, chiusura);
    if (figli != NULL) XFree(figli);
}

int set_gfx_mode(int scheda, int w, int h, int vw, int vh) {
    int (*vera)(int, int, int, int, int) = (int (*)(int, int, int, int, int))dlsym(RTLD_NEXT, "set_gfx_mode");
    int esito = vera(scheda, w, h, vw, vh);
    Display* d = XOpenDisplay(NULL);
    if (d != NULL) {
        chiudi_sotto(d, DefaultRootWindow(d), XInternAtom(d, "WM_PROTOCOLS", False),
                     XInternAtom(d, "WM_DELETE_WINDOW", False));
        XSync(d, False);
        XCloseDisplay(d);
    }
    struct timespec attesa = {0, 100000000};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &attesa, NULL);
    return esito;
}
