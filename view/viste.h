// The drawers of the views that the table of view/scena.cpp names, and what they share: the
// input plane (the programs' own picture), the hidden plane, where a network's two input-side
// units carry the four samples (y1 across, y2 up), the two planes side by side, and the learning
// curve, a trainer's error epoch by epoch.
#pragma once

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
// The hidden plane's marks over the mapped unit square: pout's line (unita[2]) where its output
// changes side, the axes, and the four samples at their images through unita[0] and unita[1] in
// their targets' colours with their inputs beside them; the axes alone without units.
void disegna_marche_nascoste(BITMAP* b, mappa_del_piano mappa, int tipo, const percettrone* unita);

// A classified point (x1, x2) at its image in the hidden plane.
parti_cambiate segna_vista_nascosto(BITMAP* b, const scena& s, punto p, int colore);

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

// The images of the four samples.
void immagini_dei_campioni(const percettrone* unita, punto dove[4]);
