// What each unit computes (--view units): three panels over the same input square, x1 and x2
// from -0.25 to 1.25, one for p_ext_1, one for p_ext_2 and one for the whole network (pout's
// output as a function of the inputs). Each panel is tinted by its own unit's output, with the
// line where that output changes side, the four samples in the colours of what the unit says for
// them, and under it the unit's name and the function of two inputs its four outputs compute.
#include <allegro.h>

#include <cstdio>
#include <vector>

#include "core/porte.h"
#include "view/viste.h"

namespace {

constexpr int PANNELLI = 3;
constexpr int LATO = 240;

// Panel k: 160 pixels a unit, its square on columns 20 + 260k to 259 + 260k, rows 160 to 399.
constexpr mappa_del_piano mappa_del_pannello(int k) {
    return {{-0.25, 1.25, -0.25, 1.25}, {20 + 260 * k, 160, LATO, LATO}};
}

constexpr const char* NOMI_UNITA[PANNELLI] = {"p_ext_1", "p_ext_2", "pout"};

// The units whose output panel k shows: p_ext_1 or p_ext_2 alone, or the whole network.
rete_del_piano rete_del_pannello(const percettrone* u, int k) {
    if (k < 2) return {1, {u[k], {}, {}}};
    return {3, {u[0], u[1], u[2]}};
}

double uscita_del_pannello(const percettrone* u, int k, punto p) {
    if (k < 2) return funzione_sigmoide(p.x, p.y, u[k]);
    punto y = immagine_nascosta(u, p);
    return funzione_sigmoide(y.x, y.y, u[2]);
}

int colore_della_previsione(double uscita) {
    return previsione(uscita, 0.5) == 1 ? colore_verde() : colore_rosso();
}

// Whether a pixel's colour is one of the shade's tints of prediction 1: for an 8-bit frame in
// memory a look-up of its palette index, read straight from its rows.
struct lettura_del_lato {
    int verdi[NUMERO_TINTE] = {};
    int quanti = 0;
    bool indice_verde[256] = {};
    lettura_del_lato() {
        for (int i = 1; i < NUMERO_TINTE; i++) {
            if (soglia_tinta(i - 1) >= 0.5) verdi[quanti++] = colore_tinta(soglia_tinta(i - 1));
        }
        for (int i = 0; i < quanti; i++)
            if (verdi[i] >= 0 && verdi[i] < 256) indice_verde[verdi[i]] = true;
    }
    bool uno(BITMAP* b, int colonna, int riga) const {
        if (bitmap_color_depth(b) == 8 && is_memory_bitmap(b) != 0)
            return indice_verde[b->line[riga][colonna]];
        int c = getpixel(b, colonna, riga);
        for (int i = 0; i < quanti; i++)
            if (c == verdi[i]) return true;
        return false;
    }
};

// The line where the panel's output changes side, read off its tints: every pixel whose side
// differs from that of the pixel right of it or below it, within the panel.
void traccia_cambio_di_lato(BITMAP* b, mappa_del_piano m, int colore) {
    rettangolo a = m.area;
    lettura_del_lato l;
    std::vector<char> uno(static_cast<std::size_t>(a.larghezza) * static_cast<std::size_t>(a.altezza));
    auto lato = [&](int i, int j) -> char& {
        return uno[static_cast<std::size_t>(j) * static_cast<std::size_t>(a.larghezza) +
                   static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < a.altezza; j++)
        for (int i = 0; i < a.larghezza; i++)
            lato(i, j) = static_cast<char>(l.uno(b, a.colonna + i, a.riga + j) ? 1 : 0);
    for (int j = 0; j < a.altezza; j++) {
        for (int i = 0; i < a.larghezza; i++) {
            bool cambia = (i + 1 < a.larghezza && lato(i + 1, j) != lato(i, j)) ||
                          (j + 1 < a.altezza && lato(i, j + 1) != lato(i, j));
            if (cambia) putpixel(b, a.colonna + i, a.riga + j, colore);
        }
    }
}

// The panel's four samples in the colours of what its unit says for them, and under the panel
// the unit's name and the function those four outputs compute ("0111 OR").
void disegna_tabella(BITMAP* b, const scena& s, const percettrone* u, int k, int colore_unita) {
    mappa_del_piano m = mappa_del_pannello(k);
    int tabella = 0;
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        punto p{static_cast<double>(x[i][0]), static_cast<double>(x[i][1])};
        double uscita = uscita_del_pannello(u, k, p);
        tabella = 2 * tabella + previsione(uscita, 0.5);
        pixel c = pixel_di(m, p);
        circlefill(b, c.colonna, c.riga, 3, colore_della_previsione(uscita));
    }
    int centro = m.area.colonna + m.area.larghezza / 2;
    int sotto = m.area.riga + m.area.altezza;
    scrivi_testo(b, NOMI_UNITA[k], colonna_centrata(NOMI_UNITA[k], centro), sotto + 12, colore_unita);
    const char* nome = nome_funzione(tabella);
    nome = parola(s.lingua, nome);
    char testo[64];
    std::snprintf(testo, sizeof testo, "%d%d%d%d %s", tabella >> 3, (tabella >> 2) & 1, (tabella >> 1) & 1,
                  tabella & 1, nome);
    scrivi_testo(b, testo, colonna_centrata(testo, centro), sotto + 24, colore_nero());
}

// Marks a text for the message catalogue: the runner's translation reaches it through the scene.
constexpr const char* da_tradurre(const char* testo) noexcept { return testo; }

}  // namespace

