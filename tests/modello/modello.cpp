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
const int LARGHEZZA = 800;
const int ALTEZZA = 600;

// Allegro without a display: enough for memory bitmaps, its font and its primitives. Where the
// library already runs (a test that opened a window) it is used as it is: a second start-up
// would replace its system driver under the window.
void avvia_allegro() {
    if (system_driver != nullptr) return;
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) throw std::runtime_error("install_allegro");
}

int colore(supporto::rgb c) {
    return makecol32(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>(c & 0xFF));
}

supporto::rgb leggi(BITMAP* b, int colonna, int riga) {
    int p = getpixel(b, colonna, riga);
    return static_cast<supporto::rgb>((getr32(p) << 16) | (getg32(p) << 8) | getb32(p));
}

void scrivi(BITMAP* b, const char* testo, int colonna, int riga, supporto::rgb c) {
    textout_ex(b, font, testo, colonna, riga, colore(c), -1);
}

// The legend of one unit (flag 0) or three.
void disegna_legenda(BITMAP* b, int legenda) {
    using namespace supporto;
    if (legenda == 0) {
        scrivi(b, "Percettrone", 10, 10, ROSSO);
    } else {
        scrivi(b, "Percettrone 1", 10, 10, ROSSO);
        scrivi(b, "Percettrone 2", 10, 20, VERDE);
        scrivi(b, "Percettrone out", 10, 30, BLU);
    }
}

// Every pixel in the tint of the units' output at its point: 100 pixels a unit, the origin at
// pixel (400, 300), y upward.
void ombreggia(BITMAP* b, const std::vector<pesi>& unita) {
    for (int r = 0; r < ALTEZZA; r++) {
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
                   const std::vector<pesi>& ombra = {}) {
    using namespace supporto;
    if (ombra.empty()) {
        clear_to_color(b, colore(BIANCO));
    } else {
        ombreggia(b, ombra);
    }
    line(b, 400, 0, 400, 599, colore(NERO));
    line(b, 0, 300, 799, 300, colore(NERO));
    scrivi(b, "0", 390, 305, NERO);
    scrivi(b, "Epoca:", 700, 20, ROSSO);
    const int centri[4][2] = {{400, 300}, {400, 200}, {500, 300}, {500, 200}};
    for (int i = 0; i < 4 && !porta.empty(); i++) {
        circlefill(b, centri[i][0], centri[i][1], 3, colore(tabella[i] == 1 ? VERDE : ROSSO));
    }
    scrivi(b, porta.c_str(), 750, 10, NERO);
    disegna_legenda(b, legenda);
}

// The window's pixels read off the bitmap, which is then freed.
supporto::Immagine copia_e_libera(BITMAP* b) {
    supporto::Immagine im;
    im.larghezza = LARGHEZZA;
    im.altezza = ALTEZZA;
    im.pixel.resize(static_cast<size_t>(LARGHEZZA * ALTEZZA));
    for (int r = 0; r < ALTEZZA; r++)
        for (int k = 0; k < LARGHEZZA; k++) im.pixel[static_cast<size_t>(r * LARGHEZZA + k)] = leggi(b, k, r);
    destroy_bitmap(b);
    return im;
}

BITMAP* finestra_in_memoria() {
    avvia_allegro();
    BITMAP* b = create_bitmap_ex(32, LARGHEZZA, ALTEZZA);
    if (b == nullptr) throw std::runtime_error("create_bitmap_ex");
    return b;
}

}  // namespace

double ingresso_positivo(int r) { return static_cast<double>(r) * 0.01; }

double ingresso_simmetrico(int r) {
    double a = static_cast<double>(r) * 0.01;
    double b = a + a;
    return b - 1.0;
}

namespace {

// The classifier with its scene's gate name and truth table taken from the shared gate table.
classificatore con_porta(classificatore c, int porta) {
    c.porta = nome_porta(porta);
    for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
    return c;
}

}  // namespace

