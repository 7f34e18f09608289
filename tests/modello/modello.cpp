/*
 * Computes and draws, without a display, the text and pictures that tests compare with the
 * programs. Weights go through sigmoide and previsione, giving a printed line, a dot's colour or,
 * through tinta, a background shade. A picture starts with finestra_in_memoria, which hands out an
 * unpainted bitmap, is drawn from the ground upwards, and ends with copia_e_libera, which turns
 * the bitmap into an Immagine and destroys it. Drawing order matters, because later shapes cover
 * earlier ones. The shared state is Allegro's, started on first use, and the C generator's, which
 * punti reseeds before drawing from it.
 */
#include "modello.h"

#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <stdexcept>

namespace modello {

namespace {

const int PUNTI = 10000;
// Many positions below are written as plain pixels that assume this size, such as the axes at
// column 400 and row 300. A change here needs those changed too.
const int LARGHEZZA = 800;
const int ALTEZZA = 600;

// Allegro without a display: enough for memory bitmaps, its font and its primitives. Where the
// library already runs (a test that opened a window) it is used as it is: a second start-up
// would replace its system driver under the window.
void avvia_allegro() {
    if (system_driver != nullptr) return;
    // Passing atexit lets Allegro register its own shutdown, so nothing here calls allegro_exit. A
    // failed start throws, since the bitmap calls that follow need the library running.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) throw std::runtime_error("install_allegro");
}

// Splits 0xRRGGBB into its three bytes and lets makecol32 place them, because the channel order
// inside a 32-bit pixel is Allegro's choice. Drawing with the raw rgb value could swap red and
// blue.
int colore(supporto::rgb c) {
    return makecol32(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>(c & 0xFF));
}

// The inverse of colore: the channels are taken out with Allegro's own getters and put back as
// 0xRRGGBB, so a pixel drawn with colore(c) reads back as c whatever the pixel layout.
supporto::rgb leggi(BITMAP* b, int colonna, int riga) {
    int p = getpixel(b, colonna, riga);
    return static_cast<supporto::rgb>((getr32(p) << 16) | (getg32(p) << 8) | getb32(p));
}

// The background of -1 makes the text transparent: just the strokes of the letters are written,
// and the shade or lines behind them stay visible.
void scrivi(BITMAP* b, const char* testo, int colonna, int riga, supporto::rgb c) {
    textout_ex(b, font, testo, colonna, riga, colore(c), -1);
}

// A word of the window: Italian, or English with `a.inglese`.
const char* parola(const aggiunte& a, const char* italiano, const char* inglese) {
    return a.inglese ? inglese : italiano;
}

// The legend of one unit (flag 0) or three.
void disegna_legenda(BITMAP* b, int legenda, const aggiunte& a = {}) {
    using namespace supporto;
    if (legenda == 0) {
        scrivi(b, parola(a, "Percettrone", "Perceptron"), 10, 10, ROSSO);
    } else {
        scrivi(b, parola(a, "Percettrone 1", "Perceptron 1"), 10, 10, ROSSO);
        scrivi(b, parola(a, "Percettrone 2", "Perceptron 2"), 10, 20, VERDE);
        scrivi(b, parola(a, "Percettrone out", "Perceptron out"), 10, 30, BLU);
    }
}

const supporto::rgb MAGENTA = 0xFF00FF;

std::string sei_decimali(double v) {
    // The buffer holds 63 characters, so a value with a very long integer part is cut, not written
    // past the end. The decimal point is that of the C locale in force in this process.
    char t[64];
    std::snprintf(t, sizeof t, "%.6f", v);
    return t;
}

// Where --explain writes in a view: the count, the first unit's weights and the step to the
// next unit's, the tints' legend (none: column -1).
struct posti {
    int colonna_conto, riga_conto;
    int colonna_unita, riga_unita, passo_colonna, passo_riga;
    int colonna_tinte, riga_tinte;
};
const posti POSTI_PIANO{10, 50, 10, 75, 0, 35, 10, 520};
const posti POSTI_NASCOSTO{680, 50, 680, 75, 0, 35, 680, 420};
const posti POSTI_PIANI{10, 480, 10, 505, 140, 0, 450, 480};
const posti POSTI_CURVA{450, 570, 10, 570, 140, 0, -1, -1};

// Compares the prediction of the units in `a` with the table given, not with a gate code.
// uscita_unita reads the first unit at once, so callers must rule out an empty a.unita before
// calling.
bool sbagliato(const aggiunte& a, const int tabella[4], int i) {
    return previsione(uscita_unita(a.unita, INGRESSI[i][0], INGRESSI[i][1])) != tabella[i];
}

// --explain's texts: the tints' legend (with the shade), the count, the weights.
void testi_spiegazione(BITMAP* b, const aggiunte& a, const int tabella[4], bool ombra, const posti& p) {
    using namespace supporto;
    // This early return also protects the count below, which would otherwise ask sbagliato for the
    // output of no units.
    if (!a.spiega || a.unita.empty()) return;
    if (ombra && p.colonna_tinte >= 0) {
        scrivi(b, parola(a, "uscita:", "output:"), p.colonna_tinte, p.riga_tinte, NERO);
        const std::pair<const char*, rgb> tinte[6] = {{"0.8 - 1", 0x7DFF7D},   {"0.6 - 0.8", 0xB6FFB6},
                                                      {"0.5 - 0.6", 0xEBFFB6}, {"0.4 - 0.5", 0xFFDBB6},
                                                      {"0.2 - 0.4", 0xFFB6B6}, {"0 - 0.2", 0xFF7D7D}};
        for (int k = 0; k < 6; k++) {
            // Each swatch is 8 by 8 pixels with a black edge, one every 10 rows, starting 12 below
            // the heading. With the heading at row 520 the six start at rows 532 to 582 and the
            // last ends at 589, still inside the frame.
            int c = p.colonna_tinte, r = p.riga_tinte + 12 + 10 * k;
            rectfill(b, c, r, c + 7, r + 7, colore(tinte[k].second));
            rect(b, c, r, c + 7, r + 7, colore(NERO));
            scrivi(b, tinte[k].first, c + 12, r, NERO);
        }
    }
    char testo[64];
    // A trainer's count is worked out here from the four samples, while a classifier's two counts
    // come ready in a.uno and a.zero: this function never sees the points.
    if (a.allenatore) {
        int giusti = 0;
        for (int i = 0; i < 4; i++) giusti += sbagliato(a, tabella, i) ? 0 : 1;
        std::snprintf(testo, sizeof testo, a.inglese ? "right: %d of 4" : "giusti: %d su 4", giusti);
        scrivi(b, testo, p.colonna_conto, p.riga_conto, NERO);
    } else {
        std::snprintf(testo, sizeof testo, a.inglese ? "points 1: %d" : "punti 1: %d", a.uno);
        scrivi(b, testo, p.colonna_conto, p.riga_conto, VERDE);
        std::snprintf(testo, sizeof testo, a.inglese ? "points 0: %d" : "punti 0: %d", a.zero);
        scrivi(b, testo, p.colonna_conto, p.riga_conto + 10, ROSSO);
    }
    // One colour per unit in the legend's order, so a.unita may hold at most three units.
    const rgb colori[3] = {ROSSO, VERDE, BLU};
    for (size_t u = 0; u < a.unita.size(); u++) {
        int c = p.colonna_unita + static_cast<int>(u) * p.passo_colonna;
        int r = p.riga_unita + static_cast<int>(u) * p.passo_riga;
        scrivi(b, ("W1: " + sei_decimali(a.unita[u].w1)).c_str(), c, r, colori[u]);
        scrivi(b, ("W2: " + sei_decimali(a.unita[u].w2)).c_str(), c, r + 10, colori[u]);
        scrivi(b, ("bias: " + sei_decimali(a.unita[u].bias)).c_str(), c, r + 20, colori[u]);
    }
}

// The rings round a trainer's samples predicted wrong, at the pixels (c[i], r[i]).
void anelli(BITMAP* b, const aggiunte& a, const int tabella[4], const int c[4], const int r[4]) {
    // Radius 6 leaves a gap round the sample's disc of radius 3. A classifier gets no rings, even
    // with the explanation on.
    if (!a.spiega || !a.allenatore || a.unita.empty()) return;
    for (int i = 0; i < 4; i++)
        if (sbagliato(a, tabella, i)) circle(b, c[i], r[i], 6, colore(MAGENTA));
}

// The input plane's ticks at x1 = -3 ... 3 and x2 = -2 ... 2 (not 0), their labels, "x1", "x2".
void tacche_ingressi(BITMAP* b) {
    using namespace supporto;
    for (int x = -3; x <= 3; x++) {
        if (x == 0) continue;
        std::string t = std::to_string(x);
        // Characters are 8 pixels wide, so moving left by 4 per character centres the label under
        // its tick: "-3" has its tick at column 100 and starts at 92. Zero is skipped because
        // disegna_scena writes its own "0".
        int c = 400 + 100 * x;
        line(b, c, 301, c, 305, colore(NERO));
        scrivi(b, t.c_str(), c - 4 * static_cast<int>(t.size()), 310, NERO);
    }
    for (int y = -2; y <= 2; y++) {
        if (y == 0) continue;
        std::string t = std::to_string(y);
        // Rows grow downwards, hence the minus: x2 = 2 falls on row 100. These labels are aligned
        // on the right, ending at column 390, so "2" starts at 382 and "-2" at 374.
        int r = 300 - 100 * y;
        line(b, 395, r, 399, r, colore(NERO));
        scrivi(b, t.c_str(), 390 - 8 * static_cast<int>(t.size()), r - 4, NERO);
    }
    scrivi(b, "x1", 776, 286, NERO);
    scrivi(b, "x2", 408, 4, NERO);
}

// Every pixel in the tint of the units' output at its point: 100 pixels a unit, the origin at
// pixel (400, 300), y upward.
void ombreggia(BITMAP* b, const std::vector<pesi>& unita) {
    for (int r = 0; r < ALTEZZA; r++) {
        // Row 0 stands for 3.0 and row 300 for 0; column 0 stands for -4.0 and column 799 for
        // 3.99. Since the loops cover the whole bitmap, no clearing is needed first.
        double y = (300 - r) / 100.0;
        for (int k = 0; k < LARGHEZZA; k++) {
            double x = (k - 400) / 100.0;
            putpixel(b, k, r, colore(tinta(uscita_unita(unita, x, y))));
        }
    }
}

// White ground (or the shade of `ombra`), black axes and "0", the red "Epoca:" with no number,
// the gate's discs and name (none without a name), and the legend.
void disegna_scena(BITMAP* b, const std::string& porta, const int tabella[4], int legenda,
                   const std::vector<pesi>& ombra = {}, const aggiunte& a = {}) {
    using namespace supporto;
    // The new bitmap's contents are undefined, so one of these two branches must paint all of it
    // before anything else is drawn.
    if (ombra.empty()) {
        clear_to_color(b, colore(BIANCO));
    } else {
        ombreggia(b, ombra);
    }
    if (a.spiega) {
        tacche_ingressi(b);
        testi_spiegazione(b, a, tabella, !ombra.empty(), POSTI_PIANO);
    }
    line(b, 400, 0, 400, 599, colore(NERO));
    line(b, 0, 300, 799, 300, colore(NERO));
    scrivi(b, "0", 390, 305, NERO);
    scrivi(b, parola(a, "Epoca:", "Epoch:"), 700, 20, ROSSO);
    // The samples' pixels in the order of INGRESSI, so that centri[i] and tabella[i] speak of the
    // same sample: (0,1) is at (400, 200), 100 pixels above the origin.
    const int centri[4][2] = {{400, 300}, {400, 200}, {500, 300}, {500, 200}};
    // An empty name stops the loop before its first turn, so the table's contents do not matter in
    // that case.
    for (int i = 0; i < 4 && !porta.empty(); i++) {
        circlefill(b, centri[i][0], centri[i][1], 3, colore(tabella[i] == 1 ? VERDE : ROSSO));
    }
    scrivi(b, porta.c_str(), 750, 10, NERO);
    disegna_legenda(b, legenda, a);
}

// The window's pixels read off the bitmap, which is then freed.
supporto::Immagine copia_e_libera(BITMAP* b) {
    // Pixels are stored row by row, pixel (k, r) at index r * 800 + k. This call takes over the
    // bitmap: the pointer must not be used after it.
    supporto::Immagine im;
    im.larghezza = LARGHEZZA;
    im.altezza = ALTEZZA;
    im.pixel.resize(static_cast<size_t>(LARGHEZZA * ALTEZZA));
    for (int r = 0; r < ALTEZZA; r++)
        for (int k = 0; k < LARGHEZZA; k++) im.pixel[static_cast<size_t>(r * LARGHEZZA + k)] = leggi(b, k, r);
    destroy_bitmap(b);
    return im;
}

// The bitmap is in 32-bit colour, as colore and leggi require, and its pixels are not initialised.
// The caller owns it until it hands it to copia_e_libera.
BITMAP* finestra_in_memoria() {
    avvia_allegro();
    BITMAP* b = create_bitmap_ex(32, LARGHEZZA, ALTEZZA);
    if (b == nullptr) throw std::runtime_error("create_bitmap_ex");
    return b;
}

}  // namespace

double ingresso_positivo(int r) { return static_cast<double>(r) * 0.01; }

// Maps 0 ... 100 onto -1 ... 1: 75 becomes 0.75, then 1.5, then 0.5. The result is rounded step by
// step, so rewriting it as r * 0.02 - 1 could change the last bits, and with them a prediction
// close to 0.5.
double ingresso_simmetrico(int r) {
    double a = static_cast<double>(r) * 0.01;
    double b = a + a;
    return b - 1.0;
}

namespace {

// The classifier with its scene's gate name and truth table taken from the shared gate table.
classificatore con_porta(classificatore c, int porta) {
    // Works on its own copy and overwrites the empty name and table in the initialisers below.
    // Name and targets thus come from one gate code and cannot disagree.
    c.porta = nome_porta(porta);
    for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
    return c;
}

}  // namespace

const classificatore& unit_classifier() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A test wanting other weights copies the object and changes the copy.
    static const classificatore c =
        con_porta({"unit_classifier", false, {{0.042967, 0.029020, -0.019373}}, "", {}, 0}, 1);  // OR
    return c;
}

