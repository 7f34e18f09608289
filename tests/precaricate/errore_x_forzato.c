/* Preloaded into a program under test: as soon as set_gfx_mode has made the window, a request
 * that must fail goes out on the program's own X connection (the first it opens), as
 * $PERCETTRONI_ERRORE names it:
 *   pixmap  FreePixmap of a pixmap that does not exist (BadPixmap);
 *   shm     MIT-SHM's ShmDetach of a segment that was never attached (BadShmSeg).
 * With $PERCETTRONI_ATTESA=sync the main thread waits for the answer (XSync), so the error comes
 * back inside this call; otherwise the request is only sent (XFlush) and the error arrives on
 * whichever thread reads the connection next. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static Display* della_libreria = NULL;

Display* XOpenDisplay(const char* nome) {
    Display* (*vera)(const char*) = (Display * (*)(const char*)) dlsym(RTLD_NEXT, "XOpenDisplay");
    Display* d = vera(nome);
    if (della_libreria == NULL) della_libreria = d;
    return d;
}

int set_gfx_mode(int scheda, int w, int h, int vw, int vh) {
    int (*vera)(int, int, int, int, int) = (int (*)(int, int, int, int, int))dlsym(RTLD_NEXT, "set_gfx_mode");
    int esito = vera(scheda, w, h, vw, vh);
    const char* errore = getenv("PERCETTRONI_ERRORE");
    const char* attesa = getenv("PERCETTRONI_ATTESA");
    Display* d = della_libreria;
    if (esito != 0 || d == NULL || errore == NULL) return esito;
    /* An id of this client's own range that names nothing. */
    XID nessuno = XAllocID(d);
    if (strcmp(errore, "pixmap") == 0) XFreePixmap(d, nessuno);
    if (strcmp(errore, "shm") == 0) {
        Bool (*stacca)(Display*, XShmSegmentInfo*) =
            (Bool(*)(Display*, XShmSegmentInfo*))dlsym(RTLD_DEFAULT, "XShmDetach");
        XShmSegmentInfo info;
        memset(&info, 0, sizeof info);
        info.shmseg = nessuno;
        if (stacca != NULL) stacca(d, &info);
    }
    if (attesa != NULL && strcmp(attesa, "sync") == 0) {
        XSync(d, False);
    } else {
        XFlush(d);
    }
    return esito;
}
