#include "schermo.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

namespace vista_test {

using supporto::Immagine;

namespace {

size_t indice(int colonna, int riga) { return static_cast<size_t>(riga * LARGHEZZA + colonna); }

bool dentro(int colonna, int riga) {
    return colonna >= 0 && colonna < LARGHEZZA && riga >= 0 && riga < ALTEZZA;
}

bool va_bene(const Atteso& a, int colonna, int riga, rgb visto) {
    size_t i = indice(colonna, riga);
    return visto == a.colore[i];
}

bool angolo(int colonna, int riga) { return colonna == LARGHEZZA - 1 && riga == ALTEZZA - 1; }

// Puts one mark in the corner and waits until the X server shows it.
void segna_angolo(int r, int g, int b, rgb atteso) {
    putpixel(screen, LARGHEZZA - 1, ALTEZZA - 1, makecol(r, g, b));
    supporto::attendi_immagine(
        [atteso](const Immagine& im) { return im.at(LARGHEZZA - 1, ALTEZZA - 1) == atteso; });
}

}  // namespace

void Atteso::metti(int colonna, int riga, rgb c) {
    if (!dentro(colonna, riga)) return;
    colore[indice(colonna, riga)] = c;
}

Atteso tinta_unita(rgb c) {
    Atteso a;
    a.colore.assign(a.colore.size(), c);
    return a;
}

void testo(Atteso& a, const char* s, int colonna, int riga, rgb c) {
    int larghezza = text_length(font, s);
    int altezza = text_height(font);
    BITMAP* b = create_bitmap(larghezza, altezza);
    clear_to_color(b, 0);
    textout_ex(b, font, s, 0, 0, 1, -1);
    for (int r = 0; r < altezza; r++)
        for (int k = 0; k < larghezza; k++)
            if (getpixel(b, k, r) != 0) a.metti(colonna + k, riga + r, c);
    destroy_bitmap(b);
}

void disco(Atteso& a, int colonna, int riga, int raggio, rgb c) {
    int lato = 2 * raggio + 1;
    BITMAP* b = create_bitmap(lato, lato);
    clear_to_color(b, 0);
    circlefill(b, raggio, raggio, raggio, 1);
    for (int r = 0; r < lato; r++)
        for (int k = 0; k < lato; k++)
            if (getpixel(b, k, r) != 0) a.metti(colonna - raggio + k, riga - raggio + r, c);
    destroy_bitmap(b);
}

void retta(Atteso& a, int c1, int r1, int c2, int r2, rgb c) {
    BITMAP* b = create_bitmap(LARGHEZZA, ALTEZZA);
    clear_to_color(b, 0);
    line(b, c1, r1, c2, r2, 1);
    for (int r = 0; r < ALTEZZA; r++)
        for (int k = 0; k < LARGHEZZA; k++)
            if (getpixel(b, k, r) != 0) a.metti(k, r, c);
    destroy_bitmap(b);
}

void retta_a_passi(Atteso& a, long long c1, long long r1, long long c2, long long r2, rgb c) {
    long long dx = c2 - c1;
    long long verso = r2 < r1 ? -1 : 1;
    long long n = (r2 - r1) * verso;
    long long errore = 2 * dx - n;
    long long colonna = c1;
    for (long long k = 0; k <= n; colonna++) {
        // Rows k to k + passi keep this column: the last of them is where the error is not negative.
        long long passi = errore >= 0 ? 0 : (-errore + 2 * dx - 1) / (2 * dx);
        long long fine = std::min(k + passi, n);
        // Only the rows of the run inside the window are visited.
        long long da = verso > 0 ? std::max(k, -r1) : std::max(k, r1 - (ALTEZZA - 1));
        long long a_k = verso > 0 ? std::min(fine, ALTEZZA - 1 - r1) : std::min(fine, r1);
        for (long long j = da; j <= a_k; j++)
            a.metti(static_cast<int>(colonna), static_cast<int>(r1 + verso * j), c);
        errore += 2 * dx * passi + 2 * dx - 2 * n;
        k += passi + 1;
    }
}

bool corrisponde(const Immagine& im, const Atteso& a) {
    if (im.larghezza != LARGHEZZA || im.altezza != ALTEZZA) return false;
    for (int r = 0; r < ALTEZZA; r++)
        for (int k = 0; k < LARGHEZZA; k++)
            if (!angolo(k, r) && !va_bene(a, k, r, im.at(k, r))) return false;
    return true;
}

std::string differenze(const Immagine& im, const Atteso& a) {
    if (im.larghezza != LARGHEZZA || im.altezza != ALTEZZA) return "no screen could be read";
    std::string testo;
    long quante = 0;
    for (int r = 0; r < ALTEZZA; r++) {
        for (int k = 0; k < LARGHEZZA; k++) {
            if (angolo(k, r) || va_bene(a, k, r, im.at(k, r))) continue;
            if (++quante <= 12) {
                char riga[96];
                std::snprintf(riga, sizeof riga, "(%d,%d) is %06X, expected %06X\n", k, r,
                              static_cast<unsigned>(im.at(k, r)),
                              static_cast<unsigned>(a.colore[indice(k, r)]));
                testo += riga;
            }
        }
    }
    return std::to_string(quante) + " pixels differ\n" + testo;
}

void attendi_disegno() {
    // Allegro copies its changed rows to X from its own thread, top row first, so the corner
    // closes each pass: the second mark can only go out in a pass that began after the first
    // mark had gone, and that pass also carries every row changed before the first mark.
    segna_angolo(0, 0, 255, supporto::BLU);
    segna_angolo(0, 255, 0, supporto::VERDE);
}

Immagine attendi_atteso(const Atteso& a) {
    attendi_disegno();
    return supporto::attendi_immagine([&a](const Immagine& im) { return corrisponde(im, a); }, 5.0);
}

}  // namespace vista_test
