// Frames written as files: a picture as a PNG and a film as an animated GIF, through libpng and
// giflib. A frame is an 8-bit bitmap in the window's palette; the files carry its exact colours.
#pragma once

#include "files/file_intero.h"

// Allegro's bitmap, named here without the library's header and its macros.
struct BITMAP;

// Writes the frame as a PNG with its palette at the end of the file; a failure is kept in
// f->errore.
void scrivi_png(file_intero* f, BITMAP* fotogramma);

// An animated GIF being written, frame by frame.
struct film_gif;

// Starts a GIF of frames of the given size in the file, with the window's palette: played once,
// held on its last frame. A failure is kept in f->errore (the film then writes nothing more).
film_gif* inizia_film(file_intero* f, int larghezza, int altezza);

// Adds the frame, shown for `centesimi` hundredths of a second: the first one whole, every other
// one as the rectangle of pixels that changed since the one before, the unchanged ones in it
// transparent.
void aggiungi_al_film(film_gif* film, BITMAP* fotogramma, int centesimi);

// Ends the GIF (its trailer) in the file and frees the film.
void chiudi_film(film_gif* film);
