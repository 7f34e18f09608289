#include "view/viste.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/porte.h"

namespace {

vista in_uso = vista::piano;
const registro_epoche* registro = nullptr;
bool con_rete = false;
std::array<percettrone, 3> rete{};

// The hidden plane's unit square: its corner (0, 0) and its side in pixels.
constexpr int NASCOSTO_COLONNA = MAPPA_NASCOSTA.colonna_zero;
constexpr int NASCOSTO_RIGA = MAPPA_NASCOSTA.riga_zero;
constexpr int LATO = static_cast<int>(MAPPA_NASCOSTA.pixel_per_unita);

// The curve's axes: epochs from column 100 to 740 on row 520, the error from row 520 up to 80.
constexpr int CURVA_SINISTRA = 100;
constexpr int CURVA_DESTRA = 740;
constexpr int CURVA_BASSO = 520;
constexpr int CURVA_ALTO = 80;

// The hidden plane's ground: white, or every pixel tinted by pout's output at its (y1, y2), the
// one-unit shade of the input plane laid over the hidden plane's pixels.
void fondo_nascosto(BITMAP* b, percettrone pout, bool ombra) {
    if (!ombra) {
        clear_to_color(b, colore_bianco());
        return;
    }
    ombreggia(b, rete_del_piano{1, {pout, {}, {}}}, MAPPA_NASCOSTA);
}

// Column of the left end of a text centred on `colonna` (the font is 8 pixels a character).
int centrato(const char* testo, int colonna) { return colonna - 4 * static_cast<int>(std::strlen(testo)); }

// The legend, the "Epoca:" label with the epoch's number (none for a negative one) and the
// gate's name, where the input plane has them.
void disegna_etichette(BITMAP* b, int tipo, int legenda, int epoca) {
    disegna_legenda(b, legenda);
    scrivi_testo(b, "Epoca:", LARGHEZZA_FOTOGRAMMA - 100, 20, colore_rosso());
    if (epoca >= 0) {
        stampa_epoca(b, epoca);
    }
    if (porta_valida(tipo)) {
        scrivi_testo(b, nome_porta(tipo), LARGHEZZA_FOTOGRAMMA - 50, 10, colore_nero());
    }
}

// The hidden plane's axes through (0, 0), ticks and labels at 0, 0.5 and 1, and their names in
// the colours of the units whose outputs they carry.
void disegna_assi_nascosti(BITMAP* b) {
    int nero = colore_nero();
    line(b, NASCOSTO_COLONNA, NASCOSTO_RIGA, NASCOSTO_COLONNA + LATO + 20, NASCOSTO_RIGA, nero);
    line(b, NASCOSTO_COLONNA, NASCOSTO_RIGA, NASCOSTO_COLONNA, NASCOSTO_RIGA - LATO - 20, nero);
    const char* etichette[3] = {"0", "0.5", "1"};
    for (int t = 0; t < 3; t++) {
        int colonna = NASCOSTO_COLONNA + t * LATO / 2;
        int riga = NASCOSTO_RIGA - t * LATO / 2;
        line(b, colonna, NASCOSTO_RIGA + 1, colonna, NASCOSTO_RIGA + 5, nero);
        scrivi_testo(b, etichette[t], centrato(etichette[t], colonna), NASCOSTO_RIGA + 10, nero);
        line(b, NASCOSTO_COLONNA - 5, riga, NASCOSTO_COLONNA - 1, riga, nero);
        int larghezza = 8 * static_cast<int>(std::strlen(etichette[t]));
        scrivi_testo(b, etichette[t], NASCOSTO_COLONNA - 10 - larghezza, riga - 4, nero);
    }
    scrivi_testo(b, "y1", NASCOSTO_COLONNA + LATO + 26, NASCOSTO_RIGA - 4, colore_rosso());
    scrivi_testo(b, "y2", NASCOSTO_COLONNA - 8, NASCOSTO_RIGA - LATO - 34, colore_verde());
}

// pout's line w1*y1 + w2*y2 + bias = 0 within the unit square: every pixel of the square at whose
// four corners the weighted sum plus bias (added last, as the unit adds it) is not of one sign.
// A line that misses the square, or a NaN weight, leaves nothing.
void traccia_retta_nascosta(BITMAP* b, percettrone pout, int colore) {
    constexpr int N = LATO + 1;
    std::vector<char> positivo(static_cast<std::size_t>(N) * N);
    for (int j = 0; j < N; j++) {
        for (int i = 0; i < N; i++) {
            double y1 = i / static_cast<double>(LATO);
            double y2 = j / static_cast<double>(LATO);
            double z = somma_pesata(y1, y2, pout);
            positivo[static_cast<std::size_t>(j) * N + i] = static_cast<char>(z >= 0);
        }
    }
    auto segno = [&](int i, int j) { return positivo[static_cast<std::size_t>(j) * N + i]; };
    for (int j = 0; j < LATO; j++) {
        for (int i = 0; i < LATO; i++) {
            char s = segno(i, j);
            if (segno(i + 1, j) != s || segno(i, j + 1) != s || segno(i + 1, j + 1) != s) {
                putpixel(b, NASCOSTO_COLONNA + i, NASCOSTO_RIGA - 1 - j, colore);
            }
        }
    }
}

// The four samples at their images (y1, y2) through the two input-side units, discs of the
// truth table's size in their targets' colours, then each one's inputs beside it ("0,1").
void disegna_campioni_nascosti(BITMAP* b, int tipo, percettrone p_ext_1, percettrone p_ext_2) {
    if (!porta_valida(tipo)) {
        return;
    }
    std::array<pixel, NUM_CAMPIONI> dove{};
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        double y1 = funzione_sigmoide(x[i][0], x[i][1], p_ext_1);
        double y2 = funzione_sigmoide(x[i][0], x[i][1], p_ext_2);
        dove[static_cast<std::size_t>(i)] = coordinate_nascoste(y1, y2);
        int colore = uscita_porta(tipo, i) == 1 ? colore_verde() : colore_rosso();
        circlefill(b, dove[static_cast<std::size_t>(i)].colonna, dove[static_cast<std::size_t>(i)].riga, 3,
                   colore);
    }
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        char nome[8];
        std::snprintf(nome, sizeof nome, "%d,%d", x[i][0], x[i][1]);
        pixel p = dove[static_cast<std::size_t>(i)];
        scrivi_testo(b, nome, p.colonna + 6, p.riga - 12, colore_nero());
    }
}

