// The process around the window: the start-up of the graphics library and the keyboard, the
// signals, the loss of the X server, the close button, the pause and the final key wait.
#pragma once

// Starts the graphics library and the keyboard and opens the 800x600 window, whose close button
// then ends the program (see termina_se_chiusa). Signals ignored at start stay ignored.
// When any of them cannot start, says why on standard error and exits with status 1.
void avvia_grafica();

// Pauses for the given milliseconds with nanosleep; zero or negative counts return at once.
void sleep_ms(int ms);

// Ends the program with status 0, what it printed written out, once the window's close button
// has been pressed; otherwise returns at once. The programs call it between their steps.
void termina_se_chiusa();

// Waits for one key press in the window (a key pressed earlier ends it at once), looking at the
// keyboard every 10 ms; the window's close button ends the program meanwhile.
void attendi_tasto();
