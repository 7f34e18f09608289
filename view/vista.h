// The plane: its colours, the mapping to pixels, the scene of a gate and its marks, and the
// frames made of them. Every routine draws into the bitmap it is given, a frame in memory as a
// rule (the window shows a frame whole, and pictures and films are written from the same
// frames); the window itself is opened by the process module.
#pragma once

#include <initializer_list>

#include "core/allenamento.h"

// Allegro's bitmap, named here without the library's header and its macros.
struct BITMAP;

// A point of the plane: x grows to the right, y upward.
struct punto {
    double x;
    double y;
};

// A screen position: column first, then row.
struct pixel {
    int colonna;
    int riga;
};

// A part of a frame: its top-left pixel and its size.
struct rettangolo {
    int colonna;
    int riga;
    int larghezza;
    int altezza;
};

// Every frame has the window's size.
inline constexpr int LARGHEZZA_FOTOGRAMMA = 800;
inline constexpr int ALTEZZA_FOTOGRAMMA = 600;

// The colours of the plane, as the window's colour depth shows them: red marks the first unit,
// prediction 0 and output 0; green the second unit, prediction 1 and output 1; blue the output
// unit; black the axes and the gate's name; white the background.
int colore_rosso();
int colore_verde();
int colore_blu();
int colore_nero();
int colore_bianco();

// A text in the library's built-in font, its top-left corner at (colonna, riga), with a
// transparent background, so the frame shows between the glyphs.
void scrivi_testo(BITMAP* b, const char* testo, int colonna, int riga, int colore);

// Clears the bitmap to white and draws the whole scene: axes, the gate's points and name, legend.
void cls(BITMAP* b, int tipo, int legenda);

// The units whose output shades the plane: one unit fed the plane's point (numero 1), or two
// input-side units whose outputs feed a third (numero 3: p[0] and p[1] feed p[2]).
struct rete_del_piano {
    int numero;
    percettrone p[3];
};

// The number of tints of the shade and the output where each one ends: tint i covers the
// outputs from soglia_tinta(i - 1) (0 for the first) up to, not including, soglia_tinta(i); the
// last one reaches 1. Red tints below 0.5 (prediction 0), green ones from 0.5 (prediction 1),
// paler near 0.5. An output that is not a number takes the palest red, as its prediction is 0.
inline constexpr int NUMERO_TINTE = 6;
double soglia_tinta(int i);

// The tint of the shade for an output, as a colour of the frame.
int colore_tinta(double uscita);

// How a frame's pixels stand for the points of a plane: the pixel (colonna, riga) stands for
// x = (colonna - colonna_zero) / pixel_per_unita and y = (riga_zero - riga) / pixel_per_unita.
struct mappa_del_piano {
    int colonna_zero;
    int riga_zero;
    double pixel_per_unita;
};

// The plane of the inputs: 100 pixels a unit, the origin at the centre of the frame.
inline constexpr mappa_del_piano MAPPA_INGRESSI{LARGHEZZA_FOTOGRAMMA / 2, ALTEZZA_FOTOGRAMMA / 2, 100.0};

// The shade: every pixel of the bitmap in the tint of the output at its point of the plane that
// `mappa` lays over the frame, exactly the output the units compute there. The output is worked
// out only where a tint may change within a row.
void ombreggia(BITMAP* b, const rete_del_piano& rete, mappa_del_piano mappa = MAPPA_INGRESSI);

// The scene over the shade of `rete` instead of the white ground (nullptr: cls).
void scena_ombreggiata(BITMAP* b, int tipo, int legenda, const rete_del_piano* rete);

// The two black axes through the centre and the "0" label beside the origin.
void disegna_assi(BITMAP* b);

// The "Epoca:" label, then, for a valid gate code, its four truth-table discs and its name.
void disegna_punti(BITMAP* b, int tipo);

// The one-unit legend for flag 0, the three-unit legend for any other flag.
void disegna_legenda(BITMAP* b, int legenda);

// The epoch number in red beside the "Epoca:" label.
void stampa_epoca(BITMAP* b, int epoca);

// The line y = m*x + q over the plane's x from -3 to 3; a line with no defined rows is skipped.
void traccia_retta(BITMAP* b, double m, double q, int colore);

// A classified point: a filled disc of radius 1.
void traccia_inputs(BITMAP* b, punto p, int colore);

// The pixel of the plane point (x, y): 100 pixels a unit, origin at the centre of the frame.
pixel coordinate(double x, double y);

// A new frame in memory, of the window's size and colour depth (8 bits, the library's default
// palette), not yet drawn; nullptr when memory is short. The library must be started, with a
// window or without one.
BITMAP* crea_fotogramma();

// Frees a frame made by crea_fotogramma (nullptr is ignored).
void distruggi_fotogramma(BITMAP* b);

// One unit of a trainer's replay: its line history and the colour in which the replay draws it.
// Its weights epoch by epoch, for the shade and the start, are the run's register's (viste.h), in
// the order of the replay's units.
struct storia_colorata {
    const storia* linee;
    int colore;
};

// How a trainer's replay is drawn beyond its lines: the epoch of its first frame, 1 (the line
// after the first epoch) or 0 (the starting weights, before any correction), and whether each
// frame is shaded by the output of its epoch's weights. The frame k shows epoch k + prima_epoca.
struct aspetto_ripresa {
    int prima_epoca = 1;
    bool ombra = false;
};

// A trainer's replay frame of epoch e = k + a.prima_epoca: a fresh scene (over the shade of that
// epoch's weights, with a.ombra), every unit's line of that epoch in its colour and the label e.
// Epoch 0 is each unit's start, epoch e > 0 slot e - 1 of its histories. With one unit the shade
// is its output, with three the network's (the first two feed the third). The window's replay,
// --step and the picture and film files draw this.
void disegna_fotogramma(BITMAP* b, int tipo, int legenda, int k,
                        std::initializer_list<storia_colorata> storie, aspetto_ripresa a = {});

// A classifier's frame before its first point: the scene of its gate, over the shade of `rete`
// when one is given.
void disegna_piano(BITMAP* b, int tipo, int legenda, const rete_del_piano* rete = nullptr);

// Adds one classified point to a classifier's frame in the colour of its prediction, over the
// points before it; returns the part of the frame it may have changed, clipped to the frame.
rettangolo aggiungi_punto(BITMAP* b, punto p, int colore);
