// The plane: its colours, the mapping from a plane to pixels, the scene of a gate and the marks
// every view draws through a mapping. Every routine draws into the bitmap it is given, a frame
// in memory as a rule (the window shows a frame whole, and pictures and films are written from
// the same frames); the frames themselves are drawn from the run's scene (scena.h), and the
// window is opened by the process module.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/allenamento.h"
#include "core/fotogramma.h"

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

// Where a view writes what --explain adds, in room its other marks leave free: the count of the
// samples predicted right (a classifier's counts of its points, two lines), each unit's weights
// (three lines, the next unit's `passo_colonna` across and `passo_riga` down), the shade's
// legend.
struct posti_spiegazione {
    pixel conteggio;
    pixel unita;
    int passo_colonna;
    int passo_riga;
    pixel tinte;
};

// A part of a frame: its top-left pixel and its size.
struct rettangolo {
    int colonna;
    int riga;
    int larghezza;
    int altezza;
};

// The colours of the plane, as the window's colour depth shows them: red marks the first unit,
// prediction 0 and output 0; green the second unit, prediction 1 and output 1; blue the output
// unit; black the axes and the gate's name; white the background.
int colore_rosso();
int colore_verde();
int colore_blu();
int colore_nero();
int colore_bianco();
// The grey of the grids, paler than the lines and dots drawn over it.
int colore_grigio();
// Magenta, the rings round the samples a frame's weights predict wrong (--explain), and no other
// mark: they stand out from the lines, dots and tints whatever lies under them.
int colore_anello();

// The window's words in the user's language: `traduci` gives a word's translation and `componi`
// a translated text with its pieces in place of its "%s" (the runner gives the messages' own);
// without them, nullptr, the words are the programs' own, Italian.
struct parole {
    const char* (*traduci)(const char* testo) = nullptr;
    std::string (*componi)(std::string_view modello, std::initializer_list<std::string_view> parti) = nullptr;
};

// A word of the window in the language of `p`.
const char* parola(parole p, const char* testo);

// A text of the window with its pieces, in the language of `p`.
std::string frase(parole p, const char* modello, std::initializer_list<std::string_view> parti);

// A text in the library's built-in font, its top-left corner at (colonna, riga), with a
// transparent background, so the frame shows between the glyphs.
void scrivi_testo(BITMAP* b, const char* testo, int colonna, int riga, int colore);

// The column of the left end of a text centred on `colonna` (the font is 8 pixels a character).
int colonna_centrata(const char* testo, int colonna);

// Clears the bitmap to white and draws the whole scene: axes, the gate's points and name, legend.
void cls(BITMAP* b, int tipo, int legenda, parole p = {});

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

// A rectangle of a plane: x from x_min to x_max across, y from y_min to y_max up.
struct rettangolo_del_piano {
    double x_min;
    double x_max;
    double y_min;
    double y_max;
};

// How a rectangle of a plane lies over a rectangle of a frame, its area: x_min on the area's left
// edge and x_max on its right one, y_max on its top edge and y_min on its bottom one (the edges
// of the pixels: x_max and y_min fall on the first pixel past the area); the plane beyond the
// rectangle follows the same rule. Every mark of a view goes through one. The mappings in use
// put the plane's origin on a whole pixel, so their arithmetic is exact.
struct mappa_del_piano {
    rettangolo_del_piano piano;
    rettangolo area;
};

// The pixel of a point: column trunc(s*x + c0), row trunc(r0 - s*y), with s the pixels a unit
// and (c0, r0) the origin's pixel: the origin is added before truncating.
pixel pixel_di(mappa_del_piano m, punto p);

// The point that the pixel (colonna, riga) stands for: x = (colonna - c0) / s, y = (r0 - riga) / s.
punto punto_di(mappa_del_piano m, int colonna, int riga);

// The plane of the inputs: the whole frame, 100 pixels a unit, the origin at its centre.
inline constexpr mappa_del_piano MAPPA_INGRESSI{{-4, 4, -3, 3},
                                                {0, 0, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA}};

// The shade: every pixel of the bitmap in the tint of the output at its point of the plane that
// `mappa` lays over the frame, exactly the output the units compute there. The output is worked
// out only where a tint may change within a row.
void ombreggia(BITMAP* b, const rete_del_piano& rete, mappa_del_piano mappa = MAPPA_INGRESSI);

