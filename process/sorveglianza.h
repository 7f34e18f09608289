// How the program ends once its window is open: the close button, a window destroyed by another
// client, the X server lost. Internal to the process layer; the end itself is fine.h's.
#pragma once

// Before the library opens its X connection and makes the window: from then on every error of an
// X connection (a window destroyed while it is being made, a lost server, a refused request) ends
// the program with a line of its own instead of Xlib's raw text and exit(), which at that moment
// may deadlock against the library's thread.
void prendi_errori_x();

// Before the window shows: its close button is taken from the first moment. Asks the X server for
// the numbers of the extensions the program uses, to name a failed request.
void prepara_sorveglianza();

// Once the window exists, before it is shown: a thread of this layer watches it (destroyed from
// outside, even while it is being made) and, after a close or the loss of the window, ends the
// program itself should the main thread not have done so within 50 ms. An orderly end stops it
// first, before the library's shutdown closes the window.
void avvia_sorveglianza();

// True once the window's close button has been pressed.
bool chiusura_chiesta();

// Once the window was destroyed by another client, the X server lost or a request of the X
// connection failed (seen on any thread): writes out all that stdout holds, says so on stderr
// with the lines the run owes (files not written, lost output) and ends with status 1, touching
// neither Xlib nor the library. Otherwise returns at once. The main thread's check point.
void termina_se_finestra_persa();
