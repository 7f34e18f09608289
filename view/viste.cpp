#include "view/viste.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/porte.h"

namespace {

// The curve's axes: epochs from column 100 to 740 on row 520, the error from row 520 up to 80.
constexpr int CURVA_SINISTRA = 100;
constexpr int CURVA_DESTRA = 740;
constexpr int CURVA_BASSO = 520;
constexpr int CURVA_ALTO = 80;

// The line of unit u in epoch e of a trainer's replay: after the first epoch its history's, slot
// e - 1 (which skips the samples where a w2 was zero); at the start that of its starting weights,
// as the register holds them. False where there is none to draw.
bool retta_dell_epoca(const scena& s, int u, int epoca, retta* r) {
    if (epoca > 0) {
        *r = (*s.linee[u].linee)[static_cast<std::size_t>(epoca - 1)];
        return true;
    }
    const percettrone* inizio = unita_del_fotogramma(s, 0);
    if (inizio == nullptr) return false;
    *r = retta_di(inizio[u]);
    return true;
}

// The curve's plane over its area: epochs from 0 to the run's last across, and up either the
// error, on the scale fitted to the run's smallest and largest errors as --fit fits the hidden
// plane (a tenth as margin, at least 0.01 high; 0 to 2, the most four samples can lose, where an
// error is not a number), or the count of samples right, 0 to 4.
constexpr rettangolo AREA_CURVA{CURVA_SINISTRA, CURVA_ALTO, CURVA_DESTRA - CURVA_SINISTRA,
                                CURVA_BASSO - CURVA_ALTO};

mappa_del_piano mappa_errori(const registro_epoche& r) {
    std::vector<punto> errori;
    for (std::size_t e = 1; e < r.size(); e++) errori.push_back({0, r[e].errore});
    double epoche = static_cast<double>(r.size() - 1);
    rettangolo_del_piano q =
        piano_adattato(errori.data(), static_cast<int>(errori.size()), {0, epoche, 0, 2});
    return {{0, epoche, q.y_min, q.y_max}, AREA_CURVA};
}

mappa_del_piano mappa_giusti(int epoche) {
    return {{0, static_cast<double>(epoche), 0, NUM_CAMPIONI}, AREA_CURVA};
}

// The colour of the count of samples right, a dark green of the palette that no other mark has.
int colore_giusti() { return makecol(0, 170, 0); }

// The step between the epoch axis's labels: the smallest of 1, 2, 5, 10, 20, 50 ... that leaves
// at most ten steps in the run.
int passo_epoche(int epoche) {
    int passo = 1;
    for (int fattore = 0; passo * 10 < epoche; fattore = (fattore + 1) % 3) {
        passo = fattore == 1 ? passo / 2 * 5 : passo * 2;
    }
    return passo;
}

// The axes: epochs along the bottom, labelled every passo_epoche; the error's round ticks on the
// left; the counts 0 to 4 on the right, in their colour.
void disegna_assi_curva(BITMAP* b, mappa_del_piano errori, mappa_del_piano giusti, parole p) {
    int nero = colore_nero();
    line(b, CURVA_SINISTRA, CURVA_BASSO, CURVA_DESTRA + 10, CURVA_BASSO, nero);
    line(b, CURVA_SINISTRA, CURVA_BASSO, CURVA_SINISTRA, CURVA_ALTO - 10, nero);
    int epoche = static_cast<int>(errori.piano.x_max);
    int passo = passo_epoche(epoche);
    for (int e = 0; e <= epoche; e += passo) {
        int colonna = pixel_di(errori, {static_cast<double>(e), 0}).colonna;
        line(b, colonna, CURVA_BASSO + 1, colonna, CURVA_BASSO + 5, nero);
        std::string testo = std::to_string(e);
        scrivi_testo(b, testo.c_str(), colonna_centrata(testo.c_str(), colonna), CURVA_BASSO + 10, nero);
    }
    for (const tacca& t : tacche_tonde(errori.piano.y_min, errori.piano.y_max)) {
        int riga = pixel_di(errori, {0, t.valore}).riga;
        line(b, CURVA_SINISTRA - 5, riga, CURVA_SINISTRA - 1, riga, nero);
        int larghezza = 8 * static_cast<int>(t.testo.size());
        scrivi_testo(b, t.testo.c_str(), CURVA_SINISTRA - 10 - larghezza, riga - 4, nero);
    }
    int verde = colore_giusti();
    line(b, CURVA_DESTRA, CURVA_BASSO, CURVA_DESTRA, CURVA_ALTO - 10, verde);
    for (int k = 0; k <= NUM_CAMPIONI; k++) {
        int riga = pixel_di(giusti, {0, static_cast<double>(k)}).riga;
        line(b, CURVA_DESTRA + 1, riga, CURVA_DESTRA + 5, riga, verde);
        scrivi_testo(b, std::to_string(k).c_str(), CURVA_DESTRA + 10, riga - 4, verde);
    }
    scrivi_testo(b, parola(p, "epoca"), CURVA_DESTRA - 40, CURVA_BASSO + 25, nero);
    scrivi_testo(b, parola(p, "errore dell'epoca: somma di errore^2 / 2"), CURVA_SINISTRA - 40,
                 CURVA_ALTO - 24, nero);
}

// The count of samples right, epoch by epoch up to `ultima`, as steps: each epoch's count held
// from the epoch before it to its own, joined to the one before by a vertical line. Where many
// epochs share a column, the joins there run into one another: each column's are drawn as the
// one span they cover, so a frame costs one short line an epoch however the count jumps.
void disegna_gradini(BITMAP* b, mappa_del_piano giusti, const std::vector<int>& conti, int ultima) {
    int verde = colore_giusti();
    auto riga = [&](int e) {
        return pixel_di(giusti, {0, static_cast<double>(conti[static_cast<std::size_t>(e)])}).riga;
    };
    auto colonna = [&](int e) { return pixel_di(giusti, {static_cast<double>(e), 0}).colonna; };
    int colonna_giunti = -1;
    int alto = 0;
    int basso = 0;
    for (int e = 1; e <= ultima; e++) {
        int da = colonna(e - 1);
        hline(b, da, riga(e), colonna(e), verde);
        if (e == 1) continue;
        if (da != colonna_giunti) {
            if (colonna_giunti >= 0) vline(b, colonna_giunti, alto, basso, verde);
            colonna_giunti = da;
            alto = basso = riga(e - 1);
        }
        alto = std::min({alto, riga(e - 1), riga(e)});
        basso = std::max({basso, riga(e - 1), riga(e)});
    }
    if (colonna_giunti >= 0) vline(b, colonna_giunti, alto, basso, verde);
}

// "E = 0.123456": the error with six decimals in any locale.
std::string testo_errore(double errore) { return "E = " + sei_decimali(errore); }

// Where --explain writes in each view: in the input plane on the left, above the x axis for the
// texts and below it for the tints; in the hidden plane right of its square; below the curve.
constexpr posti_spiegazione POSTI_PIANO{{10, 50}, {10, 75}, 0, 35, {10, 520}};
constexpr posti_spiegazione POSTI_NASCOSTO{{680, 50}, {680, 75}, 0, 35, {680, 420}};
constexpr posti_spiegazione POSTI_CURVA{{450, 570}, {10, 570}, 140, 0, {-1, -1}};

// The ground of the input plane: white, or with --shade the units' tints.
void fondo_piano(BITMAP* b, const scena& s, const percettrone* u, rettangolo zona) {
    if (s.ombra && u != nullptr) {
        rete_del_piano rete{numero_unita(s), {}};
        for (int i = 0; i < rete.numero; i++) rete.p[i] = u[i];
        ombreggia_zona(b, rete, MAPPA_INGRESSI, zona);
    } else {
        riempi_di_bianco(b, zona);
    }
}

// The ground of the hidden plane: white, or with --shade pout's tints.
void fondo_nascosto(BITMAP* b, const scena& s, const percettrone* u, rettangolo zona) {
    if (s.ombra && u != nullptr) {
        ombreggia_zona(b, rete_del_piano{1, {u[2], {}, {}}}, mappa_nascosta(s, u, MAPPA_NASCOSTA), zona);
    } else {
        riempi_di_bianco(b, zona);
    }
}

}  // namespace

