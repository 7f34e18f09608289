#include "runner/esecuzione.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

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

void avvia_programma(int tipo, int legenda) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    occupa_descrittori_standard();
    imposta_errore_stampe(errore_di_stampa);
    avvia_grafica();
    cls(tipo, legenda);
}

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
        // The colour comes from the very value just printed, so the two never disagree.
        traccia_inputs(punto{x1, x2}, predetto == 1 ? verde : rosso);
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

void riproduci(int tipo, int legenda, int epoche, std::initializer_list<storia_colorata> storie,
               int pausa_ms) {
    // Trace and report are complete: one flush puts them out before the long replay, so that a
    // signal, a close or a lost X server during it or the key wait loses none of them.
    svuota_stampe();
    for (int k = 0; k < epoche; k++) {
        // Between two frames: each pause stays the one nanosleep it is, so a close waits for it.
        termina_se_chiusa();
        cls(tipo, legenda);
        for (storia_colorata s : storie) {
            retta r = (*s.linee)[static_cast<std::size_t>(k)];
            traccia_retta(r.m, r.q, s.colore);
        }
        stampa_epoca(k + 1);
        sleep_ms(pausa_ms);
    }
}