// A scale of the curve: its top and the labels of the top and of its half.
struct scala {
    double massimo;
    const char* alto;
    const char* meta;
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
        scrivi_testo(b, testo.c_str(), centrato(testo.c_str(), colonna), CURVA_BASSO + 10, nero);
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

void usa_vista(vista v) { in_uso = v; }

vista vista_in_uso() { return in_uso; }

vista vista_seguente(vista v, int legenda) {
    switch (v) {
        case vista::piano:
            return legenda != 0 ? vista::nascosto : vista::curva;
        case vista::nascosto:
            return vista::curva;
        case vista::curva:
            break;
    }
    return vista::piano;
}

void usa_registro(const registro_epoche* r) { registro = r; }

const epoca_registrata* epoca_del_registro(int epoca) {
    if (registro == nullptr || epoca < 0 || static_cast<std::size_t>(epoca) >= registro->size()) {
        return nullptr;
    }
    return &(*registro)[static_cast<std::size_t>(epoca)];
}

void usa_rete(percettrone p_ext_1, percettrone p_ext_2, percettrone pout) {
    rete = {p_ext_1, p_ext_2, pout};
    con_rete = true;
}

pixel coordinate_nascoste(double y1, double y2) {
    double colonna = LATO * y1 + NASCOSTO_COLONNA;
    double riga = NASCOSTO_RIGA - LATO * y2;
    return pixel{static_cast<int>(colonna), static_cast<int>(riga)};
}

bool disegna_altra_vista(BITMAP* b, int tipo, int legenda, int epoca,
                         std::initializer_list<storia_colorata> storie, bool ombra) {
    switch (in_uso) {
        case vista::nascosto:
            disegna_piano_nascosto(b, tipo, epoca, ombra);
            return true;
        case vista::curva:
            disegna_curva(b, tipo, legenda, epoca, storie.size() > 0 ? std::prev(storie.end())->colore : 0);
            return true;
        case vista::piano:
            break;
    }
    return false;
}

void disegna_piano_nascosto(BITMAP* b, int tipo, int epoca, bool ombra) {
    bool registrata = registro != nullptr && epoca >= 0 && static_cast<std::size_t>(epoca) < registro->size();
    // Without that epoch's weights there is no output to shade by.
    fondo_nascosto(b, registrata ? (*registro)[static_cast<std::size_t>(epoca)].unita[2] : percettrone{},
                   ombra && registrata);
    if (registrata) {
        traccia_retta_nascosta(b, (*registro)[static_cast<std::size_t>(epoca)].unita[2], colore_blu());
    }
    disegna_assi_nascosti(b);
    if (registrata) {
        const epoca_registrata& e = (*registro)[static_cast<std::size_t>(epoca)];
        disegna_campioni_nascosti(b, tipo, e.unita[0], e.unita[1]);
    }
    disegna_etichette(b, tipo, 1, epoca);
}

void disegna_curva(BITMAP* b, int tipo, int legenda, int epoca, int colore) {
    clear_to_color(b, colore_bianco());
    if (registro != nullptr && registro->size() > 1) {
        const registro_epoche& r = *registro;
        int epoche = static_cast<int>(r.size()) - 1;
        scala s = scala_della_corsa(r);
        disegna_assi_curva(b, epoche, s);
        int ultima = std::min(epoca, epoche);
        auto punto_di = [&](int e) {
            return pixel{colonna_curva(e, epoche),
                         riga_curva(r[static_cast<std::size_t>(e)].errore, s.massimo)};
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
    disegna_etichette(b, tipo, legenda, epoca);
}

void disegna_nascosto_classificatore(BITMAP* b, int tipo, bool ombra) {
    fondo_nascosto(b, rete[2], ombra && con_rete);
    if (con_rete) {
        traccia_retta_nascosta(b, rete[2], colore_blu());
    }
    disegna_assi_nascosti(b);
    if (con_rete) {
        disegna_campioni_nascosti(b, tipo, rete[0], rete[1]);
    }
    disegna_etichette(b, tipo, 1, -1);
}

pixel traccia_input_nascosto(BITMAP* b, punto p, int colore) {
    double y1 = funzione_sigmoide(p.x, p.y, rete[0]);
    double y2 = funzione_sigmoide(p.x, p.y, rete[1]);
    pixel c = coordinate_nascoste(y1, y2);
    circlefill(b, c.colonna, c.riga, 1, colore);
    return c;
}