// The same over the pixels of `zona` alone (within the bitmap), the rest left as it is.
void ombreggia_zona(BITMAP* b, const rete_del_piano& rete, mappa_del_piano mappa, rettangolo zona);

// The two black axes through the centre and the "0" label beside the origin.
void disegna_assi(BITMAP* b);

// The "Epoca:" label, then, for a valid gate code, its four truth-table discs and its name.
void disegna_punti(BITMAP* b, int tipo, parole p = {});

// The one-unit legend for flag 0, the three-unit legend for any other flag.
void disegna_legenda(BITMAP* b, int legenda, parole p = {});

// The epoch number in red beside the "Epoca:" label.
void stampa_epoca(BITMAP* b, int epoca);

// The line y = m*x + q over the plane's x from -3 to 3; a line with no defined rows is skipped.
void traccia_retta(BITMAP* b, double m, double q, int colore);

// The line y = m*x + q of the mapped plane, as Allegro's line draws it between its ends at x_da
// and x_a, within the mapping's area alone: each end on the column of its x and on the row of the
// origin less the truncated scaled height. A line with no defined rows is skipped; ends far
// beyond the area cost no more than one within it.
void traccia_retta_nella(BITMAP* b, mappa_del_piano mappa, double m, double q, double x_da, double x_a,
                         int colore);

// The decision line of unit p in the mapped plane as the pixels where its output changes side:
// every pixel of the area at whose four corners bias + (w1*x + w2*y), added as the unit adds it,
// is >= 0 at some and < 0 at others. A line that misses the area, or a NaN weight, leaves nothing.
void traccia_confine(BITMAP* b, mappa_del_piano mappa, percettrone p, int colore);

// The polyline through the mapped points in order, each segment as Allegro's line draws it.
void traccia_spezzata(BITMAP* b, mappa_del_piano mappa, const punto* punti, int quanti, int colore);

// Axes with ticks in the mapped plane: the x axis along y = 0 from the area's left edge to 20
// pixels past x_max, the y axis along x = 0 from its bottom edge to 20 pixels past y_max, ticks
// and labels at 0, 0.5 and 1 on both, and their names at their ends in the given colours.
void disegna_assi_graduati(BITMAP* b, mappa_del_piano mappa, const char* nome_x, int colore_x,
                           const char* nome_y, int colore_y);

// A tick of an axis: its value and its label.
struct tacca {
    double valore;
    std::string testo;
};

// Ticks at the multiples from `da` to `a` of the smallest round step (1, 2 or 5 times a power of
// ten, from 0.001) that leaves at most five steps between them, each labelled with the step's
// decimals.
std::vector<tacca> tacche_tonde(double da, double a);

// The same axes with ticks labelled at round values of the mapped plane instead (a step of 1, 2 or
// 5 times a power of ten that leaves at most five steps across each axis, each label with the
// step's decimals): the x axis along the area's bottom edge, the y axis along its left edge.
void disegna_assi_adattati(BITMAP* b, mappa_del_piano mappa, const char* nome_x, int colore_x,
                           const char* nome_y, int colore_y);

// The rectangle of the plane fitted to `quanti` points: their bounding box with a tenth of its
// width and of its height as margin on every side, then each side at least 0.01 wide (about its
// middle, (min + max) / 2, less and plus 0.005); `altrimenti` where a point is not finite.
rettangolo_del_piano piano_adattato(const punto* punti, int quanti, rettangolo_del_piano altrimenti);

// The four samples of a valid gate at the mapped points `dove` (in the samples' order: (0,0), (0,1),
// (1,0), (1,1)), discs of
// the truth table's size in their targets' colours, then each one's inputs beside it ("0,1"): 6
// pixels right of its centre and 12 above, or else the first of the other diagonal placements
// (left and above, right and below, left and below) where it overlaps no dot and no label placed
// before it; the first where every one overlaps.
void disegna_campioni(BITMAP* b, mappa_del_piano mappa, int tipo, const punto dove[4]);

// A classified point at its mapped point, a disc of radius 1 within the mapping's area alone;
// the part of the frame it may have changed (empty when it falls outside the area).
rettangolo segna_nella(BITMAP* b, mappa_del_piano mappa, punto p, int colore);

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
// Its weights epoch by epoch, for the shade and the start, are the run's register's, in the order
// of the replay's units.
struct storia_colorata {
    const storia* linee;
    int colore;
};
