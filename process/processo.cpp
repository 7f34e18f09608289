#include "process/processo.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "process/identita_finestra.h"

namespace {

// Past the display, an empty error text says nothing of the cause: blaming the display would mislead.
constexpr const char* MOTIVO_IGNOTO = "la libreria grafica non ne dice il motivo";

// Allegro would crash at its next call after a failed start: stop here with the reason instead.
// Allegro sometimes leaves its error text empty (always so without a display): `senza_motivo`
// then stands in, the likely cause for that step.
void esci_se_fallito(int esito, const char* cosa, const char* senza_motivo) {
    if (esito == 0) {
        return;
    }
    const char* causa = allegro_error[0] != '\0' ? allegro_error : senza_motivo;
    std::fprintf(stderr, "Impossibile avviare %s: %s\n", cosa, causa);
    std::exit(1);
}

// Xlib's own handler calls exit() from whichever thread saw the loss, and Allegro's exit hook
// then tears the library down under the main thread, which crashes. End here instead.
int display_perso(Display*) {
    // The main thread may be inside a write holding stdout: flush only if it is free.
    if (ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        funlockfile(stdout);
    }
    const char messaggio[] = "Connessione al display X persa\n";
    ssize_t scritti = write(2, messaggio, sizeof messaggio - 1);
    (void)scritti;
    _exit(1);
}

// Set from Allegro's own thread when the window's close button is pressed; the main thread
// looks at it between its steps, as the library asks, and ends the program there.
std::atomic<bool> chiusura_chiesta{false};

void chiusura_premuta() { chiusura_chiesta.store(true); }

// The handlers in force for the ordinary signals (those below the real-time ones).
struct gestori {
    void (*di[NSIG])(int) = {};
};

gestori gestori_attuali() {
    gestori g;
    for (int n = 1; n < SIGRTMIN; n++) {
        struct sigaction azione = {};
        if (sigaction(n, nullptr, &azione) == 0 && (azione.sa_flags & SA_SIGINFO) == 0) {
            g.di[n] = azione.sa_handler;
        }
    }
    return g;
}

// The handler Allegro's start-up put on each signal it took over (null for the others).
gestori gestori_allegro;

// Allegro's handler shuts the library down and raises the signal again, to end the process
// with it. But the signal is held back while its own handler runs, so it came too late, and
// when the library could not be shut down (the main thread inside a drawing) Allegro then
// called abort(): SIGABRT instead of the signal sent. Here the signal goes straight through,
// set first to end the process, so that a second one cannot start the shutdown again.
void fine_per_segnale(int n) {
    void (*gestore)(int) = gestori_allegro.di[n];
    signal(n, SIG_DFL);
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, n);
    pthread_sigmask(SIG_UNBLOCK, &questo, nullptr);
    gestore(n);
    raise(n);
}

// After Allegro's start-up: a signal that was ignored before is ignored again (a background
// job is started with SIGINT ignored, nohup ignores SIGHUP); Allegro's handler would shut the
// library down and raise it again, lost, and the program ran on without its library and crashed.
// Every other signal Allegro took over goes through fine_per_segnale.
void correggi_segnali(const gestori& prima, const gestori& dopo) {
    struct sigaction fine = {};
    fine.sa_handler = fine_per_segnale;
    fine.sa_flags = SA_RESTART;
    sigemptyset(&fine.sa_mask);
    for (int n = 1; n < SIGRTMIN; n++) {
        if (dopo.di[n] != prima.di[n] && prima.di[n] != SIG_IGN && dopo.di[n] != SIG_IGN &&
            dopo.di[n] != SIG_DFL) {
            gestori_allegro.di[n] = dopo.di[n];
            sigaddset(&fine.sa_mask, n);
        }
    }
    for (int n = 1; n < SIGRTMIN; n++) {
        if (prima.di[n] == SIG_IGN) {
            signal(n, SIG_IGN);
        } else if (gestori_allegro.di[n] != nullptr) {
            sigaction(n, &fine, nullptr);
        }
    }
}

// The library starts with every signal held back, so none reaches a handler before the ones
// above are in place; an ignored one that came meanwhile is then discarded.
void avvia_libreria() {
    gestori prima = gestori_attuali();
    sigset_t tutti;
    sigset_t maschera;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera);
    int esito = allegro_init();
    correggi_segnali(prima, gestori_attuali());
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    esci_se_fallito(esito, "la libreria grafica", "nessun display X raggiungibile (DISPLAY)");
}

}  // namespace

void avvia_grafica() {
    avvia_libreria();
    esci_se_fallito(install_keyboard(), "la tastiera", MOTIVO_IGNOTO);
    // Named while the top-level window exists but is not yet shown, so the window manager reads
    // the names when it maps it.
    identifica_finestra();
    esci_se_fallito(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0), "la finestra 800x600",
                    MOTIVO_IGNOTO);
    set_close_button_callback(chiusura_premuta);
    XSetIOErrorHandler(display_perso);
}

void termina_se_chiusa() {
    if (chiusura_chiesta.load()) {
        // exit() writes out what stdout still holds and lets Allegro's exit hook close the window.
        std::exit(0);
    }
}

void sleep_ms(int ms) {
    timespec intervallo;
    intervallo.tv_sec = ms / 1000;
    intervallo.tv_nsec = (ms % 1000) * 1000000L;
    nanosleep(&intervallo, nullptr);
}

void attendi_tasto() {
    // A pipe or file holds the trace back until a flush: show it all before the wait.
    std::fflush(stdout);
    // readkey() on an empty buffer polls it without rest, a fifth of a CPU for as long as the
    // window waits. Looking every 10 ms costs next to nothing and lets the close button in.
    while (keypressed() == 0) {
        termina_se_chiusa();
        sleep_ms(10);
    }
    readkey();
}
