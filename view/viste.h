// The two views of a run beside the input plane, and which of the three the frames show: the
// hidden plane, where a network's two input-side units carry the four samples (y1 across, y2 up),
// and the learning curve, a trainer's error epoch by epoch. The frame routines of vista.h draw
// the view in force, so the window, --step and every picture and film of a run show the same.
#pragma once

#include "core/allenamento.h"
#include "view/vista.h"

// The views: the input plane (the programs' own picture), the hidden plane, the learning curve.
enum class vista { piano, nascosto, curva };

// The view that every frame drawn from now on shows (the input plane until one is chosen).
void usa_vista(vista v);
vista vista_in_uso();

// The view after `v` for the V key of a trainer: the input plane, the hidden plane (a network's
// only: legend flag not 0), the learning curve, then the input plane again.
vista vista_seguente(vista v, int legenda);

// The register of the run that a trainer's frames draw from beyond its lines: the hidden plane,
// the curve, the shade and the start (nullptr: none).
void usa_registro(const registro_epoche* r);

// The register's record of the epoch labelled `epoca` (0 the start), or nullptr without one.
const epoca_registrata* epoca_del_registro(int epoca);

// The fixed network whose hidden plane a classifier draws.
void usa_rete(percettrone p_ext_1, percettrone p_ext_2, percettrone pout);

// The pixel of the hidden plane's point (y1, y2): its unit square spans columns 150 to 650 and
// rows 550 (y2 = 0) to 50 (y2 = 1), 500 pixels a unit, truncated after the offset is added.
pixel coordinate_nascoste(double y1, double y2);

// A trainer's frame of the epoch labelled `epoca` (0 the start) in the view in force; false in the
// input plane, which disegna_fotogramma draws itself. The curve takes the colour of the last
// history, the output unit's; `ombra` shades the hidden plane.
bool disegna_altra_vista(BITMAP* b, int tipo, int legenda, int epoca,
                         std::initializer_list<storia_colorata> storie, bool ombra = false);

// The pixels of the hidden plane: y1 = (colonna - 150) / 500 across, y2 = (550 - riga) / 500 up.
inline constexpr mappa_del_piano MAPPA_NASCOSTA{150, 550, 500.0};

// The hidden plane of the epoch labelled `epoca`: over a white ground, or with `ombra` over the
// whole frame tinted by pout's output at each pixel's (y1, y2), pout's line (where its weighted
// sum plus bias changes sign) within the unit square, the axes, the four samples at their images
// in their targets' colours with their inputs beside them, the legend, the epoch and the gate's
// name.
void disegna_piano_nascosto(BITMAP* b, int tipo, int epoca, bool ombra = false);

// The learning curve up to the epoch labelled `epoca`, in `colore`: epochs across the whole run,
// each epoch's error up on one scale for the run, the epoch marked with its value.
void disegna_curva(BITMAP* b, int tipo, int legenda, int epoca, int colore);

// A classifier's hidden plane before its first point: the same scene with the fixed network,
// shaded by its pout with `ombra`.
void disegna_nascosto_classificatore(BITMAP* b, int tipo, bool ombra = false);

// Marks a classified point (x1, x2) at its image in the hidden plane; its pixel.
pixel traccia_input_nascosto(BITMAP* b, punto p, int colore);
