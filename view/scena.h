// The scene: all that a frame depends on besides its epoch, in one value, and the views as one
// table. A frame is drawn from the scene and the epoch alone, into the bitmap it is given; the
// view keeps no state of its own. The run makes its scene at its start (runner/esecuzione.cpp).
#pragma once

#include "core/allenamento.h"
#include "view/vista.h"

struct scena;

// The parts of a frame that a classified point may have changed: one per place it is drawn.
struct parti_cambiate {
    int numero;
    rettangolo parte[3];
};

// One view: its --view name, the programs that have it, how it draws a frame and marks a point,
// and its words (untranslated: the catalogue's keys). Adding a view is one entry of VISTE and one
// drawer.
struct voce_vista {
    const char* nome;
    bool solo_reti;        // only the programs of a network have it
    bool solo_allenatori;  // only the trainers have it: it shows a run's epochs
    // The frame of the epoch (0 the start), or with no epoch (negative: a classifier's frame, or
    // a trainer's before its replay).
    void (*disegna)(BITMAP* b, const scena& s, int epoca);
    // Adds one classified point to a classifier's frame (nullptr in a trainer's view).
    parti_cambiate (*segna_punto)(BITMAP* b, const scena& s, punto p, int colore);
    const char* titolo;  // the view's name in --step's title (nullptr: the input plane, unnamed)
    const char* aiuto;   // what it shows, in --help ("plane, il piano degli ingressi")
    // The title once --fit fits its hidden plane to the samples' images (nullptr: a view that
    // --fit leaves as it is).
    const char* titolo_adattato = nullptr;
};

// The views, in the order of the V key's cycle, of --help and of the messages; the first is the
// input plane, the programs' own picture.
extern const voce_vista VISTE[];
extern const int NUMERO_VISTE;

// What a frame depends on besides its epoch.
struct scena {
    bool rete = false;        // three units (p_ext_1 and p_ext_2 feed pout), not one
    bool allenatore = false;  // a trainer, whose frames are epochs of its run
    int tipo = 0;             // the gate of the scene
    const voce_vista* vista = VISTE;
    bool ombra = false;  // --shade
    // Where the weights come from: a trainer's register of its run (slot 0 the start, slot e the
    // end of epoch e) with each unit's line history and colour, or a classifier's fixed units.
    const registro_epoche* registro = nullptr;
    storia_colorata linee[3] = {};
    bool con_unita = false;
    percettrone unita[3] = {};
    // --explain: each frame says what it shows (rings round the samples predicted wrong, the count
    // of those right, the weights, the axes' names and ticks, the tints' legend); a classifier's
    // frames count the points classified 1 and 0 so far instead.
    // A trainer's count of the samples right in each epoch, as its trace says (slot e for the
    // epoch the replay labels e, slot 0 unused): the learning curve's second series.
    const std::vector<int>* giusti = nullptr;
    // --fit (Z under --step): the hidden plane fitted to the four samples' images of the frame.
    bool adatta = false;
    bool spiega = false;
    int punti_uno = 0;
    int punti_zero = 0;
    // The window's words, in the user's language.
    parole lingua;
};

// The number of units of the scene's run: 1 or 3.
int numero_unita(const scena& s);

// The units' weights that the frame of `epoca` shows: the register's of that epoch for a trainer,
// the fixed ones for a classifier; nullptr where there are none (no epoch, or not yet known).
const percettrone* unita_del_fotogramma(const scena& s, int epoca);

// Whether a program of a network (`rete`) or of one unit, a trainer or a classifier, has the view.
bool vista_del_programma(const voce_vista& v, bool rete, bool allenatore);

// The view the V key moves to: the next one of the table that the scene's program has, round to
// the first after the last.
const voce_vista* vista_seguente(const scena& s);

// Whether the scene's view draws the hidden plane fitted to the samples' images now.
bool vista_adattata(const scena& s);

// The frame of the epoch in the scene's view; negative: no epoch (see voce_vista::disegna).
void disegna_fotogramma(BITMAP* b, const scena& s, int epoca);

// Adds one classified point to a classifier's frame in the colour of its prediction, over the
// points before it (with --explain, the counts of the scene's points too); the parts of the frame
// it may have changed, clipped to the frame.
parti_cambiate aggiungi_punto(BITMAP* b, const scena& s, punto p, int colore);
