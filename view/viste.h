// The drawers of the views that the table of view/scena.cpp names, and what they share: the
// input plane (the programs' own picture), the hidden plane, where a network's two input-side
// units carry the four samples (y1 across, y2 up), the two planes side by side, and the learning
// curve, a trainer's error epoch by epoch.
#pragma once

#include <string>

#include "view/scena.h"

// The input plane: the scene of the gate (over the shade of the frame's units with --shade),
// then for a trainer's epoch every unit's line of that epoch in its colour and the epoch's number.
void disegna_vista_piano(BITMAP* b, const scena& s, int epoca);
parti_cambiate segna_vista_piano(BITMAP* b, const scena& s, punto p, int colore);

// The pixels of the hidden plane: y1 = (colonna - 150) / 500 across, y2 = (550 - riga) / 500 up.
inline constexpr mappa_del_piano MAPPA_NASCOSTA{{0, 1, 0, 1}, {150, 50, 500, 500}};

// The hidden plane: over a white ground, or with --shade over the whole frame tinted by pout's
// output at each pixel's (y1, y2), pout's line within the unit square, the axes, the four samples
// at their images in their targets' colours with their inputs beside them, and the labels.
void disegna_vista_nascosto(BITMAP* b, const scena& s, int epoca);
// A classified point (x1, x2) at its image in the hidden plane.
parti_cambiate segna_vista_nascosto(BITMAP* b, const scena& s, punto p, int colore);

// The hidden plane's mapping in a frame whose units are `unita`: `base`, or with --fit the same
// area over the plane fitted to the four samples' images.
mappa_del_piano mappa_nascosta(const scena& s, const percettrone* unita, mappa_del_piano base);

// The hidden plane's axes in that mapping: ticks at 0, 0.5 and 1, or at round values once fitted.
void disegna_assi_nascosti(BITMAP* b, const scena& s, const percettrone* unita, mappa_del_piano mappa);

// The input square and the hidden plane side by side (view/piani.cpp).
void disegna_vista_piani(BITMAP* b, const scena& s, int epoca);
parti_cambiate segna_vista_piani(BITMAP* b, const scena& s, punto p, int colore);

// What each unit computes, three panels over the input square (view/unita.cpp).
void disegna_vista_unita(BITMAP* b, const scena& s, int epoca);
parti_cambiate segna_vista_unita(BITMAP* b, const scena& s, punto p, int colore);

// The name of the function of two inputs whose truth table over (0,0), (0,1), (1,0), (1,1) reads
// as the binary digits of `tabella` (0 FALSO ... 15 VERO), untranslated.
const char* nome_funzione(int tabella);

// The learning curve up to the epoch, in the output unit's colour: epochs across the whole run,
// each epoch's error up on one scale for the run, the epoch marked with its value.
void disegna_vista_curva(BITMAP* b, const scena& s, int epoca);

// The legend, the "Epoca:" label with the epoch's number (none for a negative one) and the gate's
// name, where the input plane has them.
void disegna_etichette(BITMAP* b, const scena& s, int epoca);

// The image (y1, y2) of the inputs p through the two input-side units unita[0] and unita[1].
punto immagine_nascosta(const percettrone* unita, punto p);

// The four samples' inputs, as points of the plane.
void ingressi_dei_campioni(punto dove[4]);

// The part of the frame in white.
void riempi_di_bianco(BITMAP* b, rettangolo zona);

// The images of the four samples.
void immagini_dei_campioni(const percettrone* unita, punto dove[4]);

// What --explain adds (view/spiegazione.cpp), each part drawn only under --explain.

// The output of the scene's units for the inputs (x1, x2): one unit's, or the network's.
double uscita_delle_unita(const scena& s, const percettrone* unita, double x1, double x2);

// Whether the units predict sample i of the scene's gate wrong.
bool campione_sbagliato(const scena& s, const percettrone* unita, int i);

// The texts in the view's free room: the count of the samples the frame's units predict right
// ("giusti: 3 su 4"; a classifier's counts of its points 1 and 0 so far instead), each unit's
// weights with six decimals in its colour, and with --shade the legend of the tints. Drawn before
// the marks of the view, which it overlaps nowhere. Without the frame's units, `unita` nullptr,
// only the legend of the tints.
void disegna_spiegazione(BITMAP* b, const scena& s, const percettrone* unita, posti_spiegazione posti);

// A ring of radius 6 round every sample at its mapped point `dove` that the units predict wrong,
// in the rings' own colour: the last marks of a frame, over every other.
void disegna_anelli(BITMAP* b, mappa_del_piano mappa, const scena& s, const percettrone* unita,
                    const punto dove[4]);

// The input plane's ticks with their labels at every whole unit of both axes, and the axes'
// names x1 and x2.
void disegna_tacche_ingressi(BITMAP* b);

// The ground of a view under a part of its frame: white, or the view's shade there.
using fondo_della_vista = void (*)(BITMAP* b, const scena& s, const percettrone* unita, rettangolo zona);

// A classifier's counts of its points drawn afresh after a point, over the view's ground (the
// counts only grow, so the new texts cover the old ones): the part of the frame it changed
// (empty without --explain).
rettangolo aggiorna_conteggi(BITMAP* b, const scena& s, posti_spiegazione posti, fondo_della_vista fondo);

// A number with six decimals, as the trace prints it, in any locale.
std::string sei_decimali(double valore);