const classificatore& net_classifier() {
    static const classificatore c = con_porta({"net_classifier",
                                               true,
                                               {{1.423181, -1.798159, -1.757881},
                                                {-0.828619, 0.410466, -0.087439},
                                                {0.145840, 0.194722, -0.114644}},
                                               "",
                                               {},
                                               1},
                                              0);  // AND
    return c;
}

// One unit is used directly; otherwise the vector must hold three, the first two feeding the
// third. With net_classifier's weights at (0,0) the first two give about 0.147 and 0.478, the
// third's sum comes out a little below zero, and its output just under 0.5 predicts 0. An empty
// vector or one of two units is not handled.
double uscita_unita(const std::vector<pesi>& unita, double x1, double x2) {
    if (unita.size() == 1) return sigmoide(x1, x2, unita[0]);
    double y1 = sigmoide(x1, x2, unita[0]);
    double y2 = sigmoide(x1, x2, unita[1]);
    return sigmoide(y1, y2, unita[2]);
}

double uscita(const classificatore& c, double x1, double x2) { return uscita_unita(c.unita, x1, x2); }

// The bounds are tested from the top down and each belongs to the higher band: exactly 0.5 gets
// 0xEBFFB6, on the same side as previsione's 1. The test for less than 0.2 is needed even after
// the others, because NaN fails every comparison and must reach the last line, not the red of the
// lowest band.
supporto::rgb tinta(double uscita) {
    if (uscita >= 0.8) return 0x7DFF7D;
    if (uscita >= 0.6) return 0xB6FFB6;
    if (uscita >= 0.5) return 0xEBFFB6;
    if (uscita >= 0.4) return 0xFFDBB6;
    if (uscita >= 0.2) return 0xFFB6B6;
    if (uscita < 0.2) return 0xFF7D7D;
    return 0xFFDBB6;  // NaN
}

