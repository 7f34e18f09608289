#include "process/sorveglianza.h"

#include "process/componi.h"
#include "process/fine.h"
#include "process/lingua.h"
#include "process/processo.h"
#include "process/stampabile.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <xalleg.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// How long the main thread has, after a close or the loss of its window, to end the program in
// order before another thread ends it. The main thread looks for either between steps that take
// microseconds, and every 10 ms at the key wait; only a write to a full pipe, one of
// unit_trainer's 100 ms replay pauses, or the library's lock held by the thread that saw the loss
// holds it longer.
constexpr int RESPIRO_MS = 50;

// What the pipe carries to the watching thread: a close, the main thread ending the run on the loss
// of its window (the thread then gives it RESPIRO_MS too), or the library's shutdown (the thread
// then stops).
constexpr char CHIUSURA = 1;
constexpr char BASTA = 2;
constexpr char PERSA = 3;

struct estensione {
    int codice;
    const char* nome;
};
// The extensions whose requests this program's connections make (the window's image, and Xlib's
// events, keyboard and cursors): a failed request is named through the major opcode the server
// gave each, since the error handler may not ask the server.
constexpr const char* ESTENSIONI_USATE[] = {"MIT-SHM", "XKEYBOARD", "RENDER", "Generic Event Extension",
                                            "BIG-REQUESTS"};

// The lines that end the program, in the user's language, looked up while the program starts:
// the moment one is needed may be on any thread, in the middle of anything.
struct messaggi_di_fine {
    const char* display_perso;
    const char* finestra_distrutta;
    const char* errore_display;
    const char* errore_display_ignoto;
};
constexpr messaggi_di_fine ORIGINALI = {
    da_tradurre("Connessione al display X persa\n"),
    da_tradurre("Finestra distrutta da un altro programma\n"),
    // TRANSLATORS: the X server's own words for the error and the name of the request that
    // failed, in English as Xlib gives them ("BadAccess (attempt to access private resource
    // denied)", "MIT-SHM X_ShmAttach"), then their numbers.
    da_tradurre("Errore del display X: %s nella richiesta %s (codice %s, richiesta %s)\n"),
    // TRANSLATORS: the same, for a request whose name is not known.
    da_tradurre("Errore del display X: %s (codice %s, richiesta %s)\n"),
};

// What the main thread, the library's thread and the watching thread share. The rule: the plain
// fields are written by the main thread alone, before the watching thread starts or after it has
// stopped, and only read by the others meanwhile (the watching thread's own connection, which it
// opens, is closed by the main thread once it has joined it); the atomic ones may change on any
// thread at any moment.
struct stato_sorveglianza {
    // The close button's news for the watching thread: a pipe, since the library's thread, which
    // calls chiusura_premuta, must never wait.
    int avviso[2] = {-1, -1};
    messaggi_di_fine messaggi = ORIGINALI;
    estensione estensioni[std::size(ESTENSIONI_USATE)] = {};
    pthread_t filo = {};
    bool filo_avviato = false;
    Display* vedetta = nullptr;
    std::atomic<bool> chiusura{false};
    // The library's shutdown is under way: what it does to the window is no loss.
    std::atomic<bool> fine_ordinata{false};
};
stato_sorveglianza sorveglianza;

void traduci_messaggi_di_fine() {
    sorveglianza.messaggi = {traduci(ORIGINALI.display_perso), traduci(ORIGINALI.finestra_distrutta),
                             traduci(ORIGINALI.errore_display), traduci(ORIGINALI.errore_display_ignoto)};
}

void avvisa_vedetta(char c) {
    ssize_t scritti = write(sorveglianza.avviso[1], &c, 1);
    (void)scritti;
}

// On the main thread, between two lines of its output or two frames: the run ends with all that
// it printed, on a whole line. Should the flush block (a full pipe nobody reads), this layer's
// thread ends the run after RESPIRO_MS.
[[noreturn]] void termina_per_x() {
    avvisa_vedetta(PERSA);
    termina_subito(false);
}

// The X connection's end of the run, from whichever thread saw it. The main thread, inside an X
// call, sits between two frames or two lines: it ends the run itself. Another thread (the
// library's, or this layer's) leaves the end to the main thread's next check point
// (termina_se_finestra_persa) and, should the main thread not come within RESPIRO_MS, ends the
// run itself with what stdout could still give: blocked in a write, or waiting for the library's
// lock that this very thread may hold.
[[noreturn]] void fine_per_x(const char* riga) {
    chiedi_fine(riga);
    if (gettid() == getpid()) {
        termina_per_x();
    }
    sleep_ms(RESPIRO_MS);
    termina_subito(true);
}

