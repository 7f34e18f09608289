#include "process/processo.h"

// clang-format off: xalleg.h requires allegro.h first.
#include <allegro.h>
#include <xalleg.h>
// clang-format on
#include <X11/Xatom.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/fotogramma.h"
#include "process/componi.h"
#include "process/fine.h"
#include "process/identita_finestra.h"
#include "process/ingrandimento.h"
#include "process/lingua.h"
#include "process/memoria_condivisa.h"
#include "process/segnali.h"
#include "process/tastiera.h"
#include "process/sorveglianza.h"
#include "process/stampabile.h"

namespace {

// Past the display, an empty error text says nothing of the cause: blaming the display would mislead.
constexpr const char* MOTIVO_IGNOTO = da_tradurre("la libreria grafica non ne dice il motivo");

// Allegro would crash at its next call after a failed start: stop here with the reason instead.
// Allegro sometimes leaves its error text empty (always so without a display): `senza_motivo`
// then stands in, the likely cause for that step.
void esci_se_fallito(int esito, const char* cosa, const char* senza_motivo) {
    if (esito == 0) {
        return;
    }
    // The library's own text, when it gives one, is its own (English): only ours is translated.
    const char* causa = allegro_error[0] != '\0' ? allegro_error : traduci(senza_motivo);
    // TRANSLATORS: the first value is what could not start ("la tastiera", ...), the second why.
    std::fputs(componi(traduci("Impossibile avviare %s: %s\n"), {traduci(cosa), causa}).c_str(), stderr);
    termina(1);
}

// Without a display Allegro's start-up fails with no text of its own: the line names the program
// and the display it could not reach, and says how to run without one.
[[noreturn]] void esci_senza_display(const char* programma) {
    const char* display = std::getenv("DISPLAY");
    std::string causa =
        display == nullptr || display[0] == '\0'
            ? traduci("nessun display X (DISPLAY non è impostata)")
            : componi(traduci("nessun display X raggiungibile a «%s»"), {testo_stampabile(display)});
    std::string riga =
        componi(traduci("%s: %s; con --no-window il programma gira senza finestra"), {programma, causa});
    std::fprintf(stderr, "%s\n", riga.c_str());
    termina(1);
}

// Allegro's start-up puts its own handler on the signals that end a process: it shuts the
// library down inside the handler, which is not safe there (the main thread may hold a lock the
// shutdown needs: a crash, status 139). The library starts with every signal held back and each
// one is then put back as it was, ignored ones included (a background job starts with SIGINT
// ignored, nohup ignores SIGHUP): a signal now ends the process by its default action, and the X
// server closes the window with the connection. The shutdown did nothing else that outlives the
// process but free the window's shared memory, which is marked for removal as it is made
// (memoria_condivisa.h).
// `programma` names the program in the line that says there is no display.
void avvia_libreria(const disposizioni& prima, int sistema, const char* programma) {
    sigset_t tutti;
    sigset_t maschera;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera);
    // The library's shutdown runs among the steps of the end of the run, in its place (fine.h).
    int esito = install_allegro(sistema, &errno, registra_chiusura_libreria);
    ripristina_disposizioni(prima);
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    // Only a start that needs a display fails without a text of its own for want of one.
    if (esito != 0 && allegro_error[0] == '\0' && sistema != SYSTEM_NONE) {
        esci_senza_display(programma);
    }
    esci_se_fallito(esito, da_tradurre("la libreria grafica"), MOTIVO_IGNOTO);
}

// The window as large as the zoom makes it, in which every frame is shown scaled (nullptr at
// zoom 1, where the frame goes to the window as it is).
BITMAP* finestra_ingrandita = nullptr;

// Allegro's XLOCK and XUNLOCK count their nesting with ++ and -- on a volatile int, which C++20
// deprecates (clang warns); the library's own macros are still the right lock to take.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-volatile"
#endif
// The values of the root window's CARDINAL property `nome` (none when it has no such property),
// as Xlib hands over format 32: one long each.
std::vector<long> cardinali_della_radice(Display* d, const char* nome) {
    Atom tipo = None;
    int formato = 0;
    unsigned long quanti = 0;
    unsigned long dopo = 0;
    unsigned char* valori = nullptr;
    std::vector<long> v;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, nome, False), 0, 1024, False, XA_CARDINAL,
                           &tipo, &formato, &quanti, &dopo, &valori) == Success &&
        tipo == XA_CARDINAL && formato == 32) {
        const long* l = reinterpret_cast<const long*>(valori);
        v.assign(l, l + quanti);
    }
    if (valori != nullptr) XFree(valori);
    return v;
}

