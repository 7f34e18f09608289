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

// Clears the bitmap to white and draws the whole scene: axes, the gate's points and name, legend.
void cls(BITMAP* b, int tipo, int legenda);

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

// A line history and the colour in which the replay draws it.
struct storia_colorata {
    const storia* linee;
    int colore;
};

// A trainer's replay frame of epoch k + 1: a fresh scene, slot k of every history in its colour
// and the label k + 1. The window's replay, --step and the picture and film files draw this.
void disegna_fotogramma(BITMAP* b, int tipo, int legenda, int k,
                        std::initializer_list<storia_colorata> storie);

// A classifier's frame before its first point: the scene of its gate.
void disegna_piano(BITMAP* b, int tipo, int legenda);

// Adds one classified point to a classifier's frame in the colour of its prediction, over the
// points before it; returns the part of the frame it may have changed, clipped to the frame.
rettangolo aggiungi_punto(BITMAP* b, punto p, int colore);