double ingresso(const classificatore& c, int r) {
    return c.simmetrico ? ingresso_simmetrico(r) : ingresso_positivo(r);
}

// Reseeding makes the list depend on the seed alone and not on earlier draws in the process; it
// also resets the generator for other users of rand.
std::vector<punto_classificato> punti(const classificatore& c, unsigned seme) {
    std::srand(seme);
    std::vector<punto_classificato> v;
    v.reserve(PUNTI);
    for (int i = 0; i < PUNTI; i++) {
        // Two numbers are drawn for a point, x1's first. They stay in separate statements because
        // the order in which function arguments are evaluated is unspecified, and swapping them
        // would give different points for the same seed. The remainder lies in 0 ... 100, both
        // ends included.
        int r1 = std::rand() % 101;
        int r2 = std::rand() % 101;
        double x1 = ingresso(c, r1);
        double x2 = ingresso(c, r2);
        v.push_back({r1, r2, x1, x2, previsione(uscita(c, x1, x2))});
    }
    return v;
}

std::string riga(const punto_classificato& p) {
    char testo[128];
    // Both inputs get six decimals, as in "Inputs: 0.250000:0.500000 -> previsione: 1", with a
    // newline that lets testo_di simply join the lines. The text must match the programs' output
    // byte for byte.
    std::snprintf(testo, sizeof testo, "Inputs: %f:%f -> previsione: %d\n", p.x1, p.x2, p.previsione);
    return testo;
}

int colonna_di(double x) {
    // The position is worked out in double and then cut towards zero, not rounded to the nearest:
    // x = 0.25 gives 425. riga_di does the same with the sign turned, so y = 0.25 gives row 275.
    double colonna = 100 * x + 400;
    return static_cast<int>(colonna);
}

int riga_di(double y) {
    double riga = 300 - 100 * y;
    return static_cast<int>(riga);
}

supporto::Immagine fotogramma(const classificatore& c, const std::vector<punto_classificato>& punti,
                              bool ombra, const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    disegna_scena(b, c.porta, c.tabella, c.legenda, ombra ? c.unita : std::vector<pesi>{}, a);
    // Points are drawn in list order over the finished scene, so they cover axes and sample discs,
    // and of two points on the same pixels the later one shows.
    for (const punto_classificato& p : punti) {
        circlefill(b, colonna_di(p.x1), riga_di(p.x2), 1,
                   colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO));
    }
    return copia_e_libera(b);
}

supporto::Immagine scena(int porta, int legenda) {
    BITMAP* b = finestra_in_memoria();
    // A code outside 0 ... 5 never reaches bersaglio or nome_porta: the table stays zero and the
    // empty name makes disegna_scena leave out the discs.
    bool valida = porta >= 0 && porta <= 5;
    int tabella[4] = {};
    for (int i = 0; i < 4 && valida; i++) tabella[i] = bersaglio(porta, i);
    disegna_scena(b, valida ? nome_porta(porta) : "", tabella, legenda);
    return copia_e_libera(b);
}

supporto::Immagine fotogramma_riproduzione(const std::string& porta, const int tabella[4], int legenda,
                                           const std::vector<tratto>& tratti, int epoca,
                                           const std::vector<pesi>& ombra, const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    disegna_scena(b, porta, tabella, legenda, ombra, a);
    // The segments go over the scene's axes and discs, and the number lands beside the "Epoca:"
    // that disegna_scena has written. The rings come last so that no segment crosses them.
    for (const tratto& t : tratti) line(b, t.c0, t.r0, t.c1, t.r1, colore(t.colore));
    scrivi(b, std::to_string(epoca).c_str(), 750, 20, supporto::ROSSO);
    // The same pixels as the discs in disegna_scena, in the same sample order; if one list moves
    // the other must follow.
    const int c[4] = {400, 400, 500, 500}, r[4] = {300, 200, 300, 200};
    anelli(b, a, tabella, c, r);
    return copia_e_libera(b);
}