const char* nome_funzione(int tabella) {
    static constexpr const char* NOMI[16] = {da_tradurre("FALSO"),         da_tradurre("AND"),
                                             da_tradurre("x1 AND NOT x2"), da_tradurre("x1"),
                                             da_tradurre("NOT x1 AND x2"), da_tradurre("x2"),
                                             da_tradurre("XOR"),           da_tradurre("OR"),
                                             da_tradurre("NOR"),           da_tradurre("XNOR"),
                                             da_tradurre("NOT x2"),        da_tradurre("x1 OR NOT x2"),
                                             da_tradurre("NOT x1"),        da_tradurre("NOT x1 OR x2"),
                                             da_tradurre("NAND"),          da_tradurre("VERO")};
    return NOMI[tabella & 15];
}

void disegna_vista_unita(BITMAP* b, const scena& s, int epoca) {
    clear_to_color(b, colore_bianco());
    const percettrone* u = unita_del_fotogramma(s, epoca);
    const int colori[PANNELLI] = {colore_rosso(), colore_verde(), colore_blu()};
    for (int k = 0; k < PANNELLI; k++) {
        mappa_del_piano m = mappa_del_pannello(k);
        rettangolo a = m.area;
        rect(b, a.colonna - 1, a.riga - 1, a.colonna + a.larghezza, a.riga + a.altezza, colore_nero());
        if (u == nullptr) continue;
        // This view is always tinted: the region is what it shows.
        ombreggia_zona(b, rete_del_pannello(u, k), m, a);
        traccia_cambio_di_lato(b, m, colori[k]);
        disegna_tabella(b, s, u, k, colori[k]);
    }
    disegna_etichette(b, s, epoca);
    // --explain rings, in the network's panel, the samples the network predicts wrong.
    punto ingressi[NUM_CAMPIONI];
    ingressi_dei_campioni(ingressi);
    if (u != nullptr) disegna_anelli(b, mappa_del_pannello(PANNELLI - 1), s, u, ingressi);
}

parti_cambiate segna_vista_unita(BITMAP* b, const scena& s, punto p, int colore) {
    parti_cambiate c{PANNELLI, {}};
    for (int k = 0; k < PANNELLI; k++) {
        int tinta = k < 2 ? colore_della_previsione(uscita_del_pannello(s.unita, k, p)) : colore;
        c.parte[k] = segna_nella(b, mappa_del_pannello(k), p, tinta);
    }
    return c;
}