// The largest zoom at which the window fits the screen's work area: the area that the window
// manager leaves free of its panels (_NET_WORKAREA, four values a desktop: x, y, width, height;
// the current desktop's), or else the whole screen.
double zoom_dello_schermo() {
    XLOCK();
    Display* d = _xwin.display;
    int larghezza = DisplayWidth(d, DefaultScreen(d));
    int altezza = DisplayHeight(d, DefaultScreen(d));
    std::vector<long> corrente = cardinali_della_radice(d, "_NET_CURRENT_DESKTOP");
    std::vector<long> aree = cardinali_della_radice(d, "_NET_WORKAREA");
    XUNLOCK();
    size_t desktop = corrente.empty() ? 0 : static_cast<size_t>(corrente[0]);
    if (desktop * 4 + 3 >= aree.size()) desktop = 0;
    if (aree.size() >= 4 && aree[desktop * 4 + 2] > 0 && aree[desktop * 4 + 3] > 0) {
        larghezza = static_cast<int>(aree[desktop * 4 + 2]);
        altezza = static_cast<int>(aree[desktop * 4 + 3]);
    }
    return zoom_che_sta(800, 600, larghezza, altezza);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace

void controlla_stampe_alla_fine(int (*errore)()) { imposta_errore_stampe(errore); }

double avvia_grafica(const char* programma, double zoom) {
    disposizioni prima = disposizioni_attuali();
    // The library makes its window at its start, and another client may destroy it at once.
    prendi_errori_x();
    avvia_libreria(prima, SYSTEM_AUTODETECT, programma);
    prepara_sorveglianza();
    int tastiera = install_keyboard();
    // The keyboard's start-up sets the whole locale from the environment (for its input method).
    numeri_del_locale_c();
    esci_se_fallito(tastiera, da_tradurre("la tastiera"), MOTIVO_IGNOTO);
    // Named while the top-level window exists but is not yet shown, so the window manager reads
    // the names when it maps it.
    identifica_finestra();
    // The window's shared memory is made inside set_gfx_mode, by the program's own calls.
    prepara_memoria_condivisa();
    // Watched before it is shown: set_gfx_mode waits, holding the library's lock, until the
    // window shows, which a window destroyed meanwhile never does; the watching thread then ends
    // the program. Only the keyboard's start-up, done by now, touches the locale.
    avvia_sorveglianza();
    if (zoom == ZOOM_ADATTO) zoom = zoom_dello_schermo();
    const char* finestra =
        zoom == 1 ? da_tradurre("la finestra 800x600") : da_tradurre("la finestra ingrandita");
    int modo = set_gfx_mode(GFX_AUTODETECT_WINDOWED, lato_ingrandito(LARGHEZZA_FOTOGRAMMA, zoom),
                            lato_ingrandito(ALTEZZA_FOTOGRAMMA, zoom), 0, 0);
    esci_se_fallito(modo, finestra, MOTIVO_IGNOTO);
    if (zoom != 1) {
        finestra_ingrandita = create_bitmap_ex(8, SCREEN_W, SCREEN_H);
        esci_se_fallito(finestra_ingrandita == nullptr ? -1 : 0, finestra, MOTIVO_IGNOTO);
    }
    return zoom;
}

void avvia_senza_grafica() {
    avvia_libreria(disposizioni_attuali(), SYSTEM_NONE, nullptr);
    // With no graphics mode the palette is all black: the window's own is the default one.
    set_palette(default_palette);
}

void mostra_fotogramma(BITMAP* fotogramma) { mostra_parte(fotogramma, 0, 0, fotogramma->w, fotogramma->h); }

void mostra_parte(BITMAP* fotogramma, int colonna, int riga, int larghezza, int altezza) {
    // A window lost meanwhile ends the run here, before an X call on it.
    termina_se_finestra_persa();
    // Holding the screen keeps the library's thread from sending rows to X in the middle of the copy.
    acquire_screen();
    if (finestra_ingrandita == nullptr) {
        blit(fotogramma, screen, colonna, riga, colonna, riga, larghezza, altezza);
    } else {
        parte_bitmap p = ingrandisci(fotogramma, finestra_ingrandita, {colonna, riga, larghezza, altezza});
        blit(finestra_ingrandita, screen, p.colonna, p.riga, p.colonna, p.riga, p.larghezza, p.altezza);
    }
    release_screen();
}

void termina_se_chiusa() {
    // A window lost ends the run at the same check points as a close, on a whole line.
    termina_se_finestra_persa();
    if (chiusura_chiesta()) {
        termina(0);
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
    svuota_uscita();
    // readkey() on an empty buffer polls it without rest, a fifth of a CPU for as long as the
    // window waits. Looking every 10 ms costs next to nothing and lets the close button in.
    attendi_tasto_in_arrivo(-1);
    readkey();
}
