#include "view/vista.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/porte.h"
#include "process/identita_finestra.h"

namespace {

int colore_rosso() { return makecol(255, 0, 0); }
int colore_verde() { return makecol(0, 255, 0); }
int colore_blu() { return makecol(0, 0, 255); }
int colore_nero() { return makecol(0, 0, 0); }
int colore_bianco() { return makecol(255, 255, 255); }

int centro_colonna() { return SCREEN_W / 2; }
int centro_riga() { return SCREEN_H / 2; }

// Text with a transparent background, so the scene shows between the glyphs.
void scrivi(const char* testo, int colonna, int riga, int colore) {
    textout_ex(screen, font, testo, colonna, riga, colore, -1);
}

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

// The row of a line's end: the centre row less the truncated scaled height, or false when
// the height has no int value (infinite, NaN, too large) or the row itself would not fit in one.
bool riga_estremo(double altezza, int* riga) {
    double scalata = 100 * altezza;
    // Any double strictly between INT_MIN - 1 and INT_MAX + 1 truncates to an int.
    if (!(scalata > static_cast<double>(INT_MIN) - 1.0 && scalata < static_cast<double>(INT_MAX) + 1.0)) {
        return false;
    }
    long long r = static_cast<long long>(centro_riga()) - static_cast<int>(scalata);
    if (r < INT_MIN || r > INT_MAX) {
        return false;
    }
    *riga = static_cast<int>(r);
    return true;
}

// Allegro's line walks every row between its ends, seen or not: ends millions of rows away take
// milliseconds, ends more than about 1.07e9 rows apart overflow its int arithmetic (nothing is
// drawn, or the call never returns). Within this many rows of the window the walk is cheap.
constexpr long long MARGINE_RIGHE = 4096;

bool vicino_alla_finestra(long long riga) {
    return riga >= -MARGINE_RIGHE && riga < SCREEN_H + MARGINE_RIGHE;
}

// The column of Allegro's walk for a steep line (more rows than columns, left end first) after
// k rows from its first end: the walk's error term starts at 2dx - n and gains 2dx a row, and
// every time it is not negative the column moves one right and the term drops by 2n, so the
// column has moved floor((2dx*k + n) / 2n) times. 64-bit integers hold every int line exactly.
long long colonna_ripida(long long colonna_iniziale, long long dx, long long n, long long k) {
    return colonna_iniziale + (2 * dx * k + n) / (2 * n);
}

// The rows of a steep line that fall inside the window, drawn as the library's walk draws them,
// one vline for each run of rows on the same column; the rows outside are never visited.
void traccia_ripida(int colonna_1, int riga_1, int colonna_2, int riga_2, int colore) {
    long long dx = static_cast<long long>(colonna_2) - colonna_1;
    long long dy = static_cast<long long>(riga_2) - riga_1;
    long long verso = dy < 0 ? -1 : 1;
    long long n = dy * verso;
    // k counts rows from the first end; row = riga_1 + verso * k.
    long long primo = std::max(0LL, verso > 0 ? -static_cast<long long>(riga_1) : riga_1 - (SCREEN_H - 1LL));
    long long ultimo = std::min(n, verso > 0 ? SCREEN_H - 1LL - riga_1 : static_cast<long long>(riga_1));
    long long inizio = primo;
    while (inizio <= ultimo) {
        long long colonna = colonna_ripida(colonna_1, dx, n, inizio);
        long long fine = inizio;
        while (fine < ultimo && colonna_ripida(colonna_1, dx, n, fine + 1) == colonna) {
            fine++;
        }
        vline(screen, static_cast<int>(colonna), static_cast<int>(riga_1 + verso * inizio),
              static_cast<int>(riga_1 + verso * fine), colore);
        inizio = fine + 1;
    }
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

void cls(int tipo, int legenda) {
    clear_to_color(screen, colore_bianco());
    disegna_assi();
    disegna_punti(tipo);
    disegna_legenda(legenda);
}

void disegna_assi() {
    int nero = colore_nero();
    line(screen, centro_colonna(), 0, centro_colonna(), SCREEN_H - 1, nero);
    line(screen, 0, centro_riga(), SCREEN_W - 1, centro_riga(), nero);
    scrivi("0", centro_colonna() - 10, centro_riga() + 5, nero);
}

void disegna_punti(int tipo) {
    scrivi("Epoca:", SCREEN_W - 100, 20, colore_rosso());
    if (!porta_valida(tipo)) {
        return;
    }
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        pixel p = coordinate(x[i][0], x[i][1]);
        int colore = uscita_porta(tipo, i) == 1 ? colore_verde() : colore_rosso();
        circlefill(screen, p.colonna, p.riga, 3, colore);
    }
    scrivi(nome_porta(tipo), SCREEN_W - 50, 10, colore_nero());
}

void disegna_legenda(int legenda) {
    if (legenda == 0) {
        scrivi("Percettrone", 10, 10, colore_rosso());
        return;
    }
    scrivi("Percettrone 1", 10, 10, colore_rosso());
    scrivi("Percettrone 2", 10, 20, colore_verde());
    scrivi("Percettrone out", 10, 30, colore_blu());
}

void stampa_epoca(int epoca) {
    char testo[16];
    std::snprintf(testo, sizeof testo, "%d", epoca);
    scrivi(testo, SCREEN_W - 50, 20, colore_rosso());
}

void traccia_retta(double m, double q, int colore) {
    double sinistra = m * (-3) + q;
    double destra = m * 3 + q;
    int riga_sinistra = 0;
    int riga_destra = 0;
    if (!riga_estremo(sinistra, &riga_sinistra) || !riga_estremo(destra, &riga_destra)) {
        return;
    }
    // Both ends above, or both below, the window: nothing of the line would show.
    if ((riga_sinistra < 0 && riga_destra < 0) || (riga_sinistra >= SCREEN_H && riga_destra >= SCREEN_H)) {
        return;
    }
    int colonna_sinistra = centro_colonna() - 300;
    int colonna_destra = centro_colonna() + 300;
    long long righe = std::llabs(static_cast<long long>(riga_destra) - riga_sinistra);
    bool ripida = righe > static_cast<long long>(colonna_destra) - colonna_sinistra;
    // A shallow line spans at most as many rows as columns, so its ends are always near.
    if (!ripida || (vicino_alla_finestra(riga_sinistra) && vicino_alla_finestra(riga_destra))) {
        line(screen, colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
        return;
    }
    traccia_ripida(colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
}

void traccia_inputs(punto p, int colore) {
    pixel c = coordinate(p.x, p.y);
    circlefill(screen, c.colonna, c.riga, 1, colore);
}

pixel coordinate(double x_piano, double y_piano) {
    // The centre is added before truncating: x = -4.005 lands in column 0, not -1.
    double colonna = 100 * x_piano + centro_colonna();
    double riga = centro_riga() - 100 * y_piano;
    return pixel{static_cast<int>(colonna), static_cast<int>(riga)};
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
