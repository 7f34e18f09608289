#include "runner/passo_passo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "process/componi.h"
#include "process/lingua.h"
#include "process/processo.h"
#include "process/tastiera.h"
#include "report/stampe.h"

posizione_replay dopo_tasto(posizione_replay pos, int tasto, int epoche) {
    const int ultimo = epoche - 1;
    const int decimo = std::max(10, epoche / 10);
    switch (tasto) {
        case tasti::destra:
        case tasti::spazio:
            pos.k += 1;
            break;
        case tasti::sinistra:
            pos.k -= 1;
            break;
        case tasti::pagina_giu:
            pos.k += decimo;
            break;
        case tasti::pagina_su:
            pos.k -= decimo;
            break;
        case tasti::inizio:
            pos.k = 0;
            break;
        case tasti::fine:
            pos.k = ultimo;
            break;
        case tasti::p:
            pos.in_corsa = !pos.in_corsa;
            break;
        case tasti::invio:
        case tasti::esc:
            pos.k = ultimo;
            pos.in_corsa = false;
            pos.lasciata = true;
            break;
        default:
            break;
    }
    pos.k = std::clamp(pos.k, 0, ultimo);
    // Playing means moving towards the last frame: there it has nowhere to go.
    pos.in_corsa = pos.in_corsa && pos.k < ultimo;
    return pos;
}

// The view in force as the title names it ("piano nascosto - ", "piano nascosto adattato - "
// once fitted); the input plane, the programs' own picture, goes unnamed.
static std::string nome_della_vista() {
    const scena& s = scena_della_corsa();
    const char* titolo = vista_adattata(s) ? s.vista->titolo_adattato : s.vista->titolo;
    return titolo == nullptr ? "" : std::string(traduci(titolo)) + " - ";
}

// "epoca 12/44 - in pausa", and so on: the title tells a class where the replay stands.
static void titola(posizione_replay pos, int epoche, aspetto_ripresa a) {
    const char* formato = pos.lasciata   ? traduci("epoca %s/%s - fine")
                          : pos.in_corsa ? traduci("epoca %s/%s - in riproduzione")
                                         : traduci("epoca %s/%s - in pausa");
    int ultima = epoche - 1 + a.prima_epoca;
    titola_finestra(nome_della_vista() +
                    componi(formato, {std::to_string(pos.k + a.prima_epoca), std::to_string(ultima)}));
}

void riproduci_passo_passo(int epoche, int pausa_ms, aspetto_ripresa a) {
    // The trace and the report are on the console before the window waits for the teacher, and a
    // signal, a close or a lost X server meanwhile loses none of them.
    svuota_stampe();
    posizione_replay pos{0, false, false};
    mostra_epoca(pos.k, a);
    titola(pos, epoche, a);
    // What is left of the shown frame's pause while playing: a key that changes nothing does
    // not cut it short.
    int resto = pausa_ms;
    while (!pos.lasciata) {
        // Playing, the pause is slept in the same 10 ms looks as the wait, so a key or the close
        // button is seen within 10 ms, not only at the frame's end.
        resto = attendi_tasto_in_arrivo(pos.in_corsa ? resto : -1);
        // Every key that came meanwhile is applied before anything is drawn: a burst or a held
        // key moves as many epochs as it pressed and the window shows only where they end.
        posizione_replay prima = pos;
        bool altra_vista = false;
        for (int tasto = tasto_in_attesa(); tasto >= 0; tasto = tasto_in_attesa()) {
            if (tasto == tasti::v) {
                // The same epoch in the next view; play, if it plays, goes on.
                passa_alla_vista_seguente();
                altra_vista = true;
                continue;
            }
            if (tasto == tasti::z) {
                // The hidden plane fitted to the images, or back as it was, at the same epoch.
                altra_vista = alterna_adattamento() || altra_vista;
                continue;
            }
            pos = dopo_tasto(pos, tasto, epoche);
            if (pos.lasciata) {
                // What was pressed after it belongs to the final wait.
                break;
            }
        }
        bool toccata = pos.k != prima.k || pos.in_corsa != prima.in_corsa || pos.lasciata;
        if (prima.in_corsa && !toccata && resto == 0) {
            // A whole pause went by untouched while playing: the next frame is due.
            pos.k += 1;
            pos.in_corsa = pos.k < epoche - 1;
        }
        if (pos.k != prima.k || pos.in_corsa != prima.in_corsa) {
            // A new frame, or play just started: a whole pause before the next one.
            resto = pausa_ms;
        }
        if (pos.k != prima.k || altra_vista) {
            mostra_epoca(pos.k, a);
        }
        if (pos.k != prima.k || pos.in_corsa != prima.in_corsa || pos.lasciata || altra_vista) {
            titola(pos, epoche, a);
        }
    }
}

aspetto_ripresa aspetto_richiesto(const opzioni& o) { return {o.passo_passo || !o.film.empty() ? 0 : 1}; }

namespace {

// A run that exhausted its epochs with no replay, whose picture (--save) is its last epoch's.
bool solo_ultima_epoca = false;

}  // namespace

int epoche_del_fallimento(const opzioni& o, int max_epoche) {
    bool ripresa = o.passo_passo || !o.film.empty();
    segnala_non_appresa(o.tipo, max_epoche, ripresa);
    solo_ultima_epoca = !ripresa && !o.immagine.empty();
    return ripresa || solo_ultima_epoca ? max_epoche : 0;
}

void riproduci_e_attendi(const opzioni& o, int epoche, std::initializer_list<storia_colorata> storie) {
    usa_storie(storie);
    aspetto_ripresa a = aspetto_richiesto(o);
    // The start, when shown, is one frame more than the epochs.
    int fotogrammi = epoche + 1 - a.prima_epoca;
    if (solo_ultima_epoca) {
        // No replay and no key: the line where it gave up, for the picture, and the run ends.
        svuota_stampe();
        mostra_ultima_epoca(fotogrammi, a);
        scrivi_immagine();
        return;
    }
    if (o.passo_passo) {
        riproduci_passo_passo(fotogrammi, o.pausa_ms, a);
    } else {
        riproduci(fotogrammi, o.pausa_ms, a);
    }
    scrivi_film(o, fotogrammi, a);
    attendi_fine();
}