const classificatore& unit_classifier() {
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

double uscita_unita(const std::vector<pesi>& unita, double x1, double x2) {
    if (unita.size() == 1) return sigmoide(x1, x2, unita[0]);
    double y1 = sigmoide(x1, x2, unita[0]);
    double y2 = sigmoide(x1, x2, unita[1]);
    return sigmoide(y1, y2, unita[2]);
}

double uscita(const classificatore& c, double x1, double x2) { return uscita_unita(c.unita, x1, x2); }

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

std::vector<punto_classificato> punti(const classificatore& c, unsigned seme) {
    std::srand(seme);
    std::vector<punto_classificato> v;
    v.reserve(PUNTI);
    for (int i = 0; i < PUNTI; i++) {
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
    std::snprintf(testo, sizeof testo, "Inputs: %f:%f -> previsione: %d\n", p.x1, p.x2, p.previsione);
    return testo;
}

int colonna_di(double x) {
    double colonna = 100 * x + 400;
    return static_cast<int>(colonna);
}

int riga_di(double y) {
    double riga = 300 - 100 * y;
    return static_cast<int>(riga);
}

supporto::Immagine fotogramma(const classificatore& c, const std::vector<punto_classificato>& punti,
                              bool ombra) {
    BITMAP* b = finestra_in_memoria();
    disegna_scena(b, c.porta, c.tabella, c.legenda, ombra ? c.unita : std::vector<pesi>{});
    for (const punto_classificato& p : punti) {
        circlefill(b, colonna_di(p.x1), riga_di(p.x2), 1,
                   colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO));
    }
    return copia_e_libera(b);
}

supporto::Immagine scena(int porta, int legenda) {
    BITMAP* b = finestra_in_memoria();
    bool valida = porta >= 0 && porta <= 5;
    int tabella[4] = {};
    for (int i = 0; i < 4 && valida; i++) tabella[i] = bersaglio(porta, i);
    disegna_scena(b, valida ? nome_porta(porta) : "", tabella, legenda);
    return copia_e_libera(b);
}

supporto::Immagine fotogramma_riproduzione(const std::string& porta, const int tabella[4], int legenda,
                                           const std::vector<tratto>& tratti, int epoca,
                                           const std::vector<pesi>& ombra) {
    BITMAP* b = finestra_in_memoria();
    disegna_scena(b, porta, tabella, legenda, ombra);
    for (const tratto& t : tratti) line(b, t.c0, t.r0, t.c1, t.r1, colore(t.colore));
    scrivi(b, std::to_string(epoca).c_str(), 750, 20, supporto::ROSSO);
    return copia_e_libera(b);
}

namespace {

// Where the views other than the input plane keep the input plane's labels: the legend, "Epoca:"
// with the number (none when negative), the gate's name.
void etichette_di_vista(BITMAP* b, int porta, int legenda, int epoca) {
    disegna_legenda(b, legenda);
    scrivi(b, "Epoca:", 700, 20, supporto::ROSSO);
    if (epoca >= 0) scrivi(b, std::to_string(epoca).c_str(), 750, 20, supporto::ROSSO);
    scrivi(b, nome_porta(porta), 750, 10, supporto::NERO);
}

int colonna_nascosta(double y1) {
    double c = 500 * y1 + 150;
    return static_cast<int>(c);
}

int riga_nascosta(double y2) {
    double r = 550 - 500 * y2;
    return static_cast<int>(r);
}

int larghezza_testo(const char* t) { return 8 * static_cast<int>(std::strlen(t)); }

void disegna_piano_nascosto(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool ombra) {
    using namespace supporto;
    const pesi& o = rete[2];
    if (!ombra) clear_to_color(b, colore(BIANCO));
    for (int r = 0; r < ALTEZZA && ombra; r++) {
        double y2 = (550 - r) / 500.0;
        for (int c = 0; c < LARGHEZZA; c++)
            putpixel(b, c, r, colore(tinta(sigmoide((c - 150) / 500.0, y2, o))));
    }
    for (int c = 150; c < 650; c++)
        for (int r = 50; r < 550; r++) {
            int positivi = 0;
            for (int di = 0; di < 2; di++)
                for (int dj = 0; dj < 2; dj++) {
                    double y1 = (c - 150 + di) / 500.0;
                    double y2 = (549 - r + dj) / 500.0;
                    positivi += o.bias + (o.w1 * y1 + o.w2 * y2) >= 0;
                }
            if (positivi != 0 && positivi != 4) putpixel(b, c, r, colore(BLU));
        }
    line(b, 150, 550, 670, 550, colore(NERO));
    line(b, 150, 550, 150, 30, colore(NERO));
    const std::pair<const char*, int> tacche[] = {{"0", 0}, {"0.5", 250}, {"1", 500}};
    for (const auto& [testo, d] : tacche) {
        int w = larghezza_testo(testo);
        line(b, 150 + d, 551, 150 + d, 555, colore(NERO));
        scrivi(b, testo, 150 + d - w / 2, 560, NERO);
        line(b, 145, 550 - d, 149, 550 - d, colore(NERO));
        scrivi(b, testo, 140 - w, 546 - d, NERO);
    }
    scrivi(b, "y1", 676, 546, ROSSO);
    scrivi(b, "y2", 142, 16, VERDE);
    int c[4], r[4];
    for (int i = 0; i < 4; i++) {
        double x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
        c[i] = colonna_nascosta(sigmoide(x1, x2, rete[0]));
        r[i] = riga_nascosta(sigmoide(x1, x2, rete[1]));
        circlefill(b, c[i], r[i], 3, colore(bersaglio(porta, i) == 1 ? VERDE : ROSSO));
    }
    for (int i = 0; i < 4; i++) {
        std::string nome = std::to_string(INGRESSI[i][0]) + "," + std::to_string(INGRESSI[i][1]);
        scrivi(b, nome.c_str(), c[i] + 6, r[i] - 12, NERO);
    }
    etichette_di_vista(b, porta, 1, epoca);
}

}  // namespace

supporto::Immagine piano_nascosto(int porta, const std::vector<pesi>& rete, int epoca, bool ombra) {
    BITMAP* b = finestra_in_memoria();
    disegna_piano_nascosto(b, porta, rete, epoca, ombra);
    return copia_e_libera(b);
}

supporto::Immagine piano_nascosto_classificatore(const classificatore& c,
                                                 const std::vector<punto_classificato>& punti, bool ombra) {
    BITMAP* b = finestra_in_memoria();
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_piano_nascosto(b, porta, c.unita, -1, ombra);
    for (const punto_classificato& p : punti) {
        double y1 = sigmoide(p.x1, p.x2, c.unita[0]);
        double y2 = sigmoide(p.x1, p.x2, c.unita[1]);
        circlefill(b, colonna_nascosta(y1), riga_nascosta(y2), 1,
                   colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO));
    }
    return copia_e_libera(b);
}

