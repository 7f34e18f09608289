#include "process/fine.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "process/lingua.h"
#include "process/processo.h"
#include "process/segnali.h"
#include "process/stampabile.h"

// Every end of a run takes these steps, in this order:
//  1. what stdout holds goes out: all of it from the main thread, which a full pipe then blocks
//     (the watching thread ends the run after its grace); from another thread, which takes the
//     ending first, only what it can write while the main thread is not inside a write;
//  2. in an orderly end (the main thread, at exit) the watching thread stops, then the library
//     shuts down and the window closes: nothing the shutdown does to the window is its loss;
//  3. the ending is taken: of two from two threads, the first stands and the other waits for the
//     process to end (one message, one status);
//  4. the hidden temporaries are removed;
//  5. on stderr, the line of what ended the run (a lost window or X server, a failed request),
//     then the lines it owes: each file not written, then the output lost;
//  6. the status: the ending's own, or 1 when a line was owed.
// A signal takes only step 4, in its handler (segnali.h), and then its default action.

namespace {

constexpr int POSTI = 2;

// How the run is ending. Any thread may read or write it, so every field that changes after
// the start is atomic; the three functions are set by the main thread before the other threads
// start. A hidden name is written while its flag is down and read only while it is up.
struct fine_della_corsa {
    std::atomic<bool> presa{false};
    // The line of the loss that ends the run, once one has happened.
    std::atomic<const char*> riga{nullptr};
    // The errno of a flush of stdout that failed, and where the report's own is asked.
    std::atomic<int> errore_proprio{0};
    std::atomic<int (*)()> errore_stampe{nullptr};
    // The lines of the files the run still owes, each written at the end should it still be set.
    std::atomic<const char*> file_mancanti[POSTI] = {};
    char provvisori[POSTI][PATH_MAX] = {};
    std::atomic<bool> con_provvisorio[POSTI] = {};
    void (*ferma_sorveglianza)() = nullptr;
    void (*chiudi_libreria)() = nullptr;
    bool a_exit = false;
    // "write error", in the user's language, looked up before it may be needed on any thread.
    const char* errore_scrittura = "write error";
};
fine_della_corsa fine;

void alla_fine();

void registra_alla_fine() {
    if (!fine.a_exit) fine.a_exit = std::atexit(alla_fine) == 0;
}

// Step 3: a second ending, from another thread, waits here while the first ends the process.
void prendi_fine() {
    if (fine.presa.exchange(true)) {
        for (;;) {
            pause();
        }
    }
}

void scrivi_errore(const char* testo, std::size_t lunghezza) {
    ssize_t scritti = write(2, testo, lunghezza);
    (void)scritti;
}

// Step 1 from another thread: what could still be written goes out, unless the main thread is
// inside a write holding stdout, since waiting for it could last as long as a full pipe does.
void svuota_se_libera() {
    if (ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        funlockfile(stdout);
    }
}

int errore_uscita() {
    int (*stampe)() = fine.errore_stampe.load();
    int e = stampe != nullptr ? stampe() : 0;
    return e != 0 ? e : fine.errore_proprio.load();
}

// "unit_trainer: write error: No space left on device", as GNU programs put it, the reason in the
// user's language as the C library gives it.
void dichiara_uscita_perduta(int e) {
    char riga[256];
    int n = std::snprintf(riga, sizeof riga, "%s: %s: %s\n", nome_invocato(), fine.errore_scrittura,
                          strerrordesc_np(e) != nullptr ? std::strerror(e) : "unknown error");
    if (n > 0) {
        scrivi_errore(
            riga, static_cast<std::size_t>(n) < sizeof riga ? static_cast<std::size_t>(n) : sizeof riga - 1);
    }
}

bool mancano_file() {
    for (const std::atomic<const char*>& riga : fine.file_mancanti) {
        if (riga.load() != nullptr) return true;
    }
    return false;
}

// Steps 4 and 5: the temporaries go, then the lines: `riga` (nullptr for none), each file not
// written, the output lost, whose errno is `e`.
void dichiara(const char* riga, int e) {
    rimuovi_provvisori();
    if (riga != nullptr) scrivi_errore(riga, std::strlen(riga));
    for (const std::atomic<const char*>& posto : fine.file_mancanti) {
        const char* mancante = posto.load();
        if (mancante != nullptr) scrivi_errore(mancante, std::strlen(mancante));
    }
    if (e != 0) {
        dichiara_uscita_perduta(e);
    }
}

// Step 2: the watching thread stops, then the library shuts down, the window with it.
void chiudi_libreria() {
    if (fine.ferma_sorveglianza != nullptr) fine.ferma_sorveglianza();
    if (fine.chiudi_libreria != nullptr) fine.chiudi_libreria();
}

// Steps 1 to 6 of an orderly end, run by exit() (main's return, termina): the only handler this
// program gives atexit, so no other order of the steps is left to the order of registrations.
void alla_fine() {
    svuota_uscita();
    chiudi_libreria();
    int e = errore_uscita();
    if (e == 0 && !mancano_file()) {
        rimuovi_provvisori();
        return;
    }
    prendi_fine();
    dichiara(nullptr, e);
    _exit(1);
}

}  // namespace