namespace {

// Where the views other than the input plane keep the input plane's labels: the legend, "Epoca:"
// with the number (none when negative), the gate's name.
void etichette_di_vista(BITMAP* b, int porta, int legenda, int epoca, const aggiunte& a) {
    disegna_legenda(b, legenda, a);
    scrivi(b, parola(a, "Epoca:", "Epoch:"), 700, 20, supporto::ROSSO);
    // The classifiers' views pass -1 because they have no epoch, while epoch 0 is a real one and
    // is written. The gate code must be valid here, as it goes straight to nome_porta.
    if (epoca >= 0) scrivi(b, std::to_string(epoca).c_str(), 750, 20, supporto::ROSSO);
    scrivi(b, nome_porta(porta), 750, 10, supporto::NERO);
}

// A square of the hidden plane: its pixels (left column, top row, side) and the rectangle of
// (y1, y2) it shows. y1 lands on column trunc(s1 * y1 + c0), with s1 = side / (max1 - min1) and
// c0 = left - s1 * min1; y2 on row trunc(r0 - s2 * y2), with s2 = side / (max2 - min2) and
// r0 = top + side + s2 * min2; a pixel stands for y1 = (column - c0) / s1, y2 = (r0 - row) / s2.
struct quadrato {
    // Each max must be greater than its min, or the scales divide by zero; quadrato_di guarantees
    // it. For the unit square at (150, 50) with side 500, s1 is 500, c0 is 150 and r0 is 550, so
    // y1 = 0.5 falls on column 400 and y2 = 0.25 on row 425. y1(c) gives the value at the pixel's
    // left edge, y1(c + 1) at its right.
    int sinistra, alto, lato;
    double min1, max1, min2, max2;
    bool adattato;
    double s1() const { return lato / (max1 - min1); }
    double s2() const { return lato / (max2 - min2); }
    double c0() const { return sinistra - s1() * min1; }
    double r0() const { return alto + lato + s2() * min2; }
    int colonna(double y1) const { return static_cast<int>(s1() * y1 + c0()); }
    int riga(double y2) const { return static_cast<int>(r0() - s2() * y2); }
    double y1(int c) const { return (c - c0()) / s1(); }
    double y2(int r) const { return (r0() - r) / s2(); }
};

// The unit square at those pixels, or with `adatta` the box of the four samples' images through
// p_ext_1 and p_ext_2 with a tenth of its size as margin on each side, each side at least 0.01.
quadrato quadrato_di(int sinistra, int alto, int lato, const std::vector<pesi>& rete, bool adatta) {
    quadrato q{sinistra, alto, lato, 0, 1, 0, 1, adatta};
    if (!adatta) return q;
    double y1[4], y2[4];
    for (int i = 0; i < 4; i++) {
        y1[i] = sigmoide(INGRESSI[i][0], INGRESSI[i][1], rete[0]);
        y2[i] = sigmoide(INGRESSI[i][0], INGRESSI[i][1], rete[1]);
    }
    auto scatola = [](const double v[4], double* da, double* a) {
        *da = *std::min_element(v, v + 4);
        *a = *std::max_element(v, v + 4);
        // The margin is taken before either end moves, otherwise the second one would be computed
        // from a box already widened. Values from 0.40 to 0.50 give a margin of 0.01 and the range
        // 0.39 ... 0.51.
        double m = (*a - *da) / 10;
        *da -= m;
        *a += m;
        // With four equal images the span is zero: all at 0.5 gives 0.495 ... 0.505. Without this
        // the scale would divide by zero.
        if (*a - *da < 0.01) {
            double mezzo = (*da + *a) / 2;
            *da = mezzo - 0.005;
            *a = mezzo + 0.005;
        }
    };
    // The two sides are fitted separately, so the same distance in pixels can mean different
    // amounts of y1 and y2.
    scatola(y1, &q.min1, &q.max1);
    scatola(y2, &q.min2, &q.max2);
    return q;
}

// A square's ticks: 0, 0.5 and 1, or once fitted every multiple of the first step of 0.001,
// 0.002, 0.005, 0.01 ... 0.5, 1 that leaves at most five steps over its side, labelled with the
// step's decimals.
std::vector<std::pair<double, std::string>> tacche_del_lato(bool adattato, double da, double a) {
    // A square that is not fitted ignores the range passed in. For a fitted one from 0.39 to 0.51,
    // the step 0.02 would take about six steps, so 0.05 is chosen, and the whole multiples inside
    // the range are 8, 9 and 10: ticks "0.40", "0.45" and "0.50".
    if (!adattato) return {{0, "0"}, {0.5, "0.5"}, {1, "1"}};
    const double passi[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1};
    const int decimali[] = {3, 3, 3, 2, 2, 2, 1, 1, 1, 0};
    int k = 0;
    while (k < 9 && (a - da) / passi[k] > 5) k++;
    std::vector<std::pair<double, std::string>> v;
    // The loop counts multiples and multiplies, so rounding errors do not pile up as they would by
    // adding the step again and again.
    for (double n = std::ceil(da / passi[k]); n <= std::floor(a / passi[k]); n++) {
        // Adding 0.0 turns a negative zero into a plain one. ceil of a small negative number gives
        // -0, which would otherwise be printed with a minus sign.
        double t = n * passi[k] + 0.0;
        char testo[32];
        std::snprintf(testo, sizeof testo, "%.*f", decimali[k], t);
        v.push_back({t, testo});
    }
    return v;
}

// The square's axes along its bottom and left edges to 20 pixels past it, their ticks and labels,
// and their names.
void assi_del_quadrato(BITMAP* b, const quadrato& q, supporto::rgb cx, supporto::rgb cy) {
    using namespace supporto;
    // basso is the first row below the square's own pixels and the row where the smallest y2
    // falls, so the horizontal axis does not cover the square.
    int basso = q.alto + q.lato, destra = q.sinistra + q.lato;
    line(b, q.sinistra, basso, destra + 20, basso, colore(NERO));
    line(b, q.sinistra, basso, q.sinistra, q.alto - 20, colore(NERO));
    for (const auto& [t, testo] : tacche_del_lato(q.adattato, q.min1, q.max1)) {
        int c = q.colonna(t);
        line(b, c, basso + 1, c, basso + 5, colore(NERO));
        scrivi(b, testo.c_str(), c - 4 * static_cast<int>(testo.size()), basso + 10, NERO);
    }
    for (const auto& [t, testo] : tacche_del_lato(q.adattato, q.min2, q.max2)) {
        int r = q.riga(t);
        line(b, q.sinistra - 5, r, q.sinistra - 1, r, colore(NERO));
        scrivi(b, testo.c_str(), q.sinistra - 10 - 8 * static_cast<int>(testo.size()), r - 4, NERO);
    }
    scrivi(b, "y1", destra + 26, basso - 4, cx);
    scrivi(b, "y2", q.sinistra - 8, q.alto - 34, cy);
}

// pout's line in the square: every pixel whose four corners do not give bias + (w1*y1 + w2*y2)
// one sign.
void confine_nel_quadrato(BITMAP* b, const quadrato& q, const pesi& o) {
    for (int c = q.sinistra; c < q.sinistra + q.lato; c++)
        for (int r = q.alto; r < q.alto + q.lato; r++) {
            // The sum is zero where the sigmoid gives 0.5, so a change of sign marks the change of
            // prediction. A count of 0 or 4 means that the pixel lies wholly on one side. Testing
            // corners needs no division by a weight, so vertical and horizontal lines come out
            // like the others.
            int positivi = 0;
            for (int di = 0; di < 2; di++)
                for (int dj = 0; dj < 2; dj++)
                    positivi += o.bias + (o.w1 * q.y1(c + di) + o.w2 * q.y2(r + dj)) >= 0;
            if (positivi != 0 && positivi != 4) putpixel(b, c, r, colore(supporto::BLU));
        }
}

// The four samples' discs at (c[i], r[i]), then each one's inputs: right of and above its dot, or
// the first of left and above, right and below, left and below that overlaps no dot's square and
// no label before it.
void campioni(BITMAP* b, int porta, const int c[4], const int r[4]) {
    using namespace supporto;
    // The discs are all drawn before the first label, so that no disc can cover a label placed
    // earlier.
    for (int i = 0; i < 4; i++)
        circlefill(b, c[i], r[i], 3, colore(bersaglio(porta, i) == 1 ? VERDE : ROSSO));
    int lc[4] = {}, lr[4] = {};
    auto tocca = [](int c1, int r1, int w1, int h1, int c2, int r2, int w2, int h2) {
        // Rectangles that merely share an edge do not count as overlapping. The sizes passed below
        // are 24 by 8 for a label of three characters and 7 by 7 for a disc of radius 3.
        return c1 < c2 + w2 && c2 < c1 + w1 && r1 < r2 + h2 && r2 < r1 + h1;
    };
    for (int i = 0; i < 4; i++) {
        const int scarti[4][2] = {{6, -12}, {-30, -12}, {6, 5}, {-30, 5}};
        // The position kept when none of the four is free. If two samples fall on (400, 200), the
        // first label goes to (406, 188); the second finds that place taken and moves to (370,
        // 188).
        lc[i] = c[i] + 6;
        lr[i] = r[i] - 12;
        for (const auto& d : scarti) {
            int cc = c[i] + d[0], rr = r[i] + d[1];
            bool libero = true;
            for (int j = 0; j < 4; j++) {
                if (tocca(cc, rr, 24, 8, c[j] - 3, r[j] - 3, 7, 7)) libero = false;
                // Only labels before i have been placed; the later entries of lc and lr are still
                // zero and must not be tested.
                if (j < i && tocca(cc, rr, 24, 8, lc[j], lr[j], 24, 8)) libero = false;
            }
            if (libero) {
                lc[i] = cc;
                lr[i] = rr;
                break;
            }
        }
        std::string nome = std::to_string(INGRESSI[i][0]) + "," + std::to_string(INGRESSI[i][1]);
        scrivi(b, nome.c_str(), lc[i], lr[i], NERO);
    }
}

// Counts 8 pixels a byte, the width of Allegro's built-in font, which holds for ASCII text.
int larghezza_testo(const char* t) { return 8 * static_cast<int>(std::strlen(t)); }

// The gate's four targets.
void tabella_di(int porta, int tabella[4]) {
    for (int i = 0; i < 4; i++) tabella[i] = bersaglio(porta, i);
}

void disegna_piano_nascosto(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool ombra,
                            const aggiunte& a) {
    using namespace supporto;
    const pesi& o = rete[2];
    // The classifier's version builds this square again with the same numbers in order to place
    // its points; the two calls must stay alike.
    quadrato q = quadrato_di(150, 50, 500, rete, a.adatta);
    if (!ombra) clear_to_color(b, colore(BIANCO));
    // The shade fills the whole window and not just the square: column 0 of the unit square stands
    // for y1 = -0.3, a value no sigmoid gives but for which pout still has an output.
    for (int r = 0; r < ALTEZZA && ombra; r++) {
        double y2 = q.y2(r);
        for (int c = 0; c < LARGHEZZA; c++) putpixel(b, c, r, colore(tinta(sigmoide(q.y1(c), y2, o))));
    }
    int tabella[4];
    tabella_di(porta, tabella);
    testi_spiegazione(b, a, tabella, ombra, POSTI_NASCOSTO);
    confine_nel_quadrato(b, q, o);
    assi_del_quadrato(b, q, ROSSO, VERDE);
    int c[4], r[4];
    for (int i = 0; i < 4; i++) {
        double x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
        // A sample is placed by what the two input-side units make of it, so different samples may
        // land on the same pixel; campioni moves their labels apart.
        c[i] = q.colonna(sigmoide(x1, x2, rete[0]));
        r[i] = q.riga(sigmoide(x1, x2, rete[1]));
    }
    campioni(b, porta, c, r);
    etichette_di_vista(b, porta, 1, epoca, a);
    anelli(b, a, tabella, c, r);
}

}  // namespace

