// An independent model of the two classifiers: the points a seed gives, their console lines,
// and the window they must leave behind. Nothing here calls the project's library.
#pragma once

#include <string>
#include <vector>

#include "logica.h"
#include "supporto.h"

namespace modello {

// What the options add to a frame. `spiega` (--explain): the texts in the view's free room, the
// count of the samples that the frame's weights `unita` predict right (a classifier's counts
// `uno` and `zero` of its points instead), each unit's weights "W1: ..." with six decimals in its
// colour, the tints' legend with the shade; in the input plane its ticks at every whole unit and
// the names x1, x2; magenta rings of radius 6 round the samples predicted wrong, drawn last.
// `inglese`: the window's words in English.
// `adatta` (--fit): the hidden plane's square (and that of the two planes' right half) over the
// box of the four samples' images with a tenth of its size as margin, ticks at round values.
struct aggiunte {
    bool spiega = false;
    bool adatta = false;
    bool inglese = false;
    std::vector<pesi> unita;
    bool allenatore = true;
    int uno = 0;
    int zero = 0;
};

// The input a residue of rand() % 101 gives: r * 0.01, or (r * 0.01 + r * 0.01) - 1.0.
double ingresso_positivo(int r);
double ingresso_simmetrico(int r);

// One classified point: its two residues, its inputs and the prediction.
struct punto_classificato {
    int r1;
    int r2;
    double x1;
    double x2;
    int previsione;
};

// What one of the two programs computes, seen from outside.
struct classificatore {
    std::string nome;
    bool simmetrico;          // inputs over [-1, 1] instead of [0, 1]
    std::vector<pesi> unita;  // one unit, or p_ext_1, p_ext_2, pout
    // The scene: gate name, the four truth-table discs (1 = green) and the legend flag.
    std::string porta;
    int tabella[4];
    int legenda;
};

const classificatore& unit_classifier();
const classificatore& net_classifier();

// The classifier's output for the inputs (x1, x2).
double uscita(const classificatore& c, double x1, double x2);

// The input of a residue for this classifier.
double ingresso(const classificatore& c, int r);

// The 10000 points that srand(seme) gives, in the order they are drawn.
std::vector<punto_classificato> punti(const classificatore& c, unsigned seme);

// The console line of one point.
std::string riga(const punto_classificato& p);

// The pixel of a plane point in the 800x600 window: truncated 100*x + 400 and 300 - 100*y.
int colonna_di(double x);
int riga_di(double y);

// The shade's tint of an output (--shade): red for prediction 0, from ff7d7d below 0.2, ffb6b6 from
// 0.2 and ffdbb6 from 0.4; green for prediction 1, ebffb6 from 0.5, b6ffb6 from 0.6 and 7dff7d from
// 0.8. An output that is not a number is on the side of prediction 0, in its palest tint.
supporto::rgb tinta(double uscita);

// The output of one unit, or of a network whose first two units feed the third, at (x1, x2).
double uscita_unita(const std::vector<pesi>& unita, double x1, double x2);

// The whole 800x600 window after the run: the gate's scene (over the shade of the classifier's
// own output with `ombra`), then every point's disc of radius 1 in its order. Drawn with
// Allegro's own primitives on a memory bitmap.
supporto::Immagine fotogramma(const classificatore& c, const std::vector<punto_classificato>& punti,
                              bool ombra = false, const aggiunte& a = {});

// The picture at a zoom (--zoom), larghezza x altezza pixels: the pixel at column c and row r is
// the picture's pixel under its centre, the one at column floor((c + 1/2) * w / larghezza) and
// row floor((r + 1/2) * h / altezza) of the w x h picture.
supporto::Immagine ingrandita(const supporto::Immagine& im, int larghezza, int altezza);

// The scene alone, as every frame starts: white ground, black axes and "0", the red "Epoca:" with
// no number, for a gate code from 0 to 5 its four truth-table discs and its name, and the legend
// of one unit (flag 0) or three (any other flag).
supporto::Immagine scena(int porta, int legenda);

// A trainer's decision line as its replay draws it: the two ends in pixels (rows may lie far
// outside the window) and its colour.
struct tratto {
    int c0, r0, c1, r1;
    supporto::rgb colore;
};

// A trainer's replay frame: the scene of the gate with its name, truth table and legend flag (over
// the shade of `ombra`'s output when it holds units), each line with Allegro's own line in the
// given order, then the epoch number in red at (750, 20).
supporto::Immagine fotogramma_riproduzione(const std::string& porta, const int tabella[4], int legenda,
                                           const std::vector<tratto>& tratti, int epoca,
                                           const std::vector<pesi>& ombra = {}, const aggiunte& a = {});

// The hidden plane of a network, y1 (p_ext_1's output) across and y2 (p_ext_2's) up, its unit
// square 500 pixels a side from column 150, row 550 (y2 = 0) up to row 50: white ground; pout's
// line, every pixel of the square whose four corners do not give bias + (w1*y1 + w2*y2) one
// sign; the black axes with ticks and labels at 0, 0.5 and 1, "y1" in red, "y2" in green; the
// four samples' discs of radius 3 at their images in their targets' colours, then "0,0" ... in
// black beside each; the three-unit legend, "Epoca:" with the number (none when negative) and
// the gate's name. `rete` is p_ext_1, p_ext_2, pout. With `ombra` the ground is not white but
// every pixel of the frame in the tint of pout's output at its (y1, y2) = ((c - 150) / 500,
// (550 - r) / 500).
supporto::Immagine piano_nascosto(int porta, const std::vector<pesi>& rete, int epoca, bool ombra = false,
                                  const aggiunte& a = {});

// net_classifier's hidden plane after its run: the plane of its network and gate with no
// number (shaded by its pout with `ombra`), then each point's disc of radius 1 at its image
// (y1, y2), in order.
supporto::Immagine piano_nascosto_classificatore(const classificatore& c,
                                                 const std::vector<punto_classificato>& punti,
                                                 bool ombra = false, const aggiunte& a = {});

// The two planes side by side (--view planes). Left, the inputs' square x1, x2 from -0.25 to
// 1.25 at 200 pixels a unit (x1 = 0 on column 100, x2 = 0 on row 400; the square covers columns
// 50 to 349 and rows 150 to 449); right, the hidden plane's unit square at 300 pixels a unit
// (origin on column 450, row 450; columns 450 to 749, rows 150 to 449). Drawn over a white
// ground, or with `ombra` over the left half (columns 0 to 399) in the tint of the whole
// network's output at each pixel's inputs and the right half in that of pout's output at its
// (y1, y2): the grid x1 = 0, 0.25 ... 1 and x2 likewise in grey b6b6b6, straight on the left and
// on the right each line's 101 points (t = k / 100) carried through p_ext_1 and p_ext_2 and
// joined by lines; the axes of both with ticks at 0, 0.5 and 1 ("x1", "x2" black, "y1" red, "y2"
// green); p_ext_1's and p_ext_2's lines on the left between x1 = -0.25 and 1.25 (rows 400 less
// the truncated 200 * height), within the square; pout's line on the right as the hidden plane
// draws it; the samples on the left at their inputs and on the right at their images, each with
// its inputs beside it; the three-unit legend, "Epoca:" with the number (none when negative) and
// the gate's name. `rete` is p_ext_1, p_ext_2, pout.
supporto::Immagine piani(int porta, const std::vector<pesi>& rete, int epoca, bool ombra = false,
                         const aggiunte& a = {});

// net_classifier's two planes after its run: those of its network and gate with no number, then
// each point's disc of radius 1 on the left at its inputs and on the right at its image, each
// within its square.
supporto::Immagine piani_classificatore(const classificatore& c, const std::vector<punto_classificato>& punti,
                                        bool ombra = false, const aggiunte& a = {});

// What each unit computes (--view units): three panels of 240 x 240 pixels over x1, x2 from -0.25
// to 1.25 (160 pixels a unit), panel k on columns 20 + 260k to 259 + 260k and rows 160 to 399,
// each framed in black, for p_ext_1, p_ext_2 and the whole network: every pixel in the tint of
// its unit's output at (x1, x2) = ((c - 60 - 260k) / 160, (360 - r) / 160); in its unit's colour
// every pixel whose prediction differs from that of the pixel right of it or below it in the
// panel; the four samples' discs in the colours of the unit's predictions for them; under the
// panel, the unit's name in its colour centred on row 412, then the four predictions as digits
// and the name of the function they make (FALSO, AND, ... VERO) centred on row 424; the labels
// of the other views. With no weights (`rete` empty) the frames and the labels alone. With
// `inglese`, the functions' names in English. With `spiega` (--explain), a magenta ring of radius
// 6 round each sample in the network's panel that the network predicts wrong.
supporto::Immagine unita_vista(int porta, const std::vector<pesi>& rete, int epoca, bool inglese = false,
                               bool spiega = false);

// net_classifier's three panels after its run, each point a disc of radius 1 in each panel, in
// the colour of that panel's unit's prediction for it, within the panel.
supporto::Immagine unita_classificatore(const classificatore& c,
                                        const std::vector<punto_classificato>& punti);

// The names of the 16 functions of two inputs by their truth table's digits over (0,0), (0,1),
// (1,0), (1,1) read in binary, as the window writes them with no catalogue, or in English (FALSE
// and TRUE; the others are the same in both).
const char* nome_funzione(int tabella, bool inglese = false);

// A trainer's learning curve at the epoch labelled `epoca`: `errori` and `giusti` hold slot 0
// (the start, unused) and each epoch's error and count of samples predicted right. Epochs across
// from column 100 (0) to 740 (the run's last); the error up from row 520 to 80 over the run's
// smallest to largest error with a tenth of the span as margin (at least 0.01), its axis with
// ticks at round values; the count on a scale of its own on the right, 0 on row 520 to 4 on row
// 80, in dark green (00aa00), as steps; the polyline of epochs 1 to `epoca` in `colore` over
// them, a disc on the epoch in each series with "E = " and "giusti nell'epoca: k su 4" written,
// the legend, "Epoca:" and the number, the gate's name.
supporto::Immagine curva(int porta, int legenda, const std::vector<double>& errori,
                         const std::vector<int>& giusti, int epoca, supporto::rgb colore,
                         const aggiunte& a = {});

// The pixels that a filled circle of the radius covers, as offsets from its centre (Allegro's
// own circlefill on a memory bitmap).
std::vector<std::pair<int, int>> impronta(int raggio);

}  // namespace modello