void chiudi_grafica() { chiudi_libreria(); }

void termina(int stato) {
    svuota_uscita();
    std::exit(stato);
}

void chiedi_fine(const char* riga) {
    const char* nessuna = nullptr;
    fine.riga.compare_exchange_strong(nessuna, riga);
}

const char* fine_chiesta() { return fine.riga.load(); }

void termina_subito(bool forzata) {
    if (forzata) {
        prendi_fine();
        svuota_se_libera();
    } else {
        svuota_uscita();
        prendi_fine();
    }
    dichiara(fine.riga.load(), errore_uscita());
    _exit(1);
}

void termina_forzata() {
    prendi_fine();
    int e = errore_uscita();
    bool dovuto = e != 0 || mancano_file();
    dichiara(nullptr, e);
    _exit(dovuto ? 1 : 0);
}

void imposta_errore_stampe(int (*errore)()) {
    // TRANSLATORS: the words GNU programs use in "PROGRAM: write error: REASON", in English in
    // the sources as they are there; the Italian catalogue has them in Italian.
    fine.errore_scrittura = traduci(da_tradurre("write error"));
    fine.errore_stampe.store(errore);
    registra_alla_fine();
}

int registra_chiusura_libreria(void (*chiusura)()) {
    fine.chiudi_libreria = chiusura;
    registra_alla_fine();
    return 0;
}

void registra_fine_sorveglianza(void (*ferma)()) { fine.ferma_sorveglianza = ferma; }

void svuota_uscita() {
    if (std::fflush(stdout) != 0) {
        int atteso = 0;
        fine.errore_proprio.compare_exchange_strong(atteso, errno != 0 ? errno : EIO);
    }
}

void segna_file_mancante(int posto, const char* riga) {
    if (posto >= 0 && posto < POSTI) fine.file_mancanti[posto].store(riga);
}

void segna_provvisorio(int posto, const char* nome) {
    if (posto < 0 || posto >= POSTI) return;
    fine.con_provvisorio[posto].store(false);
    std::size_t lunghezza = nome != nullptr ? std::strlen(nome) : PATH_MAX;
    if (lunghezza >= PATH_MAX) return;
    std::memcpy(fine.provvisori[posto], nome, lunghezza + 1);
    fine.con_provvisorio[posto].store(true);
    rimuovi_provvisori_ai_segnali();
}

void rimuovi_provvisori() {
    for (int posto = 0; posto < POSTI; posto++) {
        if (fine.con_provvisorio[posto].exchange(false)) unlink(fine.provvisori[posto]);
    }
}
