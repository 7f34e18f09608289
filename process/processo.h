// The process around the window: the start-up of the graphics library and the keyboard, the
// signals, the loss of the X server, the close button, the pause and the final key wait.
#pragma once

// Allegro's bitmap, named here without the library's header and its macros.
struct BITMAP;

// Starts the graphics library and the keyboard and opens the 800x600 window, whose close button
// then ends the program (see termina_se_chiusa). Signals ignored at start stay ignored; the others
// end the program as by default, at any moment, and no ending leaves the window's shared memory
// behind (memoria_condivisa.h), which is used only where the X server can read it. When the
// library, the keyboard or the window cannot start, says why on standard error (naming
// `programma` where no display answers) and exits with status 1. The numbers printed and read
// stay the C locale's, whatever the library does to the locale.
// At a `zoom` other than 1 the window is that many times larger and shows every frame scaled
// (ingrandimento.h); ZOOM_ADATTO asks for the largest zoom at which it fits the screen's work
// area. Returns the zoom the window has.
double avvia_grafica(const char* programma, double zoom = 1);

// Starts the graphics library with no graphics driver at all, for frames drawn in memory with no
// display (a picture or a film of a run without a window): the default palette of the window's
// colour depth, no window, no keyboard; signals stay as they were. When the library cannot start,
// says why on standard error and exits with status 1.
void avvia_senza_grafica();

// Closes the window and shuts the graphics library down as the end of a run does, its watching
// thread stopped first, for a caller that goes on after it; a run's own end needs no call.
void chiudi_grafica();

// Shows a whole frame (a bitmap of 800x600, the window's size at zoom 1) in the window at once:
// the X server never gets a frame half copied. A zoomed window shows it scaled.
void mostra_fotogramma(BITMAP* fotogramma);

// Shows one part of the frame, the rest of the window left as it is: a frame that changed there
// alone.
void mostra_parte(BITMAP* fotogramma, int colonna, int riga, int larghezza, int altezza);

// Names the function that tells the errno of the first write of the program's output that failed
// (0 while none did). Every end of the run from now on asks it (the key, a close, the end of
// main): when output was lost, a line on standard error says so and the status is 1. Called
// before avvia_grafica, if there is a window at all.
void controlla_stampe_alla_fine(int (*errore)());

// Sets, in place 0 or 1, the line that says a file the run owes was not written (nullptr clears
// it). Any end of the run with a line still set (a close, the end of main, but no signal) writes
// it on standard error and ends with status 1, as lost output does.
void segna_file_mancante(int posto, const char* riga);

// Pauses for the given milliseconds with nanosleep; zero or negative counts return at once.
void sleep_ms(int ms);

// Ends the program with status 0, what it printed written out, once the window's close button
// has been pressed; otherwise returns at once. The programs call it between their steps. When
// stdout stays blocked (a full pipe nobody reads), the program ends all the same within a tenth
// of a second, and what could not be written is dropped. A window destroyed by another client, a
// lost X server or a failed X request, seen on any thread, ends the program here the same way,
// with its line on standard error and status 1.
void termina_se_chiusa();

// Waits for one key press in the window (a key pressed earlier ends it at once), looking at the
// keyboard every 10 ms; the window's close button ends the program meanwhile.
void attendi_tasto();
