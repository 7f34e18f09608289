// The two planes side by side (--view planes), the textbook figure of a network: on the left the
// square of the inputs with the two input-side units' lines and the four samples, on the right
// the hidden plane's unit square with pout's line and the samples at their images; the input
// square's grid is drawn in both, straight on the left and carried through the two input-side
// units on the right, so that the frame shows how the hidden layer folds the square.
#include <allegro.h>

#include "core/porte.h"
#include "view/viste.h"

namespace {

// The left half: x1 and x2 from -0.25 to 1.25 over 300 pixels, 200 a unit; the right half: the
// hidden plane's unit square over 300 pixels, both squares on the same rows.
constexpr mappa_del_piano MAPPA_SINISTRA{{-0.25, 1.25, -0.25, 1.25}, {50, 150, 300, 300}};
constexpr mappa_del_piano MAPPA_DESTRA{{0, 1, 0, 1}, {450, 150, 300, 300}};
constexpr rettangolo META_SINISTRA{0, 0, LARGHEZZA_FOTOGRAMMA / 2, ALTEZZA_FOTOGRAMMA};
constexpr rettangolo META_DESTRA{LARGHEZZA_FOTOGRAMMA / 2, 0, LARGHEZZA_FOTOGRAMMA / 2, ALTEZZA_FOTOGRAMMA};

// The grid's lines at x1 (or x2) = 0, 0.25, ... 1, each a polyline of this many segments: on
// the right a segment spans a few pixels at most for the weights a run reaches, so the curves
// look smooth.
constexpr int LINEE_GRIGLIA = 5;
constexpr int SEGMENTI = 100;

// The input square's grid, each line's points carried through `unita` (the two input-side units,
// to their images) or, with nullptr, left where they are.
void traccia_griglia(BITMAP* b, mappa_del_piano mappa, const percettrone* unita) {
    int grigio = colore_grigio();
    punto punti[SEGMENTI + 1];
    for (int verso = 0; verso < 2; verso++) {
        for (int g = 0; g < LINEE_GRIGLIA; g++) {
            double fisso = g / static_cast<double>(LINEE_GRIGLIA - 1);
            for (int k = 0; k <= SEGMENTI; k++) {
                double t = k / static_cast<double>(SEGMENTI);
                punto p = verso == 0 ? punto{fisso, t} : punto{t, fisso};
                punti[k] = unita == nullptr ? p : immagine_nascosta(unita, p);
            }
            traccia_spezzata(b, mappa, punti, SEGMENTI + 1, grigio);
        }
    }
}

}  // namespace

void disegna_vista_piani(BITMAP* b, const scena& s, int epoca) {
    const percettrone* u = unita_del_fotogramma(s, epoca);
    if (s.ombra && u != nullptr) {
        // The whole network's output over the inputs, pout's over the hidden plane.
        ombreggia_zona(b, rete_del_piano{3, {u[0], u[1], u[2]}}, MAPPA_SINISTRA, META_SINISTRA);
        ombreggia_zona(b, rete_del_piano{1, {u[2], {}, {}}}, MAPPA_DESTRA, META_DESTRA);
    } else {
        clear_to_color(b, colore_bianco());
    }
    traccia_griglia(b, MAPPA_SINISTRA, nullptr);
    if (u != nullptr) traccia_griglia(b, MAPPA_DESTRA, u);
    disegna_assi_graduati(b, MAPPA_SINISTRA, "x1", colore_nero(), "x2", colore_nero());
    if (u != nullptr) {
        const rettangolo_del_piano& q = MAPPA_SINISTRA.piano;
        const int colori[2] = {colore_rosso(), colore_verde()};
        for (int i = 0; i < 2; i++) {
            retta r = retta_di(u[i]);
            traccia_retta_nella(b, MAPPA_SINISTRA, r.m, r.q, q.x_min, q.x_max, colori[i]);
        }
    }
    punto ingressi[NUM_CAMPIONI];
    for (int i = 0; i < NUM_CAMPIONI; i++)
        ingressi[i] = {static_cast<double>(x[i][0]), static_cast<double>(x[i][1])};
    disegna_campioni(b, MAPPA_SINISTRA, s.tipo, ingressi);
    disegna_marche_nascoste(b, MAPPA_DESTRA, s.tipo, u);
    disegna_etichette(b, s, epoca);
}

parti_cambiate segna_vista_piani(BITMAP* b, const scena& s, punto p, int colore) {
    return {2,
            {segna_nella(b, MAPPA_SINISTRA, p, colore),
             segna_nella(b, MAPPA_DESTRA, immagine_nascosta(s.unita, p), colore)}};
}
