#include "process/sorveglianza.h"

#include "process/componi.h"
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

std::atomic<bool> chiusura{false};
// The close button's news for the watching thread: a pipe, since the library's thread, which
// calls chiusura_premuta, must never wait.
int avviso[2] = {-1, -1};
// What the pipe carries: a close, the main thread ending the run on the loss of its window (the
// thread then gives it RESPIRO_MS too), or the library's shutdown (the thread then stops).
constexpr char CHIUSURA = 1;
constexpr char BASTA = 2;
constexpr char PERSA = 3;
std::atomic<bool> fine_ordinata{false};
// The line of the loss that ends the run (a destroyed window, a lost X server, a request that
// failed), once one has happened: the first one seen stands.
std::atomic<const char*> fine_chiesta{nullptr};
std::atomic<bool> fine_presa{false};
std::atomic<int> errore_proprio{0};
std::atomic<int (*)()> errore_stampe{nullptr};
// The lines of the files the run still owes, each written at the end should it still be set.
constexpr int POSTI_FILE = 2;
std::atomic<const char*> file_mancanti[POSTI_FILE] = {};
// The watching thread's own connection to the X server, kept here for the life of the process.
Display* vedetta = nullptr;

// The lines that end the program, in the user's language, looked up while the program starts:
// the moment one is needed may be on any thread, in the middle of anything.
struct messaggi_di_fine {
    const char* display_perso;
    const char* finestra_distrutta;
    const char* errore_display;
    const char* errore_display_ignoto;
    const char* errore_scrittura;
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
    // TRANSLATORS: the words GNU programs use in "PROGRAM: write error: REASON", in English in
    // the sources as they are there; the Italian catalogue has them in Italian.
    da_tradurre("write error"),
};
messaggi_di_fine messaggi = ORIGINALI;

void traduci_messaggi_di_fine() {
    messaggi = {traduci(ORIGINALI.display_perso), traduci(ORIGINALI.finestra_distrutta),
                traduci(ORIGINALI.errore_display), traduci(ORIGINALI.errore_display_ignoto),
                traduci(ORIGINALI.errore_scrittura)};
}

// Of the ways the program can end at once, the first one taken goes through; a second one, from
// another thread, waits here while the first ends the process (one message, one status).
void prendi_fine() {
    if (fine_presa.exchange(true)) {
        for (;;) {
            pause();
        }
    }
}

void scrivi_errore(const char* testo, std::size_t lunghezza) {
    ssize_t scritti = write(2, testo, lunghezza);
    (void)scritti;
}

// What could still be written goes out first, unless the main thread is inside a write holding
// stdout: then it stays, since waiting for it could last as long as a full pipe does.
void svuota_se_libera() {
    if (ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        funlockfile(stdout);
    }
}

int errore_uscita() {
    int (*stampe)() = errore_stampe.load();
    int e = stampe != nullptr ? stampe() : 0;
    return e != 0 ? e : errore_proprio.load();
}

// "unit_trainer: write error: No space left on device", as GNU programs put it, the reason in the
// user's language as the C library gives it.
void dichiara_uscita_perduta(int e) {
    char riga[256];
    int n = std::snprintf(riga, sizeof riga, "%s: %s: %s\n", nome_invocato(), messaggi.errore_scrittura,
                          strerrordesc_np(e) != nullptr ? std::strerror(e) : "unknown error");
    if (n > 0) {
        scrivi_errore(
            riga, static_cast<std::size_t>(n) < sizeof riga ? static_cast<std::size_t>(n) : sizeof riga - 1);
    }
}

bool mancano_file() {
    for (const std::atomic<const char*>& riga : file_mancanti) {
        if (riga.load() != nullptr) return true;
    }
    return false;
}

// What was lost, said on stderr at the end: each file not written, then the output.
void dichiara_perdite(int e) {
    for (const std::atomic<const char*>& posto : file_mancanti) {
        const char* riga = posto.load();
        if (riga != nullptr) scrivi_errore(riga, std::strlen(riga));
    }
    if (e != 0) {
        dichiara_uscita_perduta(e);
    }
}

void avvisa_vedetta(char c) {
    ssize_t scritti = write(avviso[1], &c, 1);
    (void)scritti;
}

// The end of a run that lost its window: the line of the loss, then what the run owes (the files
// not written, lost output), status 1. No call into Xlib, whose connection may be gone, nor into
// the library, whose lock another thread may hold. The window's shared memory needs nothing
// here: it was marked for removal as it was made.
[[noreturn]] void dichiara_fine_per_x() {
    const char* riga = fine_chiesta.load();
    scrivi_errore(riga, std::strlen(riga));
    dichiara_perdite(errore_uscita());
    _exit(1);
}

