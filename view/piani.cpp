// The two planes side by side (--view planes), the textbook figure of a network: on the left the
// square of the inputs with the two input-side units' lines and the four samples, on the right
// the hidden plane's unit square with pout's line and the samples at their images; the input
// square's grid is drawn in both, straight on the left and carried through the two input-side
// units on the right, so that the frame shows how the hidden layer folds the square.
#include <allegro.h>

#include <algorithm>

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

// --explain's texts below the two squares, the units' weights side by side.
constexpr posti_spiegazione POSTI_PIANI{{10, 480}, {10, 505}, 140, 0, {450, 480}};

// The part both rectangles share (empty: no width or no height).
rettangolo comune(rettangolo a, rettangolo b) {
    int sinistra = std::max(a.colonna, b.colonna);
    int alto = std::max(a.riga, b.riga);
    int destra = std::min(a.colonna + a.larghezza, b.colonna + b.larghezza);
    int basso = std::min(a.riga + a.altezza, b.riga + b.altezza);
    return {sinistra, alto, std::max(0, destra - sinistra), std::max(0, basso - alto)};
}

// The ground of the two planes: white, or with --shade the whole network's output over the
// inputs on the left and pout's over the hidden plane on the right.
void fondo_piani(BITMAP* b, const scena& s, const percettrone* u, rettangolo zona) {
    if (!s.ombra || u == nullptr) {
        riempi_di_bianco(b, zona);
        return;
    }
    rettangolo sinistra = comune(zona, META_SINISTRA);
    rettangolo destra = comune(zona, META_DESTRA);
    if (sinistra.larghezza > 0 && sinistra.altezza > 0) {
        ombreggia_zona(b, rete_del_piano{3, {u[0], u[1], u[2]}}, MAPPA_SINISTRA, sinistra);
    }
    if (destra.larghezza > 0 && destra.altezza > 0) {
        ombreggia_zona(b, rete_del_piano{1, {u[2], {}, {}}}, mappa_nascosta(s, u, MAPPA_DESTRA), destra);
    }
}

}  // namespace

void disegna_vista_piani(BITMAP* b, const scena& s, int epoca) {
    const percettrone* u = unita_del_fotogramma(s, epoca);
    fondo_piani(b, s, u, {0, 0, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA});
    disegna_spiegazione(b, s, u, POSTI_PIANI);
    mappa_del_piano destra = mappa_nascosta(s, u, MAPPA_DESTRA);
    traccia_griglia(b, MAPPA_SINISTRA, nullptr);
    if (u != nullptr) traccia_griglia(b, destra, u);
    disegna_assi_graduati(b, MAPPA_SINISTRA, "x1", colore_nero(), "x2", colore_nero());
    disegna_assi_nascosti(b, s, u, destra);
    punto ingressi[NUM_CAMPIONI];
    ingressi_dei_campioni(ingressi);
    if (u != nullptr) {
        const rettangolo_del_piano& q = MAPPA_SINISTRA.piano;
        const int colori[2] = {colore_rosso(), colore_verde()};
        for (int i = 0; i < 2; i++) {
            retta r = retta_di(u[i]);
            traccia_retta_nella(b, MAPPA_SINISTRA, r.m, r.q, q.x_min, q.x_max, colori[i]);
        }
        traccia_confine(b, destra, u[2], colore_blu());
    }
    disegna_campioni(b, MAPPA_SINISTRA, s.tipo, ingressi);
    punto immagini[NUM_CAMPIONI];
    if (u != nullptr) {
        immagini_dei_campioni(u, immagini);
        disegna_campioni(b, destra, s.tipo, immagini);
    }
    disegna_etichette(b, s, epoca);
    if (u != nullptr) {
        disegna_anelli(b, MAPPA_SINISTRA, s, u, ingressi);
        disegna_anelli(b, destra, s, u, immagini);
    }
}

parti_cambiate segna_vista_piani(BITMAP* b, const scena& s, punto p, int colore) {
    return {3,
            {segna_nella(b, MAPPA_SINISTRA, p, colore),
             segna_nella(b, mappa_nascosta(s, s.unita, MAPPA_DESTRA), immagine_nascosta(s.unita, p), colore),
             aggiorna_conteggi(b, s, POSTI_PIANI, fondo_piani)}};
}
