#include "process/processo.h"

#include <allegro.h>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "process/identita_finestra.h"
#include "process/segnali.h"
#include "process/tastiera.h"
#include "process/sorveglianza.h"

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

// Allegro's start-up puts its own handler on the signals that end a process: it shuts the
// library down inside the handler, which is not safe there (the main thread may hold a lock the
// shutdown needs: a crash, status 139). The library starts with every signal held back and each
// one is then put back as it was, ignored ones included (a background job starts with SIGINT
// ignored, nohup ignores SIGHUP): a signal now ends the process by its default action, and the X
// server closes the window with the connection. The shutdown did nothing else that outlives the
// process but free the window's shared memory, which avvia_grafica hands to the system at once.
void avvia_libreria(const disposizioni& prima, int sistema, const char* senza_motivo) {
    sigset_t tutti;
    sigset_t maschera;
    sigfillset(&tutti);
    pthread_sigmask(SIG_BLOCK, &tutti, &maschera);
    int esito = install_allegro(sistema, &errno, std::atexit);
    ripristina_disposizioni(prima);
    pthread_sigmask(SIG_SETMASK, &maschera, nullptr);
    esci_se_fallito(esito, "la libreria grafica", senza_motivo);
}

}  // namespace

void controlla_stampe_alla_fine(int (*errore)()) {
    imposta_errore_stampe(errore);
    // Registered before the library's exit hook, so it runs after it: the last word on the status.
    std::atexit(verifica_finale);
}

void avvia_grafica() {
    disposizioni prima = disposizioni_attuali();
    avvia_libreria(prima, SYSTEM_AUTODETECT, "nessun display X raggiungibile (DISPLAY)");
    prepara_sorveglianza();
    esci_se_fallito(install_keyboard(), "la tastiera", MOTIVO_IGNOTO);
    // Named while the top-level window exists but is not yet shown, so the window manager reads
    // the names when it maps it.
    identifica_finestra();
    // The window's memory is made inside set_gfx_mode and freed only by the library's shutdown:
    // a signal meanwhile frees it first. Once made, it is marked for removal at once.
    proteggi_creazione_finestra(prima);
    int modo = set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0);
    rilascia_memoria_della_finestra();
    ripristina_disposizioni(prima);
    esci_se_fallito(modo, "la finestra 800x600", MOTIVO_IGNOTO);
    avvia_sorveglianza();
}

void avvia_senza_grafica() {
    avvia_libreria(disposizioni_attuali(), SYSTEM_NONE, MOTIVO_IGNOTO);
    // With no graphics mode the palette is all black: the window's own is the default one.
    set_palette(default_palette);
}

void mostra_fotogramma(BITMAP* fotogramma) { mostra_parte(fotogramma, 0, 0, fotogramma->w, fotogramma->h); }

void mostra_parte(BITMAP* fotogramma, int colonna, int riga, int larghezza, int altezza) {
    // Holding the screen keeps the library's thread from sending rows to X in the middle of the copy.
    acquire_screen();
    blit(fotogramma, screen, colonna, riga, colonna, riga, larghezza, altezza);
    release_screen();
}

void termina_se_chiusa() {
    if (chiusura_chiesta()) {
        // What stdout holds goes out first; exit() then lets Allegro's exit hook close the window.
        svuota_uscita();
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
    svuota_uscita();
    // readkey() on an empty buffer polls it without rest, a fifth of a CPU for as long as the
    // window waits. Looking every 10 ms costs next to nothing and lets the close button in.
    attendi_tasto_in_arrivo(-1);
    readkey();
}