supporto::Immagine piano_nascosto(int porta, const std::vector<pesi>& rete, int epoca, bool ombra,
                                  const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    disegna_piano_nascosto(b, porta, rete, epoca, ombra, a);
    return copia_e_libera(b);
}

supporto::Immagine piano_nascosto_classificatore(const classificatore& c,
                                                 const std::vector<punto_classificato>& punti, bool ombra,
                                                 const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    // Recovers the gate code from the name. The search stops only on a match, so c.porta must be
    // one of the six names, as con_porta makes it.
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_piano_nascosto(b, porta, c.unita, -1, ombra, a);
    quadrato q = quadrato_di(150, 50, 500, c.unita, a.adatta);
    // Each point within the square.
    set_clip_rect(b, 150, 50, 649, 549);
    for (const punto_classificato& p : punti) {
        double y1 = sigmoide(p.x1, p.x2, c.unita[0]);
        double y2 = sigmoide(p.x1, p.x2, c.unita[1]);
        circlefill(b, q.colonna(y1), q.riga(y2), 1,
                   colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO));
    }
    return copia_e_libera(b);
}

namespace {

const supporto::rgb GRIGIO = 0xB6B6B6;

// The left plane has 200 pixels to a unit and its origin at (100, 400): x1 = 0.5 gives column 200.
// Inputs down to -1 give negative columns, which the callers' clip keeps out.
int colonna_sinistra(double x1) { return static_cast<int>(200 * x1 + 100); }
int riga_sinistra(double x2) { return static_cast<int>(400 - 200 * x2); }

// Axes from the square's left and bottom edges to 20 pixels past its far ones, through the
// origin (c0, r0), with `d` pixels from 0 to 1.
void assi_graduati(BITMAP* b, int c0, int r0, int sinistra, int basso, int destra, int alto, int d,
                   const char* nx, supporto::rgb cx, const char* ny, supporto::rgb cy) {
    using namespace supporto;
    line(b, sinistra, r0, destra + 20, r0, colore(NERO));
    line(b, c0, basso, c0, alto - 20, colore(NERO));
    // One table serves both axes, with positions as distances from the origin: for d = 200, the
    // ticks are at 0, 100 and 200 pixels. The "0" is therefore written twice, once below and once
    // on the left.
    const std::pair<const char*, int> tacche[] = {{"0", 0}, {"0.5", d / 2}, {"1", d}};
    for (const auto& [testo, t] : tacche) {
        int w = larghezza_testo(testo);
        line(b, c0 + t, r0 + 1, c0 + t, r0 + 5, colore(NERO));
        scrivi(b, testo, c0 + t - w / 2, r0 + 10, NERO);
        line(b, c0 - 5, r0 - t, c0 - 1, r0 - t, colore(NERO));
        scrivi(b, testo, c0 - 10 - w, r0 - t - 4, NERO);
    }
    scrivi(b, nx, destra + 26, r0 - 4, cx);
    scrivi(b, ny, c0 - 8, alto - 34, cy);
}

void disegna_piani(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool ombra,
                   const aggiunte& a) {
    using namespace supporto;
    const pesi& o = rete[2];
    quadrato q = quadrato_di(450, 150, 300, rete, a.adatta);
    if (ombra) {
        for (int r = 0; r < ALTEZZA; r++)
            for (int c = 0; c < LARGHEZZA; c++) {
                // The window is split at column 400. To the left the shade is the whole network's
                // output over the inputs, so pixel (200, 300) stands for (0.5, 0.5); to the right
                // it is pout's alone over (y1, y2), read through the square's own scale.
                double u = c < 400 ? uscita_unita(rete, (c - 100) / 200.0, (400 - r) / 200.0)
                                   : sigmoide(q.y1(c), q.y2(r), o);
                putpixel(b, c, r, colore(tinta(u)));
            }
    } else {
        clear_to_color(b, colore(BIANCO));
    }
    int tabella[4];
    tabella_di(porta, tabella);
    testi_spiegazione(b, a, tabella, ombra, POSTI_PIANI);
    // The grid: straight on the left, through the two input-side units on the right.
    for (int g = 0; g <= 4; g++) {
        line(b, 100 + 50 * g, 200, 100 + 50 * g, 400, colore(GRIGIO));
        line(b, 100, 400 - 50 * g, 300, 400 - 50 * g, colore(GRIGIO));
    }
    for (int verso = 0; verso < 2; verso++)
        for (int g = 0; g <= 4; g++) {
            int pc = 0, pr = 0;
            // verso 0 holds x1 still and runs along x2, verso 1 the reverse. The sigmoids bend the
            // straight grid lines, so each is followed through 101 points joined by short
            // segments; the point at k = 0 only sets the start.
            for (int k = 0; k <= 100; k++) {
                double t = k / 100.0, f = g / 4.0;
                double x1 = verso == 0 ? f : t, x2 = verso == 0 ? t : f;
                int c = q.colonna(sigmoide(x1, x2, rete[0]));
                int r = q.riga(sigmoide(x1, x2, rete[1]));
                if (k > 0) line(b, pc, pr, c, r, colore(GRIGIO));
                pc = c;
                pr = r;
            }
        }
    assi_graduati(b, 100, 400, 50, 450, 350, 150, 200, "x1", NERO, "x2", NERO);
    assi_del_quadrato(b, q, ROSSO, VERDE);
    // The lines below are drawn from x1 = -0.25 to 1.25 and may leave the plane by far, so they
    // are cut to its square.
    set_clip_rect(b, 50, 150, 349, 449);
    const rgb colori[2] = {ROSSO, VERDE};
    for (int u = 0; u < 2; u++) {
        // The unit's boundary w1*x1 + w2*x2 + bias = 0 solved for x2, with slope m and intercept
        // q, which hides the square q inside this loop. The second unit of net_classifier has m
        // about 2.019 and q about 0.213: its line runs from row 458 to row -147, and the clip
        // keeps the part inside.
        double m = -(rete[u].w1 / rete[u].w2);
        double q = -(rete[u].bias / rete[u].w2);
        line(b, 50, 400 - static_cast<int>(200 * (m * -0.25 + q)), 350,
             400 - static_cast<int>(200 * (m * 1.25 + q)), colore(colori[u]));
    }
    // The whole window must be open again here, or the right-hand square's boundary and discs and
    // the labels that follow would be cut away.
    set_clip_rect(b, 0, 0, LARGHEZZA - 1, ALTEZZA - 1);
    confine_nel_quadrato(b, q, o);
    int cs[4], rs[4], cd[4], rd[4];
    for (int i = 0; i < 4; i++) {
        double x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
        cs[i] = colonna_sinistra(x1);
        rs[i] = riga_sinistra(x2);
        cd[i] = q.colonna(sigmoide(x1, x2, rete[0]));
        rd[i] = q.riga(sigmoide(x1, x2, rete[1]));
    }
    campioni(b, porta, cs, rs);
    campioni(b, porta, cd, rd);
    etichette_di_vista(b, porta, 1, epoca, a);
    anelli(b, a, tabella, cs, rs);
    anelli(b, a, tabella, cd, rd);
}

}  // namespace

