/*
 * Routes each frame and each classified point to the drawer of the scene's current view through
 * the table VISTE. The scene holds a pointer to its entry, so changing view means changing that
 * pointer. Drawers get their weights by asking for the units of an epoch.
 */
#include "view/scena.h"

#include "view/viste.h"

namespace {

// Marks a text for the message catalogue, as process/lingua.h's da_tradurre does: the runner
// translates it where it shows it.
constexpr const char* da_tradurre(const char* testo) noexcept { return testo; }

}  // namespace

// The views. The continuation lines of a help text keep --help's indentation.
const voce_vista VISTE[] = {
    {"plane", false, false, disegna_vista_piano, segna_vista_piano, nullptr,
     da_tradurre("plane, il piano degli ingressi")},
    {"hidden", true, false, disegna_vista_nascosto, segna_vista_nascosto, da_tradurre("piano nascosto"),
     da_tradurre("hidden, il piano nascosto delle uscite (y1, y2) dei due\n"
                 "                   percettroni d'ingresso"),
     da_tradurre("piano nascosto adattato")},
    {"planes", true, false, disegna_vista_piani, segna_vista_piani, da_tradurre("piani"),
     da_tradurre("planes, il piano degli ingressi e il piano nascosto\n"
                 "                   fianco a fianco"),
     da_tradurre("piani adattati")},
    {"units", true, false, disegna_vista_unita, segna_vista_unita, da_tradurre("unità"),
     da_tradurre("units, in tre riquadri quel che calcola ciascun\n"
                 "                   percettrone")},
    {"curve", false, true, disegna_vista_curva, nullptr, da_tradurre("curva dell'errore"),
     da_tradurre("curve, la curva dell'errore epoca per epoca")},
};
// Counted here because the header declares VISTE without a size.
const int NUMERO_VISTE = static_cast<int>(sizeof VISTE / sizeof VISTE[0]);

int numero_unita(const scena& s) { return s.rete ? 3 : 1; }

const percettrone* unita_del_fotogramma(const scena& s, int epoca) {
    if (!s.allenatore) return s.con_unita ? s.unita : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (s.registro == nullptr || epoca < 0 || static_cast<std::size_t>(epoca) >= s.registro->size()) {
        return nullptr;
    }
    // Points into the register itself, so it must not outlive that entry.
    return (*s.registro)[static_cast<std::size_t>(epoca)].unita.data();
}

bool vista_del_programma(const voce_vista& v, bool rete, bool allenatore) {
    return (rete || !v.solo_reti) && (allenatore || !v.solo_allenatori);
}

const voce_vista* vista_seguente(const scena& s) {
    // Valid only while s.vista points into VISTE.
    int i = static_cast<int>(s.vista - VISTE);
    do {
        // Ends for every program because "plane" has neither restriction: a one-unit trainer goes
        // from 0 past 1, 2 and 3 to 4, then back to 0.
        i = (i + 1) % NUMERO_VISTE;
    } while (!vista_del_programma(VISTE[i], s.rete, s.allenatore));
    return &VISTE[i];
}

bool vista_adattata(const scena& s) { return s.adatta && s.vista->titolo_adattato != nullptr; }

void disegna_fotogramma(BITMAP* b, const scena& s, int epoca) { s.vista->disegna(b, s, epoca); }

parti_cambiate aggiungi_punto(BITMAP* b, const scena& s, punto p, int colore) {
    // "curve" has no marker; vista_del_programma denies that view to classifiers.
    return s.vista->segna_punto(b, s, p, colore);
}