// Xlib's own handler calls exit() from whichever thread saw the loss, and Allegro's exit hook
// then tears the library down under the main thread, which crashes. End here instead.
int display_perso(Display*) { fine_per_x(sorveglianza.messaggi.display_perso); }

bool nostra_finestra(unsigned long id) { return id != 0 && (id == _xwin.wm_window || id == _xwin.window); }

void conosci_estensioni(Display* display) {
    // The first look-up reads Xlib's error database from its file: once now, not in the handler.
    char testo[16];
    XGetErrorDatabaseText(display, "XRequest", "1", "", testo, sizeof testo);
    std::size_t n = 0;
    for (const char* nome : ESTENSIONI_USATE) {
        int codice = 0;
        int evento = 0;
        int errore = 0;
        if (XQueryExtension(display, nome, &codice, &evento, &errore) != 0) {
            sorveglianza.estensioni[n++] = {codice, nome};
        }
    }
}

// The request's name as Xlib's error database gives it: "X_FreePixmap" for the core protocol's,
// "MIT-SHM X_ShmAttach" for an extension's; empty when it is not known.
void nomina_richiesta(Display* display, const XErrorEvent& e, char* nome, std::size_t spazio) {
    nome[0] = '\0';
    const char* di = nullptr;
    char chiave[64];
    if (e.request_code < 128) {
        std::snprintf(chiave, sizeof chiave, "%d", e.request_code);
    } else {
        for (const estensione& x : sorveglianza.estensioni) {
            if (x.nome != nullptr && x.codice == e.request_code) di = x.nome;
        }
        if (di == nullptr) return;
        std::snprintf(chiave, sizeof chiave, "%s.%d", di, e.minor_code);
    }
    char richiesta[64];
    XGetErrorDatabaseText(display, "XRequest", chiave, "", richiesta, sizeof richiesta);
    if (di == nullptr) {
        std::snprintf(nome, spazio, "%s", richiesta);
    } else if (richiesta[0] == '\0') {
        std::snprintf(nome, spazio, "%s", di);
    } else {
        std::snprintf(nome, spazio, "%s %s", di, richiesta);
    }
}

// A request on a window another client destroyed fails (BadWindow, or BadDrawable for the
// library's image put): the program ends as when the X server goes. Any other failed request
// ends it too, with a line that names the error and the request in words. Xlib's default handler
// would print the raw error and exit() from the library's thread. Nothing here takes the
// library's lock, nor asks the server: the thread that made the request may hold the lock.
int errore_x(Display* display, XErrorEvent* e) {
    if (sorveglianza.fine_ordinata.load()) {
        return 0;
    }
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && nostra_finestra(e->resourceid)) {
        fine_per_x(sorveglianza.messaggi.finestra_distrutta);
    }
    char errore[160];
    XGetErrorText(display, e->error_code, errore, sizeof errore);
    char richiesta[128];
    nomina_richiesta(display, *e, richiesta, sizeof richiesta);
    // Each thread its own: the line outlives this call, for the main thread to print.
    thread_local char riga[512];
    std::string codice = std::to_string(e->error_code);
    std::string numero = std::to_string(e->request_code);
    std::string testo =
        richiesta[0] != '\0'
            ? componi(sorveglianza.messaggi.errore_display, {errore, richiesta, codice, numero})
            : componi(sorveglianza.messaggi.errore_display_ignoto, {errore, codice, numero});
    // A line too long for its place is cut, and still ends as a line.
    if (testo.size() >= sizeof riga) testo.replace(sizeof riga - 2, std::string::npos, "\n");
    testo.copy(riga, sizeof riga - 1);
    riga[std::min(testo.size(), sizeof riga - 1)] = '\0';
    fine_per_x(riga);
}

// Runs on the library's thread: it only notes the close and wakes the watching thread.
void chiusura_premuta() {
    sorveglianza.chiusura.store(true);
    avvisa_vedetta(CHIUSURA);
}

long ms_a(const timespec& scadenza) {
    timespec adesso;
    clock_gettime(CLOCK_MONOTONIC, &adesso);
    long ms = (scadenza.tv_sec - adesso.tv_sec) * 1000 + (scadenza.tv_nsec - adesso.tv_nsec) / 1000000;
    return ms < 0 ? 0 : ms;
}