supporto::Immagine piani(int porta, const std::vector<pesi>& rete, int epoca, bool ombra, const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    disegna_piani(b, porta, rete, epoca, ombra, a);
    return copia_e_libera(b);
}

supporto::Immagine piani_classificatore(const classificatore& c, const std::vector<punto_classificato>& punti,
                                        bool ombra, const aggiunte& a) {
    BITMAP* b = finestra_in_memoria();
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_piani(b, porta, c.unita, -1, ombra, a);
    for (const punto_classificato& p : punti) {
        int tinta = colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO);
        // A point is drawn once in each plane, so the clip changes twice per point: without it, a
        // point outside one plane could mark the other or the margins. Both dots have the colour
        // of the network's prediction.
        set_clip_rect(b, 50, 150, 349, 449);
        circlefill(b, colonna_sinistra(p.x1), riga_sinistra(p.x2), 1, tinta);
        set_clip_rect(b, 450, 150, 749, 449);
        quadrato q = quadrato_di(450, 150, 300, c.unita, a.adatta);
        circlefill(b, q.colonna(sigmoide(p.x1, p.x2, c.unita[0])), q.riga(sigmoide(p.x1, p.x2, c.unita[1])),
                   1, tinta);
    }
    return copia_e_libera(b);
}

// The index reads the predictions for (0,0), (0,1), (1,0), (1,1) as four binary digits, the first
// the highest: 0,1,1,1 is 7, "OR", and 0,0,1,1 is 3, "x1". It must lie in 0 ... 15. English
// changes just the two constant functions.
const char* nome_funzione(int tabella, bool inglese) {
    if (inglese && tabella == 0) return "FALSE";
    if (inglese && tabella == 15) return "TRUE";
    const char* nomi[16] = {
        "FALSO", "AND",  "x1 AND NOT x2", "x1",           "NOT x1 AND x2", "x2",           "XOR",  "OR",
        "NOR",   "XNOR", "NOT x2",        "x1 OR NOT x2", "NOT x1",        "NOT x1 OR x2", "NAND", "VERO"};
    return nomi[tabella];
}

