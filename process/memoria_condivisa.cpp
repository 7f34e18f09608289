#include "process/memoria_condivisa.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

namespace {

// Only this process's user may read or write the window's pixels: the library asks for 0777, which
// lets any local user read the window and draw into it. A server that cannot attach a segment so
// private (one run by another user, or one that cannot tell who its client is) fails the probe,
// and the pixels go through the connection instead.
constexpr int MODO_SEGMENTO = 0600;

using fa_segmento = int (*)(key_t, size_t, int);
using attacca_segmento = void* (*)(int, const void*, int);
using interroga_estensione = Bool (*)(Display*);

// The system's own functions, which the program's versions below stand in front of.
fa_segmento vero_shmget = nullptr;
attacca_segmento vero_shmat = nullptr;
interroga_estensione vero_interroga = nullptr;

// The segment the last shmget made and attached, until the shmat that asks for it takes that
// attachment. Only the main thread makes segments (the library's window, inside set_gfx_mode).
int segmento_pronto = -1;
void* attacco_pronto = nullptr;

// shmat says it failed with the address (void*) -1.
bool attaccato(const void* indirizzo) { return reinterpret_cast<intptr_t>(indirizzo) != -1; }

template <typename F>
F funzione_vera(const char* nome) {
    // dlsym's address is the function's: POSIX guarantees the conversion.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

// The errors of the probe's requests on its display, caught while it waits for their replies;
// any other error goes to the handler that was in force before.
Display* display_sondato = nullptr;
unsigned long prima_richiesta = 0;
bool errore_sonda = false;
XErrorHandler gestore_precedente = nullptr;

int annota_errore(Display* d, XErrorEvent* e) {
    if (d == display_sondato && e->serial >= prima_richiesta) {
        errore_sonda = true;
        return 0;
    }
    return gestore_precedente != nullptr ? gestore_precedente(d, e) : 0;
}

// A pixel value of `profondita` bits that a segment made for something else is unlikely to hold.
unsigned long campione_per(int profondita) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    unsigned long v =
        (static_cast<unsigned long>(t.tv_nsec) * 2654435761UL) ^ static_cast<unsigned long>(getpid());
    if (profondita < 32) {
        v &= (1UL << profondita) - 1;
    }
    return v | 1UL;
}

// Has the server copy the 1x1 image `im`, in the attached segment `info`, to a pixmap and reads
// the pixmap back over the connection: true when the pixel is `campione`, with no error.
bool legge_dal_segmento(Display* d, XImage* im, XShmSegmentInfo* info, unsigned long campione) {
    int schermo = DefaultScreen(d);
    Pixmap pixmap = XCreatePixmap(d, RootWindow(d, schermo), 1, 1, static_cast<unsigned>(im->depth));
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XShmPutImage(d, pixmap, gc, im, 0, 0, 0, 0, 1, 1, False);
    XImage* letta = XGetImage(d, pixmap, 0, 0, 1, 1, AllPlanes, ZPixmap);
    bool uguale = letta != nullptr && XGetPixel(letta, 0, 0) == campione;
    if (letta != nullptr) {
        XDestroyImage(letta);
    }
    XFreeGC(d, gc);
    XFreePixmap(d, pixmap);
    XShmDetach(d, info);
    XSync(d, False);
    return uguale && !errore_sonda;
}

// True when the server attaches a fresh segment of this process and reads from it what this
// process wrote there.
bool server_legge_la_memoria(Display* d) {
    int schermo = DefaultScreen(d);
    XShmSegmentInfo info = {};
    XImage* im =
        XShmCreateImage(d, DefaultVisual(d, schermo), static_cast<unsigned>(DefaultDepth(d, schermo)),
                        ZPixmap, nullptr, &info, 1, 1);
    if (im == nullptr) {
        return false;
    }
    bool legge = false;
    // Through the program's own shmget: marked for removal as it is made, and with the mode the
    // window's own segment will have, so the probe answers for that one.
    info.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(im->bytes_per_line) * static_cast<size_t>(im->height),
               IPC_CREAT | MODO_SEGMENTO);
    void* attacco = info.shmid < 0 ? nullptr : shmat(info.shmid, nullptr, 0);
    if (attacco != nullptr && attaccato(attacco)) {
        info.shmaddr = im->data = static_cast<char*>(attacco);
        info.readOnly = True;
        unsigned long campione = campione_per(im->depth);
        XPutPixel(im, 0, 0, campione);
        display_sondato = d;
        prima_richiesta = NextRequest(d);
        errore_sonda = false;
        gestore_precedente = XSetErrorHandler(annota_errore);
        // Where the server cannot attach the segment, the attach fails with BadAccess.
        if (XShmAttach(d, &info) != 0) {
            XSync(d, False);
            legge = !errore_sonda && legge_dal_segmento(d, im, &info, campione);
        }
        XSetErrorHandler(gestore_precedente);
        display_sondato = nullptr;
        shmdt(attacco);
    }
    // The data is the segment's, not the image's to free.
    im->data = nullptr;
    XDestroyImage(im);
    return legge;
}

}  // namespace

void prepara_memoria_condivisa() {
    if (vero_shmget == nullptr) {
        vero_shmget = funzione_vera<fa_segmento>("shmget");
        vero_shmat = funzione_vera<attacca_segmento>("shmat");
        vero_interroga = funzione_vera<interroga_estensione>("XShmQueryExtension");
    }
}

extern "C" {

// A new private segment is made for this process's user alone, then attached and marked for
// removal before any signal can end the process in between: only SIGKILL, which nothing holds
// back, can still come between the two system calls.
int shmget(key_t chiave, size_t byte, int opzioni) {
    prepara_memoria_condivisa();
    if (chiave != IPC_PRIVATE) {
        return vero_shmget(chiave, byte, opzioni);
    }
    opzioni = (opzioni & ~0777) | MODO_SEGMENTO;
    sigset_t tutti;
    sigset_t maschera;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera);
    int id = vero_shmget(chiave, byte, opzioni);
    if (id >= 0) {
        void* attacco = vero_shmat(id, nullptr, 0);
        // Linux lets the X server attach a segment marked so, as long as this process holds it.
        shmctl(id, IPC_RMID, nullptr);
        if (attaccato(attacco)) {
            segmento_pronto = id;
            attacco_pronto = attacco;
        }
    }
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    return id;
}

// The attachment shmget made is handed over to the first plain attach of its segment.
void* shmat(int id, const void* indirizzo, int opzioni) {
    prepara_memoria_condivisa();
    if (id == segmento_pronto && id >= 0 && indirizzo == nullptr && opzioni == 0) {
        segmento_pronto = -1;
        return attacco_pronto;
    }
    return vero_shmat(id, indirizzo, opzioni);
}

// The library asks this before it makes the window's image: shared memory only where the server
// reads this process's segments.
Bool XShmQueryExtension(Display* d) {
    prepara_memoria_condivisa();
    static bool sondando = false;
    if (vero_interroga(d) == 0 || sondando) {
        return False;
    }
    sondando = true;
    bool legge = server_legge_la_memoria(d);
    sondando = false;
    return legge ? True : False;
}
}
