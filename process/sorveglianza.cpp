#include "process/sorveglianza.h"

#include "process/processo.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <xalleg.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// How long the main thread has, after a close, to end the program in order before this layer's
// thread ends it. The main thread looks for the close between steps that take microseconds, and
// every 10 ms at the key wait; only a write to a full pipe, or one of unit_trainer's 100 ms
// replay pauses, holds it longer.
constexpr long RESPIRO_MS = 50;

std::atomic<bool> chiusura{false};
// The close button's news for the watching thread: a pipe, since the library's thread, which
// calls chiusura_premuta, must never wait.
int avviso[2] = {-1, -1};
// What the pipe carries: a close, or the library's shutdown (the thread then stops).
constexpr char CHIUSURA = 1;
constexpr char BASTA = 2;
std::atomic<bool> fine_ordinata{false};
std::atomic<bool> fine_presa{false};
std::atomic<int> errore_proprio{0};
std::atomic<int (*)()> errore_stampe{nullptr};
// The lines of the files the run still owes, each written at the end should it still be set.
constexpr int POSTI_FILE = 2;
std::atomic<const char*> file_mancanti[POSTI_FILE] = {};
// The watching thread's own connection to the X server, kept here for the life of the process.
Display* vedetta = nullptr;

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

// "unit_trainer: write error: No space left on device", as GNU programs put it.
void dichiara_uscita_perduta(int e) {
    char riga[256];
    int n = std::snprintf(riga, sizeof riga, "%s: write error: %s\n", program_invocation_short_name,
                          strerrordesc_np(e) != nullptr ? strerrordesc_np(e) : "unknown error");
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

[[noreturn]] void fine_con_messaggio(const char* messaggio) {
    prendi_fine();
    svuota_se_libera();
    scrivi_errore(messaggio, std::strlen(messaggio));
    _exit(1);
}

// Xlib's own handler calls exit() from whichever thread saw the loss, and Allegro's exit hook
// then tears the library down under the main thread, which crashes. End here instead.
int display_perso(Display*) { fine_con_messaggio("Connessione al display X persa\n"); }

bool nostra_finestra(unsigned long id) { return id != 0 && (id == _xwin.wm_window || id == _xwin.window); }

// A request on a window another client destroyed fails (BadWindow, or BadDrawable for the
// library's image put): the program ends as when the X server goes. Xlib's default handler would
// print the raw error and exit() from the library's thread. Nothing here takes the library's lock:
// the thread that made the request may hold it.
int errore_x(Display*, XErrorEvent* e) {
    if (fine_ordinata.load()) {
        return 0;
    }
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && nostra_finestra(e->resourceid)) {
        fine_con_messaggio("Finestra distrutta da un altro programma\n");
    }
    char riga[128];
    std::snprintf(riga, sizeof riga, "Errore del display X (codice %d, richiesta %d)\n", e->error_code,
                  e->request_code);
    fine_con_messaggio(riga);
}

// Runs on the library's thread: it only notes the close and wakes the watching thread.
void chiusura_premuta() {
    chiusura.store(true);
    char c = CHIUSURA;
    ssize_t scritti = write(avviso[1], &c, 1);
    (void)scritti;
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
            fine_con_messaggio("Finestra distrutta da un altro programma\n");
        }
    }
}

pthread_t filo;
bool filo_avviato = false;

// Its own connection: the library's thread reads every event of the library's and drops those
// it does not use, a DestroyNotify among them. Opened here, so the program does not wait for it.
void apri_vedetta() {
    vedetta = XOpenDisplay(nullptr);
    if (vedetta != nullptr) {
        XSelectInput(vedetta, _xwin.wm_window, StructureNotifyMask);
        XSelectInput(vedetta, _xwin.window, StructureNotifyMask);
        XFlush(vedetta);
    }
}

void* sorveglia(void*) {
    apri_vedetta();
    pollfd attese[2] = {{avviso[0], POLLIN, 0},
                        {vedetta != nullptr ? ConnectionNumber(vedetta) : -1, POLLIN, 0}};
    bool chiusa = false;
    timespec scadenza = {};
    for (;;) {
        if (fine_ordinata.load()) {
            return nullptr;
        }
        guarda_eventi();
        int attesa = chiusa ? static_cast<int>(ms_a(scadenza)) : -1;
        if (chiusa && attesa == 0) {
            fine_forzata();
        }
        char c = 0;
        if (poll(attese, 2, attesa) > 0 && (attese[0].revents & POLLIN) != 0 && read(avviso[0], &c, 1) == 1 &&
            c == CHIUSURA && !chiusa) {
            chiusa = true;
            clock_gettime(CLOCK_MONOTONIC, &scadenza);
            scadenza.tv_nsec += RESPIRO_MS * 1000000;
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
        char c = BASTA;
        ssize_t scritti = write(avviso[1], &c, 1);
        (void)scritti;
        pthread_join(filo, nullptr);
        filo_avviato = false;
        if (vedetta != nullptr) {
            XCloseDisplay(vedetta);
            vedetta = nullptr;
        }
    }
}

}  // namespace

void prepara_sorveglianza() {
    XSetErrorHandler(errore_x);
    XSetIOErrorHandler(display_perso);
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

bool chiusura_chiesta() { return chiusura.load(); }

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

void imposta_errore_stampe(int (*errore)()) { errore_stampe.store(errore); }