// The same from a thread that is not the main one, when the main thread did not end the run in
// time: what stdout holds goes out if the main thread is not inside a write.
[[noreturn]] void fine_forzata_per_x() {
    prendi_fine();
    svuota_se_libera();
    dichiara_fine_per_x();
}

// On the main thread, between two lines of its output or two frames: all that it printed goes
// out, so the output ends on a whole line. Should the flush block (a full pipe nobody reads),
// this layer's thread ends the run after RESPIRO_MS.
[[noreturn]] void termina_per_x() {
    avvisa_vedetta(PERSA);
    svuota_uscita();
    prendi_fine();
    dichiara_fine_per_x();
}

// The X connection's end of the run, from whichever thread saw it. The main thread, inside an X
// call, sits between two frames or two lines: it ends the run itself. Another thread (the
// library's, or this layer's) leaves the end to the main thread's next check point
// (termina_se_finestra_persa) and, should the main thread not come within RESPIRO_MS, ends the
// run itself with what stdout could still give: blocked in a write, or waiting for the library's
// lock that this very thread may hold.
[[noreturn]] void fine_per_x(const char* riga) {
    const char* nessuna = nullptr;
    fine_chiesta.compare_exchange_strong(nessuna, riga);
    if (gettid() == getpid()) {
        termina_per_x();
    }
    sleep_ms(RESPIRO_MS);
    fine_forzata_per_x();
}

// Xlib's own handler calls exit() from whichever thread saw the loss, and Allegro's exit hook
// then tears the library down under the main thread, which crashes. End here instead.
int display_perso(Display*) { fine_per_x(messaggi.display_perso); }

bool nostra_finestra(unsigned long id) { return id != 0 && (id == _xwin.wm_window || id == _xwin.window); }

// The extensions whose requests this program's connections make (the window's image, and Xlib's
// events, keyboard and cursors), each with the major opcode the server gave it: a failed
// request is named through them, since the error handler may not ask the server.
constexpr const char* ESTENSIONI_USATE[] = {"MIT-SHM", "XKEYBOARD", "RENDER", "Generic Event Extension",
                                            "BIG-REQUESTS"};
struct estensione {
    int codice;
    const char* nome;
};
estensione estensioni[std::size(ESTENSIONI_USATE)] = {};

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
            estensioni[n++] = {codice, nome};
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
        for (const estensione& x : estensioni) {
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
    if (fine_ordinata.load()) {
        return 0;
    }
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && nostra_finestra(e->resourceid)) {
        fine_per_x(messaggi.finestra_distrutta);
    }
    char errore[160];
    XGetErrorText(display, e->error_code, errore, sizeof errore);
    char richiesta[128];
    nomina_richiesta(display, *e, richiesta, sizeof richiesta);
    // Each thread its own: the line outlives this call, for the main thread to print.
    thread_local char riga[512];
    std::string codice = std::to_string(e->error_code);
    std::string numero = std::to_string(e->request_code);
    std::string testo = richiesta[0] != '\0'
                            ? componi(messaggi.errore_display, {errore, richiesta, codice, numero})
                            : componi(messaggi.errore_display_ignoto, {errore, codice, numero});
    // A line too long for its place is cut, and still ends as a line.
    if (testo.size() >= sizeof riga) testo.replace(sizeof riga - 2, std::string::npos, "\n");
    testo.copy(riga, sizeof riga - 1);
    riga[std::min(testo.size(), sizeof riga - 1)] = '\0';
    fine_per_x(riga);
}

// Runs on the library's thread: it only notes the close and wakes the watching thread.
void chiusura_premuta() {
    chiusura.store(true);
    avvisa_vedetta(CHIUSURA);
}

// After a close the main thread did not act on in time (blocked in a write to a full pipe):
// what could not be written is dropped, and the program ends as a close ends it.
[[noreturn]] void fine_forzata() {
    prendi_fine();
    int e = errore_uscita();
    if (e != 0 || mancano_file()) {
        dichiara_perdite(e);
        _exit(1);
    }
    _exit(0);
}

long ms_a(const timespec& scadenza) {
    timespec adesso;
    clock_gettime(CLOCK_MONOTONIC, &adesso);
    long ms = (scadenza.tv_sec - adesso.tv_sec) * 1000 + (scadenza.tv_nsec - adesso.tv_nsec) / 1000000;
    return ms < 0 ? 0 : ms;
}

