// The plane in the window: start-up, mapping to pixels, the scene of a gate and its marks.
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

// Starts the graphics library and the keyboard and opens the 800x600 window, whose close button
// then ends the program (see termina_se_chiusa). Signals ignored at start stay ignored.
// When any of them cannot start, says why on standard error and exits with status 1.
void avvia_grafica();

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

// Pauses for the given milliseconds with nanosleep; zero or negative counts return at once.
void sleep_ms(int ms);

// Ends the program with status 0, what it printed written out, once the window's close button
// has been pressed; otherwise returns at once. The programs call it between their steps.
void termina_se_chiusa();

// Waits for one key press in the window (a key pressed earlier ends it at once), looking at the
// keyboard every 10 ms; the window's close button ends the program meanwhile.
void attendi_tasto();