void disegna_etichette(BITMAP* b, const scena& s, int epoca) {
    disegna_legenda(b, s.rete ? 1 : 0, s.lingua);
    scrivi_testo(b, parola(s.lingua, "Epoca:"), LARGHEZZA_FOTOGRAMMA - 100, 20, colore_rosso());
    if (epoca >= 0) {
        stampa_epoca(b, epoca);
    }
    if (porta_valida(s.tipo)) {
        scrivi_testo(b, nome_porta(s.tipo), LARGHEZZA_FOTOGRAMMA - 50, 10, colore_nero());
    }
}

punto immagine_nascosta(const percettrone* unita, punto p) {
    return {funzione_sigmoide(p.x, p.y, unita[0]), funzione_sigmoide(p.x, p.y, unita[1])};
}

void ingressi_dei_campioni(punto dove[4]) {
    for (int i = 0; i < NUM_CAMPIONI; i++)
        dove[i] = {static_cast<double>(x[i][0]), static_cast<double>(x[i][1])};
}

void riempi_di_bianco(BITMAP* b, rettangolo zona) {
    rectfill(b, zona.colonna, zona.riga, zona.colonna + zona.larghezza - 1, zona.riga + zona.altezza - 1,
             colore_bianco());
}

void immagini_dei_campioni(const percettrone* unita, punto dove[4]) {
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        dove[i] = immagine_nascosta(unita, {static_cast<double>(x[i][0]), static_cast<double>(x[i][1])});
    }
}