namespace {

// The output of panel k's unit at (x1, x2): p_ext_1, p_ext_2, or the network.
double uscita_pannello(const std::vector<pesi>& rete, int k, double x1, double x2) {
    return k < 2 ? sigmoide(x1, x2, rete[static_cast<size_t>(k)]) : uscita_unita(rete, x1, x2);
}

void disegna_unita(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool inglese,
                   bool spiega) {
    using namespace supporto;
    clear_to_color(b, colore(BIANCO));
    const rgb colori[3] = {ROSSO, VERDE, BLU};
    const char* nomi[3] = {"p_ext_1", "p_ext_2", "pout"};
    for (int k = 0; k < 3; k++) {
        // The panels start at columns 20, 280 and 540, each 240 pixels wide with 160 to a unit.
        // The origin is 40 pixels in from the left, on row 360, so a panel shows inputs from -0.25
        // to just under 1.25. The frame lies one pixel outside.
        int c0 = 20 + 260 * k;
        rect(b, c0 - 1, 159, c0 + 240, 400, colore(NERO));
        // Without weights the panels are left as empty frames; the labels after the loop are still
        // written.
        if (rete.empty()) continue;
        int lato[240][240];
        for (int r = 0; r < 240; r++)
            for (int i = 0; i < 240; i++) {
                double u = uscita_pannello(rete, k, (i - 40) / 160.0, (200 - r) / 160.0);
                putpixel(b, c0 + i, 160 + r, colore(tinta(u)));
                lato[r][i] = previsione(u);
            }
        // A second pass, because a pixel is compared with its right and lower neighbours, whose
        // predictions the first pass had not yet stored. The tests against 239 keep the last
        // column and row from reading outside the array.
        for (int r = 0; r < 240; r++)
            for (int i = 0; i < 240; i++)
                if ((i < 239 && lato[r][i + 1] != lato[r][i]) || (r < 239 && lato[r + 1][i] != lato[r][i]))
                    putpixel(b, c0 + i, 160 + r, colore(colori[k]));
        int tabella = 0;
        for (int s = 0; s < 4; s++) {
            int p = previsione(uscita_pannello(rete, k, INGRESSI[s][0], INGRESSI[s][1]));
            // Doubling before adding makes the first sample the highest digit, which is the order
            // nome_funzione expects.
            tabella = 2 * tabella + p;
            circlefill(b, c0 + 40 + 160 * INGRESSI[s][0], 360 - 160 * INGRESSI[s][1], 3,
                       colore(p == 1 ? VERDE : ROSSO));
        }
        scrivi(b, nomi[k], c0 + 120 - larghezza_testo(nomi[k]) / 2, 412, colori[k]);
        std::string testo = std::to_string(tabella >> 3) + std::to_string((tabella >> 2) & 1) +
                            std::to_string((tabella >> 1) & 1) + std::to_string(tabella & 1) + " " +
                            nome_funzione(tabella, inglese);
        scrivi(b, testo.c_str(), c0 + 120 - larghezza_testo(testo.c_str()) / 2, 424, NERO);
    }
    aggiunte lingua;
    lingua.inglese = inglese;
    etichette_di_vista(b, porta, 1, epoca, lingua);
    // With --explain, rings in the network's panel round the samples it predicts wrong.
    aggiunte a;
    a.spiega = spiega;
    a.unita = rete;
    int tabella[4], c[4], r[4];
    tabella_di(porta, tabella);
    for (int i = 0; i < 4; i++) {
        // The centres of the third panel's discs, columns 580 and 740 and rows 360 and 200; they
        // repeat the arithmetic used for k = 2 above and must follow any change to it.
        c[i] = 20 + 260 * 2 + 40 + 160 * INGRESSI[i][0];
        r[i] = 360 - 160 * INGRESSI[i][1];
    }
    anelli(b, a, tabella, c, r);
}

}  // namespace

supporto::Immagine unita_vista(int porta, const std::vector<pesi>& rete, int epoca, bool inglese,
                               bool spiega) {
    BITMAP* b = finestra_in_memoria();
    disegna_unita(b, porta, rete, epoca, inglese, spiega);
    return copia_e_libera(b);
}

supporto::Immagine unita_classificatore(const classificatore& c,
                                        const std::vector<punto_classificato>& punti) {
    BITMAP* b = finestra_in_memoria();
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_unita(b, porta, c.unita, -1, false, false);
    for (const punto_classificato& p : punti) {
        for (int k = 0; k < 3; k++) {
            int c0 = 20 + 260 * k;
            set_clip_rect(b, c0, 160, c0 + 239, 399);
            // The colour is the prediction of this panel's unit, not the one stored in the point,
            // so the same point may be green in one panel and red in another.
            int lato = previsione(uscita_pannello(c.unita, k, p.x1, p.x2));
            circlefill(b, static_cast<int>(160 * p.x1 + (c0 + 40)), static_cast<int>(360 - 160 * p.x2), 1,
                       colore(lato == 1 ? supporto::VERDE : supporto::ROSSO));
        }
        set_clip_rect(b, 0, 0, LARGHEZZA - 1, ALTEZZA - 1);
    }
    return copia_e_libera(b);
}

