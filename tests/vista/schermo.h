// What the window should show, built pixel by pixel from the drawing rules, and the wait for
// Allegro to push a finished drawing to the X server.
#pragma once

#include <string>
#include <vector>

#include "supporto.h"

namespace vista_test {

using supporto::rgb;

inline constexpr int LARGHEZZA = 800;
inline constexpr int ALTEZZA = 600;

// The expected screen, one colour per pixel.
struct Atteso {
    std::vector<rgb> colore = std::vector<rgb>(LARGHEZZA * ALTEZZA, supporto::BIANCO);

    // Sets one pixel, ignoring positions outside the window.
    void metti(int colonna, int riga, rgb c);
};

// A screen of one colour.
Atteso tinta_unita(rgb c);

// The glyph pixels of `testo` in Allegro's built-in font, top-left at (colonna, riga); the
// glyphs are rendered by the library itself in a memory bitmap (needs an open graphics mode).
void testo(Atteso& a, const char* testo, int colonna, int riga, rgb c);

// A filled disc centred at (colonna, riga), its pixels rasterised by the library's own
// circlefill in a memory bitmap.
void disco(Atteso& a, int colonna, int riga, int raggio, rgb c);

// The pixels that the library's own line from (c1, r1) to (c2, r2) puts inside the window,
// drawn on a memory bitmap of the window's size (needs an open graphics mode).
void retta(Atteso& a, int c1, int r1, int c2, int r2, rgb c);

// The same line, for a steep one (more rows than columns, c1 < c2), from a walk of its own in
// 64-bit integers, one run of rows on the same column at a time: the library's rule (an error
// term that starts at 2dx - n, gains 2dx a row and, once not negative, moves the column right
// and loses 2n) without its int overflow, for rows where the library's line fails.
void retta_a_passi(Atteso& a, long long c1, long long r1, long long c2, long long r2, rgb c);

// True when every pixel matches (the corner mark at (799, 599) is never compared).
bool corrisponde(const supporto::Immagine& im, const Atteso& a);

// The first mismatching pixels, for a failure message.
std::string differenze(const supporto::Immagine& im, const Atteso& a);

// Marks the corner twice in turn and waits for each: once the second mark shows, everything drawn
// before the first one has reached the X server. Leaves the corner green.
void attendi_disegno();

// Waits for the drawing to be pushed out, then for the screen to match; returns the last reading.
supporto::Immagine attendi_atteso(const Atteso& a);

}  // namespace vista_test