namespace {

const supporto::rgb GRIGIO = 0xB6B6B6;

int colonna_sinistra(double x1) { return static_cast<int>(200 * x1 + 100); }
int riga_sinistra(double x2) { return static_cast<int>(400 - 200 * x2); }
int colonna_destra(double y1) { return static_cast<int>(300 * y1 + 450); }
int riga_destra(double y2) { return static_cast<int>(450 - 300 * y2); }

// Axes from the square's left and bottom edges to 20 pixels past its far ones, through the
// origin (c0, r0), with `d` pixels from 0 to 1.
void assi_graduati(BITMAP* b, int c0, int r0, int sinistra, int basso, int destra, int alto, int d,
                   const char* nx, supporto::rgb cx, const char* ny, supporto::rgb cy) {
    using namespace supporto;
    line(b, sinistra, r0, destra + 20, r0, colore(NERO));
    line(b, c0, basso, c0, alto - 20, colore(NERO));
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

void campioni(BITMAP* b, int porta, const int c[4], const int r[4]) {
    using namespace supporto;
    for (int i = 0; i < 4; i++)
        circlefill(b, c[i], r[i], 3, colore(bersaglio(porta, i) == 1 ? VERDE : ROSSO));
    for (int i = 0; i < 4; i++) {
        std::string nome = std::to_string(INGRESSI[i][0]) + "," + std::to_string(INGRESSI[i][1]);
        scrivi(b, nome.c_str(), c[i] + 6, r[i] - 12, NERO);
    }
}

void disegna_piani(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool ombra) {
    using namespace supporto;
    const pesi& o = rete[2];
    if (ombra) {
        for (int r = 0; r < ALTEZZA; r++)
            for (int c = 0; c < LARGHEZZA; c++) {
                double u = c < 400 ? uscita_unita(rete, (c - 100) / 200.0, (400 - r) / 200.0)
                                   : sigmoide((c - 450) / 300.0, (450 - r) / 300.0, o);
                putpixel(b, c, r, colore(tinta(u)));
            }
    } else {
        clear_to_color(b, colore(BIANCO));
    }
    // The grid: straight on the left, through the two input-side units on the right.
    for (int g = 0; g <= 4; g++) {
        line(b, 100 + 50 * g, 200, 100 + 50 * g, 400, colore(GRIGIO));
        line(b, 100, 400 - 50 * g, 300, 400 - 50 * g, colore(GRIGIO));
    }
    for (int verso = 0; verso < 2; verso++)
        for (int g = 0; g <= 4; g++) {
            int pc = 0, pr = 0;
            for (int k = 0; k <= 100; k++) {
                double t = k / 100.0, f = g / 4.0;
                double x1 = verso == 0 ? f : t, x2 = verso == 0 ? t : f;
                int c = colonna_destra(sigmoide(x1, x2, rete[0]));
                int r = riga_destra(sigmoide(x1, x2, rete[1]));
                if (k > 0) line(b, pc, pr, c, r, colore(GRIGIO));
                pc = c;
                pr = r;
            }
        }
    assi_graduati(b, 100, 400, 50, 450, 350, 150, 200, "x1", NERO, "x2", NERO);
    set_clip_rect(b, 50, 150, 349, 449);
    const rgb colori[2] = {ROSSO, VERDE};
    for (int u = 0; u < 2; u++) {
        double m = -(rete[u].w1 / rete[u].w2);
        double q = -(rete[u].bias / rete[u].w2);
        line(b, 50, 400 - static_cast<int>(200 * (m * -0.25 + q)), 350,
             400 - static_cast<int>(200 * (m * 1.25 + q)), colore(colori[u]));
    }
    set_clip_rect(b, 0, 0, LARGHEZZA - 1, ALTEZZA - 1);
    for (int c = 450; c < 750; c++)
        for (int r = 150; r < 450; r++) {
            int positivi = 0;
            for (int di = 0; di < 2; di++)
                for (int dj = 0; dj < 2; dj++)
                    positivi +=
                        o.bias + (o.w1 * ((c - 450 + di) / 300.0) + o.w2 * ((449 - r + dj) / 300.0)) >= 0;
            if (positivi != 0 && positivi != 4) putpixel(b, c, r, colore(BLU));
        }
    assi_graduati(b, 450, 450, 450, 450, 750, 150, 300, "y1", ROSSO, "y2", VERDE);
    int cs[4], rs[4], cd[4], rd[4];
    for (int i = 0; i < 4; i++) {
        double x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
        cs[i] = colonna_sinistra(x1);
        rs[i] = riga_sinistra(x2);
        cd[i] = colonna_destra(sigmoide(x1, x2, rete[0]));
        rd[i] = riga_destra(sigmoide(x1, x2, rete[1]));
    }
    campioni(b, porta, cs, rs);
    campioni(b, porta, cd, rd);
    etichette_di_vista(b, porta, 1, epoca);
}

}  // namespace

supporto::Immagine piani(int porta, const std::vector<pesi>& rete, int epoca, bool ombra) {
    BITMAP* b = finestra_in_memoria();
    disegna_piani(b, porta, rete, epoca, ombra);
    return copia_e_libera(b);
}

supporto::Immagine piani_classificatore(const classificatore& c, const std::vector<punto_classificato>& punti,
                                        bool ombra) {
    BITMAP* b = finestra_in_memoria();
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_piani(b, porta, c.unita, -1, ombra);
    for (const punto_classificato& p : punti) {
        int tinta = colore(p.previsione == 1 ? supporto::VERDE : supporto::ROSSO);
        set_clip_rect(b, 50, 150, 349, 449);
        circlefill(b, colonna_sinistra(p.x1), riga_sinistra(p.x2), 1, tinta);
        set_clip_rect(b, 450, 150, 749, 449);
        circlefill(b, colonna_destra(sigmoide(p.x1, p.x2, c.unita[0])),
                   riga_destra(sigmoide(p.x1, p.x2, c.unita[1])), 1, tinta);
    }
    return copia_e_libera(b);
}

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

void disegna_unita(BITMAP* b, int porta, const std::vector<pesi>& rete, int epoca, bool inglese) {
    using namespace supporto;
    clear_to_color(b, colore(BIANCO));
    const rgb colori[3] = {ROSSO, VERDE, BLU};
    const char* nomi[3] = {"p_ext_1", "p_ext_2", "pout"};
    for (int k = 0; k < 3; k++) {
        int c0 = 20 + 260 * k;
        rect(b, c0 - 1, 159, c0 + 240, 400, colore(NERO));
        if (rete.empty()) continue;
        int lato[240][240];
        for (int r = 0; r < 240; r++)
            for (int i = 0; i < 240; i++) {
                double u = uscita_pannello(rete, k, (i - 40) / 160.0, (200 - r) / 160.0);
                putpixel(b, c0 + i, 160 + r, colore(tinta(u)));
                lato[r][i] = previsione(u);
            }
        for (int r = 0; r < 240; r++)
            for (int i = 0; i < 240; i++)
                if ((i < 239 && lato[r][i + 1] != lato[r][i]) || (r < 239 && lato[r + 1][i] != lato[r][i]))
                    putpixel(b, c0 + i, 160 + r, colore(colori[k]));
        int tabella = 0;
        for (int s = 0; s < 4; s++) {
            int p = previsione(uscita_pannello(rete, k, INGRESSI[s][0], INGRESSI[s][1]));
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
    etichette_di_vista(b, porta, 1, epoca);
}

}  // namespace

supporto::Immagine unita_vista(int porta, const std::vector<pesi>& rete, int epoca, bool inglese) {
    BITMAP* b = finestra_in_memoria();
    disegna_unita(b, porta, rete, epoca, inglese);
    return copia_e_libera(b);
}

supporto::Immagine unita_classificatore(const classificatore& c,
                                        const std::vector<punto_classificato>& punti) {
    BITMAP* b = finestra_in_memoria();
    int porta = 0;
    while (c.porta != nome_porta(porta)) porta++;
    disegna_unita(b, porta, c.unita, -1, false);
    for (const punto_classificato& p : punti) {
        for (int k = 0; k < 3; k++) {
            int c0 = 20 + 260 * k;
            set_clip_rect(b, c0, 160, c0 + 239, 399);
            int lato = previsione(uscita_pannello(c.unita, k, p.x1, p.x2));
            circlefill(b, static_cast<int>(160 * p.x1 + (c0 + 40)), static_cast<int>(360 - 160 * p.x2), 1,
                       colore(lato == 1 ? supporto::VERDE : supporto::ROSSO));
        }
        set_clip_rect(b, 0, 0, LARGHEZZA - 1, ALTEZZA - 1);
    }
    return copia_e_libera(b);
}

supporto::Immagine curva(int porta, int legenda, const std::vector<double>& errori, int epoca,
                         supporto::rgb tinta) {
    using namespace supporto;
    BITMAP* b = finestra_in_memoria();
    clear_to_color(b, colore(BIANCO));
    const int n = static_cast<int>(errori.size()) - 1;
    double massimo = 0;
    for (int e = 1; e <= n; e++) massimo = std::max(massimo, errori[static_cast<size_t>(e)]);
    const double alti[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2};
    const char* nomi_alti[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5", "1", "2"};
    const char* nomi_meta[] = {"0.005", "0.01", "0.025", "0.05", "0.1", "0.25", "0.5", "1"};
    int s = 0;
    while (s < 7 && alti[s] < massimo) s++;
    auto colonna = [&](int e) { return 100 + 640 * e / n; };
    auto riga = [&](int e) { return 520 - static_cast<int>(440 * errori[static_cast<size_t>(e)] / alti[s]); };
    line(b, 100, 520, 750, 520, colore(NERO));
    line(b, 100, 520, 100, 70, colore(NERO));
    int passo = 1;
    for (int p : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        passo = p;
        if (10 * p >= n) break;
    }
    for (int e = 0; e <= n; e += passo) {
        std::string t = std::to_string(e);
        line(b, colonna(e), 521, colonna(e), 525, colore(NERO));
        scrivi(b, t.c_str(), colonna(e) - larghezza_testo(t.c_str()) / 2, 530, NERO);
    }
    const std::pair<const char*, int> tacche[] = {{"0", 520}, {nomi_meta[s], 300}, {nomi_alti[s], 80}};
    for (const auto& [testo, r] : tacche) {
        line(b, 95, r, 99, r, colore(NERO));
        scrivi(b, testo, 90 - larghezza_testo(testo), r - 4, NERO);
    }
    scrivi(b, "epoca", 700, 545, NERO);
    scrivi(b, "errore dell'epoca: somma di errore^2 / 2", 60, 56, NERO);
    for (int e = 1; e <= epoca; e++) {
        int da = std::max(1, e - 1);
        line(b, colonna(da), riga(da), colonna(e), riga(e), colore(tinta));
    }
    if (epoca >= 1) {
        circlefill(b, colonna(epoca), riga(epoca), 3, colore(tinta));
        char valore[64];
        std::snprintf(valore, sizeof valore, "E = %.6f", errori[static_cast<size_t>(epoca)]);
        scrivi(b, valore, 740 - larghezza_testo(valore), 56, tinta);
    }
    etichette_di_vista(b, porta, legenda, epoca);
    return copia_e_libera(b);
}

std::vector<std::pair<int, int>> impronta(int raggio) {
    avvia_allegro();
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
