#include "runner/esecuzione.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/porte.h"
#include "files/fotogrammi_su_file.h"
#include "process/componi.h"
#include "process/ingrandimento.h"
#include "process/fine.h"
#include "process/lingua.h"
#include "process/processo.h"
#include "process/stampabile.h"
#include "report/stampe.h"
#include "runner/motivi.h"
#include "view/scena.h"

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
// The run's zoom, and its frame at that zoom, as its files carry it (nullptr at zoom 1: the frame
// itself).
double zoom_della_corsa = 1;
BITMAP* fotogramma_ingrandito = nullptr;
// What every frame of the run is drawn from, made at its start.
scena la_scena;
// A trainer's count of the samples right in each epoch of its trace, for the learning curve.
std::vector<int> giusti_per_epoca;

// A file the run owes, in its place of the process layer's list (0 the picture, 1 the film), with
// the lines that say it was not written: the run ended first, or why it failed.
struct file_promesso {
    int posto;
    file_intero file;
    bool aperto = false;
    std::string finita_prima;
    std::string fallito;
};
file_promesso immagine{0, {}, false, {}, {}};
file_promesso film{1, {}, false, {}, {}};

// "unit_trainer: «or.png» non scritto: perché".
std::string riga_non_scritto(const std::string& percorso, const std::string& perche) {
    return componi(traduci("%s: «%s» non scritto: %s\n"),
                   {nome_invocato(), testo_stampabile(percorso), perche});
}

std::string apri(file_promesso* f, const std::string& percorso) {
    if (percorso.empty()) return "";
    int e = apri_file_intero(percorso, &f->file);
    if (e != 0) return spiega_file_non_scrivibile(percorso, e, f->file.colpa_della_cartella, f->file.tipo);
    f->aperto = true;
    // Any ending but SIGKILL removes a hidden temporary, not only a normal exit.
    if (!f->file.provvisorio.empty()) segna_provvisorio(f->posto, f->file.provvisorio.c_str());
    f->finita_prima = riga_non_scritto(percorso, traduci("il programma è finito prima che fosse completo"));
    segna_file_mancante(f->posto, f->finita_prima.c_str());
    return "";
}

// Names the file, complete now; a failure of its own ends the run, once it is over, as lost
// output does.
void consegna(file_promesso* f) {
    if (!f->aperto) return;
    f->aperto = false;
    // The hidden name stays recorded until it is gone: renamed, or removed on a failure.
    int e = consegna_file_intero(&f->file);
    segna_provvisorio(f->posto, nullptr);
    if (e == 0) {
        segna_file_mancante(f->posto, nullptr);
        return;
    }
    f->fallito = riga_non_scritto(f->file.percorso, motivo_scrittura(e));
    segna_file_mancante(f->posto, f->fallito.c_str());
}

}  // namespace

std::string spiega_file_non_scrivibile(const std::string& percorso, int errore, bool della_cartella,
                                       unsigned tipo) {
    return componi(traduci("impossibile scrivere «%s»: %s"),
                   {testo_stampabile(percorso), motivo_destinazione(errore, della_cartella, tipo)});
}

namespace {

// The files opened so far, dropped when another cannot be opened (a hidden one is removed).
void abbandona_file() {
    for (file_promesso* f : {&immagine, &film}) {
        if (f->aperto) {
            segna_provvisorio(f->posto, nullptr);
            abbandona_file_intero(&f->file);
        }
        f->aperto = false;
    }
}

}  // namespace

std::string apri_file_richiesti(const opzioni& o) {
    // The files' descriptors must not take the place of a closed stdin, stdout or stderr.
    if (!o.immagine.empty() || !o.film.empty()) occupa_descrittori_standard();
    std::string errore = apri(&immagine, o.immagine);
    if (errore.empty()) errore = apri(&film, o.film);
    if (errore.empty() && immagine.aperto && film.aperto && stesso_file(immagine.file, film.file)) {
        // One file cannot hold both: the picture would replace the film, or be written into it.
        errore = componi(traduci("--save e --film nominano lo stesso file, «%s»: il quadro e la ripresa "
                                 "vanno in due file"),
                         {testo_stampabile(o.film)});
    }
    if (!errore.empty()) abbandona_file();
    return errore;
}

