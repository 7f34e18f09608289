// The process around the window: the start-up of the graphics library and the keyboard, the
// signals, the loss of the X server, the close button, the pause and the final key wait.
#pragma once

// Starts the graphics library and the keyboard and opens the 800x600 window, whose close button
// then ends the program (see termina_se_chiusa). Signals ignored at start stay ignored; the others
// end the program as by default, at any moment. When the library, the keyboard or the window
// cannot start, says why on standard error (naming `programma` where no display answers) and
// exits with status 1. The numbers printed and read stay the C locale's, whatever the library
// does to the locale.
void avvia_grafica(const char* programma);

// Names the function that tells the errno of the first write of the program's output that failed
// (0 while none did). Every end of the run from now on asks it (the key, a close, the end of
// main): when output was lost, a line on standard error says so and the status is 1. Called
// before avvia_grafica, if there is a window at all.
void controlla_stampe_alla_fine(int (*errore)());

// Pauses for the given milliseconds with nanosleep; zero or negative counts return at once.
void sleep_ms(int ms);

// Ends the program with status 0, what it printed written out, once the window's close button
// has been pressed; otherwise returns at once. The programs call it between their steps. When
// stdout stays blocked (a full pipe nobody reads), the program ends all the same within a tenth
// of a second, and what could not be written is dropped.
void termina_se_chiusa();

// Waits for one key press in the window (a key pressed earlier ends it at once), looking at the
// keyboard every 10 ms; the window's close button ends the program meanwhile.
void attendi_tasto();
