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

// A scale of the curve: its top and the labels of the top and of its half.
struct scala {
    double massimo;
    char alto[6];
    char meta[6];
};

// The round tops a curve can have; an epoch's error is at most 2 (four samples, each at most 1/2).
constexpr scala SCALE[] = {{0.01, "0.01", "0.005"}, {0.02, "0.02", "0.01"}, {0.05, "0.05", "0.025"},
                           {0.1, "0.1", "0.05"},    {0.2, "0.2", "0.1"},    {0.5, "0.5", "0.25"},
                           {1.0, "1", "0.5"},       {2.0, "2", "1"}};

// The smallest round top at or above every epoch's error of the run.
scala scala_della_corsa(const registro_epoche& r) {
    double massimo = 0;
    for (std::size_t e = 1; e < r.size(); e++) {
        massimo = std::max(massimo, r[e].errore);
    }
    for (const scala& s : SCALE) {
        if (massimo <= s.massimo) {
            return s;
        }
    }
    return SCALE[std::size(SCALE) - 1];
}

// The step between the epoch axis's labels: the smallest of 1, 2, 5, 10, 20, 50 ... that leaves
// at most ten steps in the run.
int passo_epoche(int epoche) {
    int passo = 1;
    for (int fattore = 0; passo * 10 < epoche; fattore = (fattore + 1) % 3) {
        passo = fattore == 1 ? passo / 2 * 5 : passo * 2;
    }
    return passo;
}

int colonna_curva(int epoca, int epoche) {
    return CURVA_SINISTRA +
           static_cast<int>((static_cast<long long>(CURVA_DESTRA - CURVA_SINISTRA) * epoca) / epoche);
}

int riga_curva(double errore, double massimo) {
    return CURVA_BASSO - static_cast<int>((CURVA_BASSO - CURVA_ALTO) * errore / massimo);
}

void disegna_assi_curva(BITMAP* b, int epoche, const scala& s) {
    int nero = colore_nero();
    line(b, CURVA_SINISTRA, CURVA_BASSO, CURVA_DESTRA + 10, CURVA_BASSO, nero);
    line(b, CURVA_SINISTRA, CURVA_BASSO, CURVA_SINISTRA, CURVA_ALTO - 10, nero);
    int passo = passo_epoche(epoche);
    for (int e = 0; e <= epoche; e += passo) {
        int colonna = colonna_curva(e, epoche);
        line(b, colonna, CURVA_BASSO + 1, colonna, CURVA_BASSO + 5, nero);
        std::string testo = std::to_string(e);
        scrivi_testo(b, testo.c_str(), colonna_centrata(testo.c_str(), colonna), CURVA_BASSO + 10, nero);
    }
    const char* etichette[3] = {"0", s.meta, s.alto};
    for (int t = 0; t < 3; t++) {
        int riga = CURVA_BASSO - t * (CURVA_BASSO - CURVA_ALTO) / 2;
        line(b, CURVA_SINISTRA - 5, riga, CURVA_SINISTRA - 1, riga, nero);
        int larghezza = 8 * static_cast<int>(std::strlen(etichette[t]));
        scrivi_testo(b, etichette[t], CURVA_SINISTRA - 10 - larghezza, riga - 4, nero);
    }
    scrivi_testo(b, "epoca", CURVA_DESTRA - 40, CURVA_BASSO + 25, nero);
    scrivi_testo(b, "errore dell'epoca: somma di errore^2 / 2", CURVA_SINISTRA - 40, CURVA_ALTO - 24, nero);
}

// "E = 0.123456": the error with six decimals in any locale (to_chars is the C locale's).
std::string testo_errore(double errore) {
    char cifre[64];
    std::to_chars_result r = std::to_chars(cifre, cifre + sizeof cifre, errore, std::chars_format::fixed, 6);
    return "E = " + std::string(cifre, r.ptr);
}

}  // namespace

void disegna_etichette(BITMAP* b, const scena& s, int epoca) {
    disegna_legenda(b, s.rete ? 1 : 0);
    scrivi_testo(b, "Epoca:", LARGHEZZA_FOTOGRAMMA - 100, 20, colore_rosso());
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

void immagini_dei_campioni(const percettrone* unita, punto dove[4]) {
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        dove[i] = immagine_nascosta(unita, {static_cast<double>(x[i][0]), static_cast<double>(x[i][1])});
    }
}

void disegna_vista_piano(BITMAP* b, const scena& s, int epoca) {
    const percettrone* u = unita_del_fotogramma(s, epoca);
    int legenda = s.rete ? 1 : 0;
    if (s.ombra && u != nullptr) {
        // The units' weights of the frame: a trainer's at the end of its epoch (the start's for
        // epoch 0), a classifier's own.
        rete_del_piano rete{numero_unita(s), {}};
        for (int i = 0; i < rete.numero; i++) rete.p[i] = u[i];
        scena_ombreggiata(b, s.tipo, legenda, &rete);
    } else {
        cls(b, s.tipo, legenda);
    }
    if (!s.allenatore || epoca < 0) {
        return;
    }
    for (int i = 0; i < numero_unita(s); i++) {
        retta r{};
        if (retta_dell_epoca(s, i, epoca, &r)) traccia_retta(b, r.m, r.q, s.linee[i].colore);
    }
    stampa_epoca(b, epoca);
}

parti_cambiate segna_vista_piano(BITMAP* b, const scena&, punto p, int colore) {
    return {1, {segna_nella(b, MAPPA_INGRESSI, p, colore), {}}};
}

void disegna_vista_nascosto(BITMAP* b, const scena& s, int epoca) {
    const percettrone* u = unita_del_fotogramma(s, epoca);
    // Without the frame's weights there is no output to shade by, no line and no image.
    if (s.ombra && u != nullptr) {
        ombreggia(b, rete_del_piano{1, {u[2], {}, {}}}, MAPPA_NASCOSTA);
    } else {
        clear_to_color(b, colore_bianco());
    }
    disegna_marche_nascoste(b, MAPPA_NASCOSTA, s.tipo, u);
    disegna_etichette(b, s, epoca);
}

void disegna_marche_nascoste(BITMAP* b, mappa_del_piano mappa, int tipo, const percettrone* unita) {
    if (unita != nullptr) {
        traccia_confine(b, mappa, unita[2], colore_blu());
    }
    disegna_assi_graduati(b, mappa, "y1", colore_rosso(), "y2", colore_verde());
    if (unita != nullptr) {
        punto dove[NUM_CAMPIONI];
        immagini_dei_campioni(unita, dove);
        disegna_campioni(b, mappa, tipo, dove);
    }
}

parti_cambiate segna_vista_nascosto(BITMAP* b, const scena& s, punto p, int colore) {
    return {1, {segna_nella(b, MAPPA_NASCOSTA, immagine_nascosta(s.unita, p), colore), {}}};
}

void disegna_vista_curva(BITMAP* b, const scena& s, int epoca) {
    clear_to_color(b, colore_bianco());
    int colore = s.linee[numero_unita(s) - 1].colore;
    if (s.registro != nullptr && s.registro->size() > 1) {
        const registro_epoche& r = *s.registro;
        int epoche = static_cast<int>(r.size()) - 1;
        scala sc = scala_della_corsa(r);
        disegna_assi_curva(b, epoche, sc);
        int ultima = std::min(epoca, epoche);
        auto punto_di = [&](int e) {
            return pixel{colonna_curva(e, epoche),
                         riga_curva(r[static_cast<std::size_t>(e)].errore, sc.massimo)};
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
    }
    disegna_etichette(b, s, epoca);
}