void avvia_programma(const opzioni& o) {
    std::srand(o.seme_dato ? o.seme : static_cast<unsigned>(std::time(nullptr)));
    la_scena.rete = o.rete;
    la_scena.allenatore = o.allenatore;
    la_scena.tipo = o.tipo;
    la_scena.vista = o.vista_scelta;
    la_scena.ombra = o.ombra;
    la_scena.spiega = o.spiega;
    la_scena.adatta = o.adatta;
    la_scena.lingua = {traduci, componi};
    con_finestra = !o.senza_finestra;
    // Output that could not be written turns the end of the run into a failure, window or not.
    controlla_stampe_alla_fine(errore_di_stampa);
    // Without a window there is no screen to fit.
    double& zoom = zoom_della_corsa;
    zoom = o.zoom == ZOOM_ADATTO ? 1 : o.zoom;
    if (con_finestra) {
        occupa_descrittori_standard();
        zoom = avvia_grafica(o.nome, o.zoom);
    } else if (immagine.aperto || film.aperto) {
        avvia_senza_grafica();
    } else {
        // Nothing would ever see a frame.
        return;
    }
    fotogramma = crea_fotogramma();
    if (zoom != 1 && fotogramma != nullptr && (immagine.aperto || film.aperto)) {
        fotogramma_ingrandito = crea_ingrandito(fotogramma, zoom);
        if (fotogramma_ingrandito == nullptr) fotogramma = nullptr;
    }
    if (fotogramma == nullptr) {
        std::fprintf(stderr, "%s\n", traduci("Memoria esaurita: impossibile disegnare la finestra"));
        termina(1);
    }
    disegna_fotogramma(fotogramma, la_scena, -1);
    if (con_finestra) {
        mostra_fotogramma(fotogramma);
    }
}

void usa_registro(const registro_epoche* r) { la_scena.registro = r; }

const scena& scena_della_corsa() { return la_scena; }

void passa_alla_vista_seguente() { la_scena.vista = vista_seguente(la_scena); }

bool alterna_adattamento() {
    if (!la_scena.rete) return false;
    la_scena.adatta = !la_scena.adatta;
    return true;
}

void usa_storie(std::initializer_list<storia_colorata> storie) {
    int u = 0;
    for (const storia_colorata& s : storie) {
        if (u < 3) la_scena.linee[u++] = s;
    }
}

namespace {

// The run's frame as its files carry it: scaled afresh at the run's zoom.
BITMAP* fotogramma_da_scrivere() {
    return fotogramma_ingrandito == nullptr ? fotogramma
                                            : ingrandisci_tutto(fotogramma, fotogramma_ingrandito);
}

}  // namespace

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
        (predetto == 1 ? la_scena.punti_uno : la_scena.punti_zero)++;
        // The colour comes from the very value just printed, so the two never disagree. Only the
        // few pixels of the new point go to the window: the frame is otherwise as shown.
        if (fotogramma != nullptr) {
            parti_cambiate c =
                aggiungi_punto(fotogramma, la_scena, punto{x1, x2}, predetto == 1 ? verde : rosso);
            for (int k = 0; k < c.numero && con_finestra; k++) {
                const rettangolo& r = c.parte[k];
                if (r.larghezza > 0 && r.altezza > 0)
                    mostra_parte(fotogramma, r.colonna, r.riga, r.larghezza, r.altezza);
            }
        }
    }
    // The whole trace is out before the pause and the key wait.
    svuota_stampe();
}

int allena_con_traccia(int max_epoche, const passo_campione& campione,
                       std::initializer_list<storia*> storie) {
    // Slot e for the trace's epoch e - 1, as the register counts them; room for every epoch.
    giusti_per_epoca.assign(1, 0);
    giusti_per_epoca.reserve(static_cast<std::size_t>(max_epoche) + 1);
    la_scena.giusti = &giusti_per_epoca;
    auto contato = [&](int i, int j) {
        bool giusto = campione(i, j);
        if (i == 0) giusti_per_epoca.push_back(0);
        giusti_per_epoca.back() += giusto ? 1 : 0;
        return giusto;
    };
    try {
        int epoche = allena(max_epoche, contato, storie, stampa_inizio_epoca);
        if (epoche > 0) {
            stampa_epoche_necessarie(epoche);
        }
        return epoche;
    } catch (const storia_esaurita& e) {
        // Nothing here may ask for memory, which has just run out.
        char numero[16];
        auto fine = std::to_chars(numero, numero + sizeof numero, e.epoca).ptr;
        char riga[256];
        componi_in(riga, sizeof riga,
                   traduci("Memoria esaurita: impossibile registrare le rette dell'epoca %s\n"),
                   {std::string_view(numero, static_cast<std::size_t>(fine - numero))});
        std::fputs(riga, stderr);
        termina(1);
    }
}

