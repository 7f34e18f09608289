// How a run ends: one record of the ending under way and the one way out of the process. Every
// ending goes through here: the key, the close button, a lost window or X server, a display
// error, a write error, a file not written, an exhausted run, a start that fails, bad options,
// --help; a signal through its default action, after the hidden temporaries are removed.
#pragma once

// The run ends in order, from the main thread, with `stato` (or 1 when a line is owed): what
// stdout holds goes out, then the steps of the end of the process (see alla_fine in fine.cpp).
[[noreturn]] void termina(int stato);

// Records `riga` as the line of the loss that ends the run (a lost window or X server, a failed
// request), seen on any thread, unless one stands already: the first one seen stands.
void chiedi_fine(const char* riga);

// The line of the loss that ends the run, or nullptr while there is none.
const char* fine_chiesta();

// The run ends at once, with the line of its loss and status 1, without a call into Xlib or the
// library, whose connection may be gone and whose lock another thread may hold. From the main
// thread all that stdout holds goes out first; from another (`forzata`), only what it can write
// without waiting for the main thread.
[[noreturn]] void termina_subito(bool forzata);

// The run ends at once, from another thread, as a close ends it (status 0, or 1 when a line is
// owed), what stdout could not write dropped: the main thread did not end it in time.
[[noreturn]] void termina_forzata();

// Names the function that tells the errno of the first failed write of the program's output,
// and from now on every ending asks it; the orderly end's steps run at exit from now on.
void imposta_errore_stampe(int (*errore)());

// Holds the function that the graphics library asks to have run at exit: it runs in its place
// among the steps of the end. Takes the place of atexit for the library's start-up.
int registra_chiusura_libreria(void (*chiusura)());

// Holds the function that stops the watching thread: the first step of an orderly end, before
// the library's shutdown, so that nothing the shutdown does to the window is taken for its loss.
void registra_fine_sorveglianza(void (*ferma)());

// Flushes stdout, keeping the errno of a write that fails. A full pipe blocks it, as any write.
void svuota_uscita();

// Records, in place 0 or 1, the hidden temporary file of a file the run owes (nullptr: none),
// which every ending but SIGKILL removes; the terminating signals then remove it too.
void segna_provvisorio(int posto, const char* nome);

// Removes the hidden temporaries recorded: safe in a signal handler.
void rimuovi_provvisori();
