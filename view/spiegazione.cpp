// What --explain adds to a frame: the rings round the samples predicted wrong, the count of those
// right, the weights, the input plane's ticks and the shade's legend. Each view says where, in
// the room its own marks leave free.
#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "core/porte.h"
#include "view/viste.h"

namespace {

constexpr int RAGGIO_ANELLO = 6;
// A line of text: the font's 8 pixels and a gap.
constexpr int RIGA_TESTO = 10;

int larghezza(const std::string& testo) { return 8 * static_cast<int>(testo.size()); }

// The shortest decimal that reads back as the value ("0.2", "1"), in any locale.
std::string decimale_breve(double valore) {
    char cifre[32];
    std::to_chars_result r = std::to_chars(cifre, cifre + sizeof cifre, valore);
    return std::string(cifre, r.ptr);
}

// The three weights of a unit, one a line, as the trace names them.
void scrivi_pesi(BITMAP* b, percettrone p, pixel dove, int colore) {
    const std::string righe[3] = {"W1: " + sei_decimali(p.w1), "W2: " + sei_decimali(p.w2),
                                  "bias: " + sei_decimali(p.bias)};
    for (int k = 0; k < 3; k++)
        scrivi_testo(b, righe[k].c_str(), dove.colonna, dove.riga + k * RIGA_TESTO, colore);
}

// The legend of the shade: its title, then each tint's swatch and range, the outputs near 1 on top.
void scrivi_tinte(BITMAP* b, const scena& s, pixel dove) {
    int nero = colore_nero();
    scrivi_testo(b, parola(s.lingua, "uscita:"), dove.colonna, dove.riga, nero);
    for (int k = 0; k < NUMERO_TINTE; k++) {
        int i = NUMERO_TINTE - 1 - k;
        double da = i == 0 ? 0.0 : soglia_tinta(i - 1);
        int riga = dove.riga + (k + 1) * RIGA_TESTO + 2;
        rectfill(b, dove.colonna, riga, dove.colonna + 7, riga + 7, colore_tinta(da));
        rect(b, dove.colonna, riga, dove.colonna + 7, riga + 7, nero);
        std::string intervallo = decimale_breve(da) + " - " + decimale_breve(soglia_tinta(i));
        scrivi_testo(b, intervallo.c_str(), dove.colonna + 12, riga, nero);
    }
}

// A classifier's two counts of its points so far, 1 and 0.
void testi_conteggi(const scena& s, std::string righe[2]) {
    righe[0] = frase(s.lingua, "punti 1: %s", {std::to_string(s.punti_uno)});
    righe[1] = frase(s.lingua, "punti 0: %s", {std::to_string(s.punti_zero)});
}

// The two counts, 1 in green above 0 in red.
void scrivi_conteggi(BITMAP* b, pixel dove, const std::string righe[2]) {
    scrivi_testo(b, righe[0].c_str(), dove.colonna, dove.riga, colore_verde());
    scrivi_testo(b, righe[1].c_str(), dove.colonna, dove.riga + RIGA_TESTO, colore_rosso());
}

}  // namespace

std::string sei_decimali(double valore) {
    char cifre[64];
    std::to_chars_result r = std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed, 6);
    return std::string(cifre, r.ptr);
}

double uscita_delle_unita(const scena& s, const percettrone* unita, double x1, double x2) {
    if (!s.rete) return funzione_sigmoide(x1, x2, unita[0]);
    double y1 = funzione_sigmoide(x1, x2, unita[0]);
    double y2 = funzione_sigmoide(x1, x2, unita[1]);
    return funzione_sigmoide(y1, y2, unita[2]);
}

bool campione_sbagliato(const scena& s, const percettrone* unita, int i) {
    double y = uscita_delle_unita(s, unita, x[i][0], x[i][1]);
    return previsione(y, 0.5) != uscita_porta(s.tipo, i);
}