supporto::Immagine curva(int porta, int legenda, const std::vector<double>& errori,
                         const std::vector<int>& giusti, int epoca, supporto::rgb tinta, const aggiunte& a) {
    using namespace supporto;
    const rgb VERDE_SCURO = 0x00AA00;
    BITMAP* b = finestra_in_memoria();
    clear_to_color(b, colore(BIANCO));
    int tabella[4];
    tabella_di(porta, tabella);
    testi_spiegazione(b, a, tabella, false, POSTI_CURVA);
    // Lists are indexed by epoch, and entry 0 of the errors is never used. There must be at least
    // one epoch, and `epoca` may not exceed n.
    const int n = static_cast<int>(errori.size()) - 1;
    // The error's scale: the run's smallest and largest errors with a tenth of their span as
    // margin, at least 0.01 high about its middle.
    double lo = errori[1], hi = errori[1];
    // The scale covers the whole run, not just the epochs drawn so far, so the axes stay still
    // from one epoch's picture to the next.
    for (int e = 1; e <= n; e++) {
        lo = std::min(lo, errori[static_cast<size_t>(e)]);
        hi = std::max(hi, errori[static_cast<size_t>(e)]);
    }
    double m = (hi - lo) / 10;
    lo -= m;
    hi += m;
    if (hi - lo < 0.01) {
        double mezzo = (lo + hi) / 2;
        lo = mezzo - 0.005;
        hi = mezzo + 0.005;
    }
    // Epoch e on column trunc(640 / n * e + 100); an error E on row trunc(r0 - s * E) with
    // s = 440 / (hi - lo) and r0 = 520 + s * lo; a count k on row 520 - 110 * k.
    double sx = 640.0 / n, sy = 440 / (hi - lo), r0 = 80 + 440 + sy * lo;
    // With n = 64 an epoch takes 10 pixels and epoch 5 falls on column 150. Epoch n reaches column
    // 740, where the axis of the counts stands.
    auto colonna = [&](int e) { return static_cast<int>(sx * e + (100 - sx * 0)); };
    auto riga = [&](int e) { return static_cast<int>(r0 - sy * errori[static_cast<size_t>(e)]); };
    auto riga_conto = [&](int k) { return static_cast<int>(520 - 110.0 * k); };
    line(b, 100, 520, 750, 520, colore(NERO));
    line(b, 100, 520, 100, 70, colore(NERO));
    int passo = 1;
    // Picks the first step that needs at most ten intervals: n = 64 gives 10, with ticks from 0 to
    // 60. Past 100000 epochs the step stays at 10000.
    for (int p : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        passo = p;
        if (10 * p >= n) break;
    }
    for (int e = 0; e <= n; e += passo) {
        std::string t = std::to_string(e);
        line(b, colonna(e), 521, colonna(e), 525, colore(NERO));
        scrivi(b, t.c_str(), colonna(e) - larghezza_testo(t.c_str()) / 2, 530, NERO);
    }
    for (const auto& [v, testo] : tacche_del_lato(true, lo, hi)) {
        int r = static_cast<int>(r0 - sy * v);
        line(b, 95, r, 99, r, colore(NERO));
        scrivi(b, testo.c_str(), 90 - 8 * static_cast<int>(testo.size()), r - 4, NERO);
    }
    line(b, 740, 520, 740, 70, colore(VERDE_SCURO));
    for (int k = 0; k <= 4; k++) {
        line(b, 741, riga_conto(k), 745, riga_conto(k), colore(VERDE_SCURO));
        scrivi(b, std::to_string(k).c_str(), 750, riga_conto(k) - 4, VERDE_SCURO);
    }
    scrivi(b, parola(a, "epoca", "epoch"), 700, 545, NERO);
    scrivi(b, parola(a, "errore dell'epoca: somma di errore^2 / 2", "epoch's error: sum of error^2 / 2"), 60,
           56, NERO);
    // The count of samples right as steps, then the error over them.
    for (int e = 1; e <= epoca; e++) {
        int k = giusti[static_cast<size_t>(e)];
        // Epoch e fills the stretch from column e - 1 to column e at its own count. The upright
        // joining it to the previous height starts from epoch 2, since the first has nothing
        // before it.
        line(b, colonna(e - 1), riga_conto(k), colonna(e), riga_conto(k), colore(VERDE_SCURO));
        if (e > 1)
            line(b, colonna(e - 1), riga_conto(giusti[static_cast<size_t>(e - 1)]), colonna(e - 1),
                 riga_conto(k), colore(VERDE_SCURO));
    }
    for (int e = 1; e <= epoca; e++) {
        // There is no error for epoch 0, so the first segment shrinks to a single point at epoch
        // 1.
        int da = std::max(1, e - 1);
        line(b, colonna(da), riga(da), colonna(e), riga(e), colore(tinta));
    }
    // Before the first epoch there is no current value to mark, and the picture shows just axes
    // and labels. Both texts below end at column 740, whatever their length.
    if (epoca >= 1) {
        circlefill(b, colonna(epoca), riga(epoca), 3, colore(tinta));
        char valore[64];
        std::snprintf(valore, sizeof valore, "E = %.6f", errori[static_cast<size_t>(epoca)]);
        scrivi(b, valore, 740 - larghezza_testo(valore), 56, tinta);
        int k = giusti[static_cast<size_t>(epoca)];
        circlefill(b, colonna(epoca), riga_conto(k), 3, colore(VERDE_SCURO));
        std::snprintf(valore, sizeof valore,
                      a.inglese ? "right in the epoch: %d of 4" : "giusti nell'epoca: %d su 4", k);
        scrivi(b, valore, 740 - larghezza_testo(valore), 44, VERDE_SCURO);
    }
    etichette_di_vista(b, porta, legenda, epoca, a);
    return copia_e_libera(b);
}

std::vector<std::pair<int, int>> impronta(int raggio) {
    avvia_allegro();
    // Leaves two empty pixels on every side of the disc: radius 1 gives a side of 7 with the
    // centre at 3. The disc comes from Allegro's own circlefill, so the offsets, column first,
    // match the dots in the pictures.
    int lato = 2 * raggio + 5;
    int centro = lato / 2;
    BITMAP* b = create_bitmap_ex(32, lato, lato);
    if (b == nullptr) throw std::runtime_error("create_bitmap_ex");
    clear_to_color(b, 0);
    circlefill(b, centro, centro, raggio, colore(supporto::BIANCO));
    std::vector<std::pair<int, int>> v;
    for (int r = 0; r < lato; r++)
        for (int k = 0; k < lato; k++)
            if (getpixel(b, k, r) != 0) v.push_back({k - centro, r - centro});
    destroy_bitmap(b);
    return v;
}

supporto::Immagine ingrandita(const supporto::Immagine& im, int larghezza, int altezza) {
    supporto::Immagine g;
    g.larghezza = larghezza;
    g.altezza = altezza;
    for (int r = 0; r < altezza; r++) {
        // (r + 1/2) h is exact in a double, and so is its quotient where it is a whole number.
        int da_riga = static_cast<int>(std::floor((r + 0.5) * im.altezza / altezza));
        for (int c = 0; c < larghezza; c++)
            g.pixel.push_back(
                im.at(static_cast<int>(std::floor((c + 0.5) * im.larghezza / larghezza)), da_riga));
    }
    return g;
}

}  // namespace modello
