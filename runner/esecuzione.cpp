#include "runner/esecuzione.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/porte.h"
#include "process/lingua.h"
#include "process/processo.h"
#include "report/stampe.h"
#include "view/vista.h"

// The X connection takes the lowest free descriptor: with 0, 1 or 2 closed it would become the
// program's stdin, stdout or stderr, and the trace would be written into the X socket. Each closed
// one is taken by /dev/null first; in order, so open() hands back exactly the missing number.
// A closed stdout gets it read-only: the trace still finds no way out (EBADF, as with stdout
// closed), so the run still ends by saying that its output was lost.
static void occupa_descrittori_standard() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        int nulla = open("/dev/null", fd == 1 ? O_RDONLY : O_RDWR);
        if (nulla >= 0 && nulla != fd) {
            close(nulla);
        }
    }
}

namespace {

// The run's one switch between a window and none, set at the start.
bool con_finestra = true;
// Where the run draws: one frame of the window's size, shown whole in the window.
BITMAP* fotogramma = nullptr;

}  // namespace

void avvia_programma(const opzioni& o, int legenda) {
    std::srand(o.seme_dato ? o.seme : static_cast<unsigned>(std::time(nullptr)));
    con_finestra = !o.senza_finestra;
    // Output that could not be written turns the end of the run into a failure, window or not.
    controlla_stampe_alla_fine(errore_di_stampa);
    if (!con_finestra) {
        return;
    }
    occupa_descrittori_standard();
    avvia_grafica();
    fotogramma = crea_fotogramma();
    if (fotogramma == nullptr) {
        std::fprintf(stderr, "%s\n", traduci("Memoria esaurita: impossibile disegnare la finestra"));
        std::exit(1);
    }
    disegna_piano(fotogramma, o.tipo, legenda);
    mostra_fotogramma(fotogramma);
}

BITMAP* fotogramma_della_corsa() { return fotogramma; }

void classifica_punti(int punti, double (*sorgente)(), double soglia,
                      const std::function<double(double x1, double x2)>& uscita) {
    int rosso = colore_rosso();
    int verde = colore_verde();
    for (int i = 0; i < punti; i++) {
        // Between two whole lines: a close leaves no line of the trace cut.
        termina_se_chiusa();
        double x1 = sorgente();
        double x2 = sorgente();
        int predetto = previsione(uscita(x1, x2), soglia);
        stampa_punto(x1, x2, predetto);
        // The colour comes from the very value just printed, so the two never disagree. Only the
        // few pixels of the new point go to the window: the frame is otherwise as shown.
        if (fotogramma != nullptr) {
            rettangolo r = aggiungi_punto(fotogramma, punto{x1, x2}, predetto == 1 ? verde : rosso);
            mostra_parte(fotogramma, r.colonna, r.riga, r.larghezza, r.altezza);
        }
    }
    // The whole trace is out before the pause and the key wait.
    svuota_stampe();
}

int allena_con_traccia(int max_epoche, const passo_campione& campione,
                       std::initializer_list<storia*> storie) {
    try {
        int epoche = allena(max_epoche, campione, storie, stampa_inizio_epoca);
        if (epoche > 0) {
            stampa_epoche_necessarie(epoche);
        }
        return epoche;
    } catch (const storia_esaurita& e) {
        std::fprintf(stderr, "Memoria esaurita: impossibile registrare le rette dell'epoca %d\n", e.epoca);
        std::exit(1);
    }
}

void segnala_non_appresa(int tipo, int max_epoche) {
    std::fprintf(stderr, "La porta %s non è stata appresa in %d %s\n", nome_porta(tipo), max_epoche,
                 max_epoche == 1 ? "epoca" : "epoche");
}

void mostra_epoca(int tipo, int legenda, int k, std::initializer_list<storia_colorata> storie,
                  aspetto_ripresa a) {
    disegna_fotogramma(fotogramma, tipo, legenda, k, storie, a);
    mostra_fotogramma(fotogramma);
}

void ombreggia_piano(const opzioni& o, int legenda, std::initializer_list<percettrone> unita) {
    if (!o.ombra || fotogramma == nullptr) {
        return;
    }
    rete_del_piano rete{static_cast<int>(unita.size()), {}};
    int u = 0;
    for (const percettrone& p : unita) {
        if (u < 3) rete.p[u++] = p;
    }
    disegna_piano(fotogramma, o.tipo, legenda, &rete);
    mostra_fotogramma(fotogramma);
}

void riproduci(int tipo, int legenda, int epoche, std::initializer_list<storia_colorata> storie, int pausa_ms,
               aspetto_ripresa a) {
    // Trace and report are complete: one flush puts them out before the long replay, so that a
    // signal, a close or a lost X server during it or the key wait loses none of them.
    svuota_stampe();
    if (!con_finestra) {
        return;
    }
    for (int k = 0; k < epoche; k++) {
        // Between two frames: each pause stays the one nanosleep it is, so a close waits for it.
        termina_se_chiusa();
        mostra_epoca(tipo, legenda, k, storie, a);
        sleep_ms(pausa_ms);
    }
}

void pausa_finale(int pausa_ms) {
    if (con_finestra) {
        sleep_ms(pausa_ms);
    }
}

void attendi_fine() {
    if (con_finestra) {
        attendi_tasto();
    }
}