void disegna_spiegazione(BITMAP* b, const scena& s, const percettrone* unita, posti_spiegazione posti) {
    if (!s.spiega) return;
    // A view that is never shaded has no place for the tints.
    if (s.ombra && unita != nullptr && posti.tinte.colonna >= 0) scrivi_tinte(b, s, posti.tinte);
    if (unita == nullptr) return;
    if (s.allenatore && porta_valida(s.tipo)) {
        int giusti = 0;
        for (int i = 0; i < NUM_CAMPIONI; i++) giusti += campione_sbagliato(s, unita, i) ? 0 : 1;
        std::string conto =
            frase(s.lingua, "giusti: %s su %s", {std::to_string(giusti), std::to_string(NUM_CAMPIONI)});
        scrivi_testo(b, conto.c_str(), posti.conteggio.colonna, posti.conteggio.riga, colore_nero());
    } else if (!s.allenatore) {
        std::string righe[2];
        testi_conteggi(s, righe);
        scrivi_conteggi(b, posti.conteggio, righe);
    }
    const int colori[3] = {colore_rosso(), colore_verde(), colore_blu()};
    for (int u = 0; u < numero_unita(s) && u < 3; u++) {
        pixel dove{posti.unita.colonna + u * posti.passo_colonna, posti.unita.riga + u * posti.passo_riga};
        // The units' colours are those of the legend, the lines and the axes they drive.
        scrivi_pesi(b, unita[u], dove, colori[u]);
    }
}

void disegna_anelli(BITMAP* b, mappa_del_piano mappa, const scena& s, const percettrone* unita,
                    const punto dove[4]) {
    if (!s.spiega || !s.allenatore || unita == nullptr || !porta_valida(s.tipo)) return;
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        if (!campione_sbagliato(s, unita, i)) continue;
        pixel p = pixel_di(mappa, dove[i]);
        circle(b, p.colonna, p.riga, RAGGIO_ANELLO, colore_anello());
    }
}

void disegna_tacche_ingressi(BITMAP* b) {
    int nero = colore_nero();
    pixel o = pixel_di(MAPPA_INGRESSI, {0, 0});
    const rettangolo_del_piano& q = MAPPA_INGRESSI.piano;
    // The whole units within the frame, the frame's edges and the origin (labelled "0") left out.
    for (int x1 = static_cast<int>(q.x_min) + 1; x1 < q.x_max; x1++) {
        if (x1 == 0) continue;
        int colonna = pixel_di(MAPPA_INGRESSI, {static_cast<double>(x1), 0}).colonna;
        std::string t = std::to_string(x1);
        line(b, colonna, o.riga + 1, colonna, o.riga + 5, nero);
        scrivi_testo(b, t.c_str(), colonna - larghezza(t) / 2, o.riga + 10, nero);
    }
    for (int x2 = static_cast<int>(q.y_min) + 1; x2 < q.y_max; x2++) {
        if (x2 == 0) continue;
        int riga = pixel_di(MAPPA_INGRESSI, {0, static_cast<double>(x2)}).riga;
        std::string t = std::to_string(x2);
        line(b, o.colonna - 5, riga, o.colonna - 1, riga, nero);
        scrivi_testo(b, t.c_str(), o.colonna - 10 - larghezza(t), riga - 4, nero);
    }
    rettangolo a = MAPPA_INGRESSI.area;
    scrivi_testo(b, "x1", a.colonna + a.larghezza - 24, o.riga - 14, nero);
    scrivi_testo(b, "x2", o.colonna + 8, a.riga + 4, nero);
}

rettangolo aggiorna_conteggi(BITMAP* b, const scena& s, posti_spiegazione posti, fondo_della_vista fondo) {
    if (!s.spiega || s.allenatore) return {};
    std::string righe[2];
    testi_conteggi(s, righe);
    rettangolo zona{posti.conteggio.colonna, posti.conteggio.riga,
                    std::max(larghezza(righe[0]), larghezza(righe[1])), 2 * RIGA_TESTO};
    zona.larghezza = std::min(zona.larghezza, b->w - zona.colonna);
    fondo(b, s, s.unita, zona);
    scrivi_conteggi(b, posti.conteggio, righe);
    return zona;
}
