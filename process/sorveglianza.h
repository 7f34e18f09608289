// How the program ends once its window is open: the close button, a window destroyed by another
// client, the X server lost, output that could not be written. Internal to the process layer.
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
// program itself should the main thread not have done so within 50 ms. The library's shutdown
// (allegro_exit) stops it before it closes the window.
void avvia_sorveglianza();

// Once the graphics mode is set: the library's shutdown stops the watching thread again before
// anything else, the graphics mode's own shutdown included, so that nothing the shutdown does to
// the window is taken for its loss.
void ferma_sorveglianza_per_prima();

// True once the window's close button has been pressed.
bool chiusura_chiesta();

// Once the window was destroyed by another client, the X server lost or a request of the X
// connection failed (seen on any thread): writes out all that stdout holds, says so on stderr
// with the lines the run owes (files not written, lost output) and ends with status 1, touching
// neither Xlib nor the library. Otherwise returns at once. The main thread's check point.
void termina_se_finestra_persa();

// Flushes stdout, keeping the errno of a write that fails. A full pipe blocks it, as any write.
void svuota_uscita();

// Names the function that tells the errno of the first failed write of the program's output.
void imposta_errore_stampe(int (*errore)());

// Runs last at exit, after the library's exit hook: the output is flushed and, when any of it
// was lost, the program says so on stderr and ends with status 1.
void verifica_finale();