void disegna_vista_piano(BITMAP* b, const scena& s, int epoca) {
    // The units' weights of the frame: a trainer's at the end of its epoch (the start's for epoch
    // 0), a classifier's own.
    const percettrone* u = unita_del_fotogramma(s, epoca);
    fondo_piano(b, s, u, {0, 0, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA});
    if (s.spiega) {
        disegna_tacche_ingressi(b);
        disegna_spiegazione(b, s, u, POSTI_PIANO);
    }
    disegna_assi(b);
    disegna_punti(b, s.tipo, s.lingua);
    disegna_legenda(b, s.rete ? 1 : 0, s.lingua);
    if (!s.allenatore || epoca < 0) {
        return;
    }
    for (int i = 0; i < numero_unita(s); i++) {
        retta r{};
        if (retta_dell_epoca(s, i, epoca, &r)) traccia_retta(b, r.m, r.q, s.linee[i].colore);
    }
    stampa_epoca(b, epoca);
    punto ingressi[NUM_CAMPIONI];
    ingressi_dei_campioni(ingressi);
    disegna_anelli(b, MAPPA_INGRESSI, s, u, ingressi);
}

parti_cambiate segna_vista_piano(BITMAP* b, const scena& s, punto p, int colore) {
    return {
        2,
        {segna_nella(b, MAPPA_INGRESSI, p, colore), aggiorna_conteggi(b, s, POSTI_PIANO, fondo_piano), {}}};
}

mappa_del_piano mappa_nascosta(const scena& s, const percettrone* unita, mappa_del_piano base) {
    if (!s.adatta || unita == nullptr) return base;
    punto dove[NUM_CAMPIONI];
    immagini_dei_campioni(unita, dove);
    return {piano_adattato(dove, NUM_CAMPIONI, base.piano), base.area};
}

void disegna_assi_nascosti(BITMAP* b, const scena& s, const percettrone* unita, mappa_del_piano mappa) {
    if (s.adatta && unita != nullptr) {
        disegna_assi_adattati(b, mappa, "y1", colore_rosso(), "y2", colore_verde());
    } else {
        disegna_assi_graduati(b, mappa, "y1", colore_rosso(), "y2", colore_verde());
    }
}