void guarda_eventi() {
    while (sorveglianza.vedetta != nullptr && XPending(sorveglianza.vedetta) > 0) {
        XEvent evento;
        XNextEvent(sorveglianza.vedetta, &evento);
        if (evento.type == DestroyNotify && !sorveglianza.fine_ordinata.load() &&
            nostra_finestra(evento.xdestroywindow.window)) {
            // A server that shuts down destroys every window too, then answers no more: one
            // round trip tells the two apart (a lost server ends in display_perso).
            XSync(sorveglianza.vedetta, False);
            fine_per_x(sorveglianza.messaggi.finestra_distrutta);
        }
    }
}

// Its own connection: the library's thread reads every event of the library's and drops those
// it does not use, a DestroyNotify among them, and while the window is being made the main
// thread holds the library's lock, waiting for the window to show. Opened here, so the program
// does not wait for it. A window destroyed before this looks at it fails the selection
// (BadWindow, which errore_x takes), one destroyed after sends its DestroyNotify.
void apri_vedetta() {
    sorveglianza.vedetta = XOpenDisplay(nullptr);
    if (sorveglianza.vedetta != nullptr) {
        XSelectInput(sorveglianza.vedetta, _xwin.wm_window, StructureNotifyMask);
        XSelectInput(sorveglianza.vedetta, _xwin.window, StructureNotifyMask);
        XSync(sorveglianza.vedetta, False);
    }
}

void* sorveglia(void*) {
    apri_vedetta();
    pollfd attese[2] = {
        {sorveglianza.avviso[0], POLLIN, 0},
        {sorveglianza.vedetta != nullptr ? ConnectionNumber(sorveglianza.vedetta) : -1, POLLIN, 0}};
    bool in_scadenza = false;
    timespec scadenza = {};
    for (;;) {
        if (sorveglianza.fine_ordinata.load()) {
            return nullptr;
        }
        guarda_eventi();
        int attesa = in_scadenza ? static_cast<int>(ms_a(scadenza)) : -1;
        if (in_scadenza && attesa == 0) {
            if (fine_chiesta() != nullptr) {
                termina_subito(true);
            }
            termina_forzata();
        }
        char c = 0;
        if (poll(attese, 2, attesa) > 0 && (attese[0].revents & POLLIN) != 0 &&
            read(sorveglianza.avviso[0], &c, 1) == 1 && (c == CHIUSURA || c == PERSA) && !in_scadenza) {
            in_scadenza = true;
            clock_gettime(CLOCK_MONOTONIC, &scadenza);
            scadenza.tv_nsec += RESPIRO_MS * 1000000L;
            scadenza.tv_sec += scadenza.tv_nsec / 1000000000;
            scadenza.tv_nsec %= 1000000000;
        }
    }
}

// The first step of an orderly end, before the library's shutdown closes the window: the window
// goes, and its watching thread with it, which closes its connection first.
void fine_della_libreria() {
    sorveglianza.fine_ordinata.store(true);
    if (sorveglianza.filo_avviato) {
        avvisa_vedetta(BASTA);
        pthread_join(sorveglianza.filo, nullptr);
        sorveglianza.filo_avviato = false;
        if (sorveglianza.vedetta != nullptr) {
            XCloseDisplay(sorveglianza.vedetta);
            sorveglianza.vedetta = nullptr;
        }
    }
}

}  // namespace

void prendi_errori_x() {
    traduci_messaggi_di_fine();
    // Xlib asks this before any other call of a program whose threads share a connection; the
    // library asks it again at its start, which changes nothing then.
    XInitThreads();
    XSetErrorHandler(errore_x);
    XSetIOErrorHandler(display_perso);
}

void prepara_sorveglianza() {
    if (_xwin.display != nullptr) {
        conosci_estensioni(_xwin.display);
    }
    int* avviso = sorveglianza.avviso;
    if (avviso[0] >= 0 || pipe2(avviso, O_CLOEXEC | O_NONBLOCK) == 0) {
        // The library takes the callback before the window exists, so a close sent as soon as
        // the window shows is never lost.
        set_close_button_callback(chiusura_premuta);
    }
}

void avvia_sorveglianza() {
    // Every signal blocked in it, so that none is taken on this thread.
    sigset_t tutti;
    sigset_t maschera;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera);
    sorveglianza.fine_ordinata.store(false);
    sorveglianza.filo_avviato = pthread_create(&sorveglianza.filo, nullptr, sorveglia, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    registra_fine_sorveglianza(fine_della_libreria);
}

bool chiusura_chiesta() { return sorveglianza.chiusura.load(); }

void termina_se_finestra_persa() {
    if (fine_chiesta() != nullptr) {
        termina_per_x();
    }
}
