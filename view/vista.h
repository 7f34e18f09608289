// The plane in the window: its colours, the mapping to pixels, the scene of a gate and its marks.
// Drawing only: the window itself is opened by the process module.
#pragma once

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

// The colours of the plane, as the window's colour depth shows them: red marks the first unit,
// prediction 0 and output 0; green the second unit, prediction 1 and output 1; blue the output
// unit; black the axes and the gate's name; white the background.
int colore_rosso();
int colore_verde();
int colore_blu();
int colore_nero();
int colore_bianco();

// Clears the screen to white and draws the whole scene: axes, the gate's points and name, legend.
void cls(int tipo, int legenda);

// The two black axes through the centre and the "0" label beside the origin.
void disegna_assi();

// The "Epoca:" label, then, for a valid gate code, its four truth-table discs and its name.
void disegna_punti(int tipo);

// The one-unit legend for flag 0, the three-unit legend for any other flag.
void disegna_legenda(int legenda);

// The epoch number in red beside the "Epoca:" label.
void stampa_epoca(int epoca);

// The line y = m*x + q over the plane's x from -3 to 3; a line with no defined rows is skipped.
void traccia_retta(double m, double q, int colore);

// A classified point: a filled disc of radius 1.
void traccia_inputs(punto p, int colore);

// The pixel of the plane point (x, y): 100 pixels a unit, origin at the centre of the screen.
pixel coordinate(double x, double y);