void disegna_vista_nascosto(BITMAP* b, const scena& s, int epoca) {
    const percettrone* u = unita_del_fotogramma(s, epoca);
    mappa_del_piano m = mappa_nascosta(s, u, MAPPA_NASCOSTA);
    // Without the frame's weights there is no output to shade by, no line and no image.
    fondo_nascosto(b, s, u, {0, 0, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA});
    disegna_spiegazione(b, s, u, POSTI_NASCOSTO);
    if (u != nullptr) {
        traccia_confine(b, m, u[2], colore_blu());
    }
    disegna_assi_nascosti(b, s, u, m);
    punto dove[NUM_CAMPIONI];
    if (u != nullptr) {
        immagini_dei_campioni(u, dove);
        disegna_campioni(b, m, s.tipo, dove);
    }
    disegna_etichette(b, s, epoca);
    if (u != nullptr) disegna_anelli(b, m, s, u, dove);
}

parti_cambiate segna_vista_nascosto(BITMAP* b, const scena& s, punto p, int colore) {
    mappa_del_piano m = mappa_nascosta(s, s.unita, MAPPA_NASCOSTA);
    return {2,
            {segna_nella(b, m, immagine_nascosta(s.unita, p), colore),
             aggiorna_conteggi(b, s, POSTI_NASCOSTO, fondo_nascosto),
             {}}};
}

void disegna_vista_curva(BITMAP* b, const scena& s, int epoca) {
    clear_to_color(b, colore_bianco());
    disegna_spiegazione(b, s, unita_del_fotogramma(s, epoca), POSTI_CURVA);
    int colore = s.linee[numero_unita(s) - 1].colore;
    if (s.registro != nullptr && s.registro->size() > 1) {
        const registro_epoche& r = *s.registro;
        int epoche = static_cast<int>(r.size()) - 1;
        mappa_del_piano errori = mappa_errori(r);
        mappa_del_piano giusti = mappa_giusti(epoche);
        disegna_assi_curva(b, errori, giusti, s.lingua);
        int ultima = std::min(epoca, epoche);
        // The counts, where the run kept them for every epoch shown.
        bool conti = s.giusti != nullptr && static_cast<int>(s.giusti->size()) > ultima;
        if (conti) disegna_gradini(b, giusti, *s.giusti, ultima);
        auto punto_di = [&](int e) {
            return pixel_di(errori, {static_cast<double>(e), r[static_cast<std::size_t>(e)].errore});
        };
        for (int e = 1; e <= ultima; e++) {
            pixel da = punto_di(std::max(1, e - 1));
            pixel a = punto_di(e);
            line(b, da.colonna, da.riga, a.colonna, a.riga, colore);
        }
        if (ultima >= 1) {
            pixel a = punto_di(ultima);
            circlefill(b, a.colonna, a.riga, 3, colore);
            std::string valore = testo_errore(r[static_cast<std::size_t>(ultima)].errore);
            scrivi_testo(b, valore.c_str(), CURVA_DESTRA - 8 * static_cast<int>(valore.size()),
                         CURVA_ALTO - 24, colore);
        }
        if (ultima >= 1 && conti) {
            int n = (*s.giusti)[static_cast<std::size_t>(ultima)];
            pixel g = pixel_di(giusti, {static_cast<double>(ultima), static_cast<double>(n)});
            circlefill(b, g.colonna, g.riga, 3, colore_giusti());
            std::string valore = frase(s.lingua, "giusti nell'epoca: %s su %s",
                                       {std::to_string(n), std::to_string(NUM_CAMPIONI)});
            scrivi_testo(b, valore.c_str(), CURVA_DESTRA - 8 * static_cast<int>(valore.size()),
                         CURVA_ALTO - 36, colore_giusti());
        }
    }
    disegna_etichette(b, s, epoca);
}
