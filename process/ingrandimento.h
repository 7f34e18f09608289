// The frames shown and written larger than they are drawn (--zoom), for a projector in a large
// room: each pixel of a frame becomes a block of pixels (the nearest one, for a zoom that is not
// whole), so a picture exact at its own size stays exact at every zoom.
#pragma once

// Allegro's bitmap, named here without the library's header and its macros.
struct BITMAP;

// The zooms a program takes, and the one that stands for "as large as the screen allows".
inline constexpr double ZOOM_MINIMO = 1;
inline constexpr double ZOOM_MASSIMO = 4;
inline constexpr double ZOOM_ADATTO = 0;

// A side of `lato` pixels at the zoom: the nearest whole number of pixels.
int lato_ingrandito(int lato, double zoom);

// The largest zoom, from 1 to 4, at which a frame of larghezza x altezza fits in an area of
// larghezza_libera x altezza_libera (1 when even the frame's own size does not).
double zoom_che_sta(int larghezza, int altezza, int larghezza_libera, int altezza_libera);

// A part of a bitmap: its top-left pixel and its size.
struct parte_bitmap {
    int colonna;
    int riga;
    int larghezza;
    int altezza;
};

// Copies the part `p` of the frame into `ingrandito`, a bitmap of the frame at a zoom, where
// each pixel takes the frame's pixel that its centre falls in; returns the part of `ingrandito`
// whose pixels come from `p` (clipped to the frame).
parte_bitmap ingrandisci(BITMAP* fotogramma, BITMAP* ingrandito, parte_bitmap p);

// A bitmap for the frame at the zoom (nullptr when memory runs out).
BITMAP* crea_ingrandito(BITMAP* fotogramma, double zoom);

// The whole frame scaled into `ingrandito`, which it returns.
BITMAP* ingrandisci_tutto(BITMAP* fotogramma, BITMAP* ingrandito);
