#include "process/ingrandimento.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The first pixel of a side of `grande` pixels whose centre falls in pixel `s` of the side of
// `piccolo` pixels it shows, or past it: the smallest i with (2i + 1) * piccolo >= 2s * grande.
int primo_che_mostra(int s, int grande, int piccolo) {
    long long numeratore = 2LL * s * grande - piccolo;
    if (numeratore <= 0) return 0;
    return static_cast<int>((numeratore + 2LL * piccolo - 1) / (2LL * piccolo));
}

// The pixel of the side of `piccolo` pixels that the centre of pixel i of `grande` falls in,
// worked out in whole numbers, so that no rounding moves a centre that lies on an edge.
int mostrato_da(int i, int grande, int piccolo) {
    return static_cast<int>((2LL * i + 1) * piccolo / (2LL * grande));
}

}  // namespace

int lato_ingrandito(int lato, double zoom) { return static_cast<int>(std::lround(lato * zoom)); }

double zoom_che_sta(int larghezza, int altezza, int larghezza_libera, int altezza_libera) {
    double zoom = std::min(static_cast<double>(larghezza_libera) / larghezza,
                           static_cast<double>(altezza_libera) / altezza);
    return std::clamp(zoom, ZOOM_MINIMO, ZOOM_MASSIMO);
}

parte_bitmap ingrandisci(BITMAP* fotogramma, BITMAP* ingrandito, parte_bitmap p) {
    const int w = fotogramma->w, h = fotogramma->h, grande_w = ingrandito->w, grande_h = ingrandito->h;
    int sinistra = std::max(p.colonna, 0), destra = std::min(p.colonna + p.larghezza, w);
    int alto = std::max(p.riga, 0), basso = std::min(p.riga + p.altezza, h);
    if (sinistra >= destra || alto >= basso) return parte_bitmap{0, 0, 0, 0};
    parte_bitmap d{primo_che_mostra(sinistra, grande_w, w), primo_che_mostra(alto, grande_h, h), 0, 0};
    d.larghezza = primo_che_mostra(destra, grande_w, w) - d.colonna;
    d.altezza = primo_che_mostra(basso, grande_h, h) - d.riga;
    // Each column's pixel of the frame, worked out once for all the rows.
    std::vector<int> colonne(static_cast<size_t>(d.larghezza));
    for (int c = 0; c < d.larghezza; c++)
        colonne[static_cast<size_t>(c)] = mostrato_da(d.colonna + c, grande_w, w);
    for (int r = d.riga; r < d.riga + d.altezza; r++) {
        int da = mostrato_da(r, grande_h, h);
        unsigned char* riga = ingrandito->line[r];
        if (r > d.riga && da == mostrato_da(r - 1, grande_h, h)) {
            // The same row of the frame as the row above: a copy of it.
            std::memcpy(riga + d.colonna, ingrandito->line[r - 1] + d.colonna,
                        static_cast<size_t>(d.larghezza));
            continue;
        }
        const unsigned char* sorgente = fotogramma->line[da];
        for (int c = 0; c < d.larghezza; c++) riga[d.colonna + c] = sorgente[colonne[static_cast<size_t>(c)]];
    }
    return d;
}

BITMAP* crea_ingrandito(BITMAP* fotogramma, double zoom) {
    return create_bitmap_ex(bitmap_color_depth(fotogramma), lato_ingrandito(fotogramma->w, zoom),
                            lato_ingrandito(fotogramma->h, zoom));
}

BITMAP* ingrandisci_tutto(BITMAP* fotogramma, BITMAP* ingrandito) {
    ingrandisci(fotogramma, ingrandito, {0, 0, fotogramma->w, fotogramma->h});
    return ingrandito;
}