void guarda_eventi() {
    while (vedetta != nullptr && XPending(vedetta) > 0) {
        XEvent evento;
        XNextEvent(vedetta, &evento);
        if (evento.type == DestroyNotify && !fine_ordinata.load() &&
            nostra_finestra(evento.xdestroywindow.window)) {
            // A server that shuts down destroys every window too, then answers no more: one
            // round trip tells the two apart (a lost server ends in display_perso).
            XSync(vedetta, False);
            fine_per_x(messaggi.finestra_distrutta);
        }
    }
}

pthread_t filo;
bool filo_avviato = false;

// Its own connection: the library's thread reads every event of the library's and drops those
// it does not use, a DestroyNotify among them, and while the window is being made the main
// thread holds the library's lock, waiting for the window to show. Opened here, so the program
// does not wait for it. A window destroyed before this looks at it fails the selection
// (BadWindow, which errore_x takes), one destroyed after sends its DestroyNotify.
void apri_vedetta() {
    vedetta = XOpenDisplay(nullptr);
    if (vedetta != nullptr) {
        XSelectInput(vedetta, _xwin.wm_window, StructureNotifyMask);
        XSelectInput(vedetta, _xwin.window, StructureNotifyMask);
        XSync(vedetta, False);
    }
}

void* sorveglia(void*) {
    apri_vedetta();
    pollfd attese[2] = {{avviso[0], POLLIN, 0},
                        {vedetta != nullptr ? ConnectionNumber(vedetta) : -1, POLLIN, 0}};
    bool in_scadenza = false;
    timespec scadenza = {};
    for (;;) {
        if (fine_ordinata.load()) {
            return nullptr;
        }
        guarda_eventi();
        int attesa = in_scadenza ? static_cast<int>(ms_a(scadenza)) : -1;
        if (in_scadenza && attesa == 0) {
            if (fine_chiesta.load() != nullptr) {
                fine_forzata_per_x();
            }
            fine_forzata();
        }
        char c = 0;
        if (poll(attese, 2, attesa) > 0 && (attese[0].revents & POLLIN) != 0 && read(avviso[0], &c, 1) == 1 &&
            (c == CHIUSURA || c == PERSA) && !in_scadenza) {
            in_scadenza = true;
            clock_gettime(CLOCK_MONOTONIC, &scadenza);
            scadenza.tv_nsec += RESPIRO_MS * 1000000L;
            scadenza.tv_sec += scadenza.tv_nsec / 1000000000;
            scadenza.tv_nsec %= 1000000000;
        }
    }
}

// Called by the library's shutdown before it closes the window, whether at exit or called by
// hand: the window goes, and its watching thread with it, which closes its connection first.
void fine_della_libreria() {
    fine_ordinata.store(true);
    if (filo_avviato) {
        avvisa_vedetta(BASTA);
        pthread_join(filo, nullptr);
        filo_avviato = false;
        if (vedetta != nullptr) {
            XCloseDisplay(vedetta);
            vedetta = nullptr;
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
    fine_ordinata.store(false);
    filo_avviato = pthread_create(&filo, nullptr, sorveglia, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    _add_exit_func(fine_della_libreria, "fine_della_libreria");
}

void ferma_sorveglianza_per_prima() {
    // Allegro runs its shutdown steps newest first, and set_gfx_mode added its own after ours.
    _remove_exit_func(fine_della_libreria);
    _add_exit_func(fine_della_libreria, "fine_della_libreria");
}

bool chiusura_chiesta() { return chiusura.load(); }

void termina_se_finestra_persa() {
    if (fine_chiesta.load() != nullptr) {
        termina_per_x();
    }
}

void svuota_uscita() {
    if (std::fflush(stdout) != 0) {
        int atteso = 0;
        errore_proprio.compare_exchange_strong(atteso, errno != 0 ? errno : EIO);
    }
}

void verifica_finale() {
    svuota_uscita();
    int e = errore_uscita();
    if (e == 0 && !mancano_file()) {
        return;
    }
    prendi_fine();
    dichiara_perdite(e);
    _exit(1);
}

void segna_file_mancante(int posto, const char* riga) {
    if (posto >= 0 && posto < POSTI_FILE) file_mancanti[posto].store(riga);
}

void imposta_errore_stampe(int (*errore)()) {
    traduci_messaggi_di_fine();
    errore_stampe.store(errore);
}