void segnala_non_appresa(int tipo, int max_epoche, bool ripresa) {
    auto n = static_cast<unsigned long>(max_epoche);
    // Without a replay the line says which options give one.
    const char* riga = ripresa ? traduci_plurale("La porta %s non è stata appresa in %s epoca\n",
                                                 "La porta %s non è stata appresa in %s epoche\n", n)
                               : traduci_plurale(
                                     "La porta %s non è stata appresa in %s epoca; nessuna ripresa: la "
                                     "mostrano --step e --film\n",
                                     "La porta %s non è stata appresa in %s epoche; nessuna ripresa: la "
                                     "mostrano --step e --film\n",
                                     n);
    std::fputs(componi(riga, {nome_porta(tipo), std::to_string(max_epoche)}).c_str(), stderr);
}

void mostra_epoca(int k, aspetto_ripresa a) {
    disegna_fotogramma(fotogramma, la_scena, k + a.prima_epoca);
    mostra_fotogramma(fotogramma);
}

void mostra_ultima_epoca(int epoche, aspetto_ripresa a) {
    if (fotogramma == nullptr) return;
    disegna_fotogramma(fotogramma, la_scena, epoche - 1 + a.prima_epoca);
    if (con_finestra) mostra_fotogramma(fotogramma);
}

void usa_pesi_del_classificatore(const opzioni& o, std::initializer_list<percettrone> unita) {
    int u = 0;
    for (const percettrone& p : unita) {
        if (u < 3) la_scena.unita[u++] = p;
    }
    la_scena.con_unita = true;
    // The first frame was drawn before the weights were known: the shade and every view but the
    // input plane need them, and the frame is drawn again with them before the first point.
    bool ridisegna = o.ombra || o.spiega || o.vista_scelta != VISTE;
    if (fotogramma == nullptr || !ridisegna) {
        return;
    }
    disegna_fotogramma(fotogramma, la_scena, -1);
    if (con_finestra) {
        mostra_fotogramma(fotogramma);
    }
}

void riproduci(int epoche, int pausa_ms, aspetto_ripresa a) {
    // Trace and report are complete: one flush puts them out before the long replay, so that a
    // signal, a close or a lost X server during it or the key wait loses none of them.
    svuota_stampe();
    if (!con_finestra) {
        if (fotogramma != nullptr) {
            disegna_fotogramma(fotogramma, la_scena, epoche - 1 + a.prima_epoca);
        }
        return;
    }
    for (int k = 0; k < epoche; k++) {
        // Between two frames: each pause stays the one nanosleep it is, so a close waits for it.
        termina_se_chiusa();
        mostra_epoca(k, a);
        sleep_ms(pausa_ms);
    }
}

std::vector<passo_film> programma_del_film(int epoche, int pausa_ms) {
    std::vector<passo_film> v;
    if (pausa_ms >= 20) {
        // Frame k starts at k * pausa_ms, rounded to the nearest hundredth: no drift.
        auto inizio = [pausa_ms](int k) {
            return static_cast<int>((static_cast<long long>(k) * pausa_ms + 5) / 10);
        };
        for (int k = 0; k < epoche; k++) v.push_back({k, inizio(k + 1) - inizio(k)});
        return v;
    }
    if (pausa_ms == 0) {
        // A replay with no pause has no moment on screen to keep: every frame, at the shortest
        // step viewers keep.
        for (int k = 0; k < epoche; k++) v.push_back({k, 2});
        return v;
    }
    // The frame on screen at 20 ms * j is the one whose pause holds that moment.
    for (long long j = 0;; j++) {
        long long k = 20 * j / pausa_ms;
        if (k >= epoche) break;
        v.push_back({static_cast<int>(k), 2});
    }
    if (v.empty() || v.back().k != epoche - 1) v.push_back({epoche - 1, 2});
    return v;
}

void scrivi_film(const opzioni& o, int epoche, aspetto_ripresa a) {
    if (!film.aperto) return;
    film_gif* gif = inizia_film(&film.file, lato_ingrandito(LARGHEZZA_FOTOGRAMMA, zoom_della_corsa),
                                lato_ingrandito(ALTEZZA_FOTOGRAMMA, zoom_della_corsa));
    for (passo_film passo : programma_del_film(epoche, o.pausa_ms)) {
        termina_se_chiusa();
        disegna_fotogramma(fotogramma, la_scena, passo.k + a.prima_epoca);
        aggiungi_al_film(gif, fotogramma_da_scrivere(), passo.centesimi);
    }
    chiudi_film(gif);
    consegna(&film);
}

void pausa_finale(int pausa_ms) {
    if (con_finestra) {
        sleep_ms(pausa_ms);
    }
}

void scrivi_immagine() {
    if (!immagine.aperto) return;
    scrivi_png(&immagine.file, fotogramma_da_scrivere());
    consegna(&immagine);
}

void attendi_fine() {
    // The frame the window shows now, which stays there until the key.
    scrivi_immagine();
    if (con_finestra) {
        attendi_tasto();
    }
}
