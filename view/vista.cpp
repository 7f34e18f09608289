#include "view/vista.h"

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "core/porte.h"

namespace {

// The pixels a unit across and up, and the pixel of the plane's origin (a whole one in every
// mapping in use).
double scala_x(mappa_del_piano m) { return m.area.larghezza / (m.piano.x_max - m.piano.x_min); }
double scala_y(mappa_del_piano m) { return m.area.altezza / (m.piano.y_max - m.piano.y_min); }
double colonna_zero(mappa_del_piano m) { return m.area.colonna - scala_x(m) * m.piano.x_min; }
double riga_zero(mappa_del_piano m) { return m.area.riga + m.area.altezza + scala_y(m) * m.piano.y_min; }

// The row of a line's end: the origin's row less the truncated scaled height, or false when
// the height has no int value (infinite, NaN, too large) or the row itself would not fit in one.
bool riga_estremo(mappa_del_piano m, double altezza, int* riga) {
    double scalata = scala_y(m) * altezza;
    // Any double strictly between INT_MIN - 1 and INT_MAX + 1 truncates to an int.
    if (!(scalata > static_cast<double>(INT_MIN) - 1.0 && scalata < static_cast<double>(INT_MAX) + 1.0)) {
        return false;
    }
    long long r = static_cast<long long>(riga_zero(m)) - static_cast<int>(scalata);
    if (r < INT_MIN || r > INT_MAX) {
        return false;
    }
    *riga = static_cast<int>(r);
    return true;
}

// Marks drawn within one rectangle of the bitmap: the clipping set for as long as it lives, then
// put back as it was.
class ritaglio {
  public:
    ritaglio(BITMAP* b, rettangolo r) : b_(b), cl_(b->cl), ct_(b->ct), cr_(b->cr), cb_(b->cb) {
        set_clip_rect(b, std::max(r.colonna, cl_), std::max(r.riga, ct_),
                      std::min(r.colonna + r.larghezza, cr_) - 1, std::min(r.riga + r.altezza, cb_) - 1);
    }
    ritaglio(const ritaglio&) = delete;
    ritaglio& operator=(const ritaglio&) = delete;
    ~ritaglio() { set_clip_rect(b_, cl_, ct_, cr_ - 1, cb_ - 1); }

  private:
    BITMAP* b_;
    int cl_, ct_, cr_, cb_;
};

// Allegro's line walks every row between its ends, seen or not: ends millions of rows away take
// milliseconds, ends more than about 1.07e9 rows apart overflow its int arithmetic (nothing is
// drawn, or the call never returns). Within this many rows of the window the walk is cheap.
constexpr long long MARGINE_RIGHE = 4096;

bool vicino_all_area(const BITMAP* b, long long riga) {
    return riga >= b->ct - MARGINE_RIGHE && riga < b->cb + MARGINE_RIGHE;
}

// The column of Allegro's walk for a steep line (more rows than columns, left end first) after
// k rows from its first end: the walk's error term starts at 2dx - n and gains 2dx a row, and
// every time it is not negative the column moves one right and the term drops by 2n, so the
// column has moved floor((2dx*k + n) / 2n) times. 64-bit integers hold every int line exactly.
long long colonna_ripida(long long colonna_iniziale, long long dx, long long n, long long k) {
    return colonna_iniziale + (2 * dx * k + n) / (2 * n);
}

// The rows of a steep line that fall inside the bitmap's clipping, drawn as the library's walk
// draws them, one vline for each run of rows on the same column; the rows outside are never
// visited.
void traccia_ripida(BITMAP* b, int colonna_1, int riga_1, int colonna_2, int riga_2, int colore) {
    long long dx = static_cast<long long>(colonna_2) - colonna_1;
    long long dy = static_cast<long long>(riga_2) - riga_1;
    long long verso = dy < 0 ? -1 : 1;
    long long n = dy * verso;
    // k counts rows from the first end; row = riga_1 + verso * k.
    long long alto = b->ct;
    long long basso = b->cb - 1LL;
    long long primo = std::max(0LL, verso > 0 ? alto - riga_1 : riga_1 - basso);
    long long ultimo = std::min(n, verso > 0 ? basso - riga_1 : riga_1 - alto);
    long long inizio = primo;
    while (inizio <= ultimo) {
        long long colonna = colonna_ripida(colonna_1, dx, n, inizio);
        long long fine = inizio;
        while (fine < ultimo && colonna_ripida(colonna_1, dx, n, fine + 1) == colonna) {
            fine++;
        }
        vline(b, static_cast<int>(colonna), static_cast<int>(riga_1 + verso * inizio),
              static_cast<int>(riga_1 + verso * fine), colore);
        inizio = fine + 1;
    }
}

// The shade's tints, from output 0 to 1, as (red, green, blue): exact colours of the default
// palette, light enough for the lines and dots drawn over them to stand out on a projector. The
// green side is brighter than the red side at every step, so the two sides also differ for
// students who tell red from green poorly.
struct tinta {
    double fino_a;
    int rosso;
    int verde;
    int blu;
};
constexpr tinta TINTE[NUMERO_TINTE] = {
    {0.2, 0xFF, 0x7D, 0x7D},  // prediction 0, output near 0
    {0.4, 0xFF, 0xB6, 0xB6},  // prediction 0
    {0.5, 0xFF, 0xDB, 0xB6},  // prediction 0, hesitating
    {0.6, 0xEB, 0xFF, 0xB6},  // prediction 1, hesitating
    {0.8, 0xB6, 0xFF, 0xB6},  // prediction 1
    {2.0, 0x7D, 0xFF, 0x7D},  // prediction 1, output near 1 (the end lies past any output)
};

// The palest red, the tint of an output just under 0.5.
constexpr int TINTA_INCERTA_ZERO = 2;

// The tint's place in TINTE: the first whose end lies above the output; a NaN, whose prediction
// is 0, takes the palest red.
int indice_tinta(double uscita) {
    if (std::isnan(uscita)) return TINTA_INCERTA_ZERO;
    int i = 0;
    while (i < NUMERO_TINTE - 1 && !(uscita < TINTE[i].fino_a)) i++;
    return i;
}

// The weighted sum at which the output reaches the end of tint i: the sigmoid's inverse,
// log(p / (1 - p)).
double somma_di_soglia(int i) {
    double p = TINTE[i].fino_a;
    return std::log(p / (1 - p));
}

// How near to a tint's end a sum must come before its output is worked out rather than
// inferred: far wider than the few units in the last place by which the computed output and
// the inverse above may miss the true sigmoid, far narrower than a pixel's step of the sum.
constexpr double MARGINE_SOGLIA = 1e-9;

// What the output unit of the shade is fed at one pixel of a row: the plane's point itself, or
// the two input-side units' outputs there. Either grows or falls steadily along a row.
struct ingressi {
    double u1;
    double u2;
};

double x_del_pixel(mappa_del_piano m, int colonna) { return (colonna - colonna_zero(m)) / scala_x(m); }
double y_del_pixel(mappa_del_piano m, int riga) { return (riga_zero(m) - riga) / scala_y(m); }

// A mapping's column arithmetic worked out once, for the shade's many pixels: the same values as
// x_del_pixel's.
struct colonne_della_mappa {
    double colonna_zero;
    double scala;
};

colonne_della_mappa colonne_di(mappa_del_piano m) { return {colonna_zero(m), scala_x(m)}; }

ingressi ingressi_del_pixel(const rete_del_piano& rete, colonne_della_mappa m, int colonna, double y) {
    double x_piano = (colonna - m.colonna_zero) / m.scala;
    if (rete.numero == 1) return {x_piano, y};
    return {funzione_sigmoide(x_piano, y, rete.p[0]), funzione_sigmoide(x_piano, y, rete.p[1])};
}

// One row of the shade, worked out by parts. Each input of the output unit runs steadily
// between its values at the two ends of a run of pixels, and the output unit's sum runs
// steadily with each input, so over the run the sum lies between its values at the four
// combinations of the ends' inputs. When that range keeps clear of the sums at which a tint
// ends, every pixel of the run takes one tint; otherwise the run is split in two, down to pixels
// worked out on their own. A NaN anywhere splits it down to single pixels.
struct riga_ombra {
    BITMAP* b;
    const rete_del_piano& rete;
    colonne_della_mappa mappa;
    int riga;
    double y;
    const int* colori;
    const double* soglie;
};

// Where to split a run that may change tint: at the pixel where the output unit's sum, were it
// to run at an even pace between the run's two ends, would cross the end of a tint nearest to
// its value at the first end. Along a row the sum runs nearly evenly, so this is mostly the very
// pixel of the change, and a change costs a few halvings instead of ten; without such an end
// between the two values (or with a NaN), the middle.
int dove_dividere(const riga_ombra& r, int a, ingressi ia, int z, ingressi iz) {
    const percettrone& out = r.rete.p[r.rete.numero - 1];
    double da = somma_pesata(ia.u1, ia.u2, out);
    double dz = somma_pesata(iz.u1, iz.u2, out);
    double piu_vicina = NAN;
    for (int i = 0; i < NUMERO_TINTE - 1; i++) {
        double soglia = r.soglie[i];
        bool tra = (da < soglia && soglia < dz) || (dz < soglia && soglia < da);
        if (tra && !(std::fabs(soglia - da) >= std::fabs(piu_vicina - da))) piu_vicina = soglia;
    }
    if (std::isnan(piu_vicina)) return a + (z - a) / 2;
    double quota = (piu_vicina - da) / (dz - da);
    int m = a + static_cast<int>(quota * (z - a));
    return std::clamp(m, a + 1, z - 1);
}

void riempi(const riga_ombra& r, int a, ingressi ia, int z, ingressi iz) {
    const percettrone& out = r.rete.p[r.rete.numero - 1];
    if (z - a <= 1) {
        putpixel(r.b, a, r.riga, r.colori[indice_tinta(funzione_sigmoide(ia.u1, ia.u2, out))]);
        putpixel(r.b, z, r.riga, r.colori[indice_tinta(funzione_sigmoide(iz.u1, iz.u2, out))]);
        return;
    }
    double minima = HUGE_VAL;
    double massima = -HUGE_VAL;
    bool numeri = true;
    for (double u1 : {ia.u1, iz.u1}) {
        for (double u2 : {ia.u2, iz.u2}) {
            double s = somma_pesata(u1, u2, out);
            numeri = numeri && !std::isnan(s);
            minima = std::min(minima, s);
            massima = std::max(massima, s);
        }
    }
    // Sums that keep clear of every tint's end give outputs of one tint, the one below the
    // first end above them.
    int prima = 0;
    bool una = numeri;
    for (int i = 0; i < NUMERO_TINTE - 1 && una; i++) {
        double soglia = r.soglie[i];
        una = massima < soglia - MARGINE_SOGLIA || minima > soglia + MARGINE_SOGLIA;
        prima += minima > soglia ? 1 : 0;
    }
    if (una) {
        hline(r.b, a, r.riga, z, r.colori[prima]);
        return;
    }
    int m = dove_dividere(r, a, ia, z, iz);
    ingressi im = ingressi_del_pixel(r.rete, r.mappa, m, r.y);
    riempi(r, a, ia, m, im);
    riempi(r, m, im, z, iz);
}

}  // namespace

double soglia_tinta(int i) { return i < NUMERO_TINTE - 1 ? TINTE[i].fino_a : 1.0; }

int colore_tinta(double uscita) {
    const tinta& t = TINTE[indice_tinta(uscita)];
    return makecol(t.rosso, t.verde, t.blu);
}

void ombreggia(BITMAP* b, const rete_del_piano& rete, mappa_del_piano mappa) {
    ombreggia_zona(b, rete, mappa, rettangolo{0, 0, b->w, b->h});
}

void ombreggia_zona(BITMAP* b, const rete_del_piano& rete, mappa_del_piano mappa, rettangolo zona) {
    int colori[NUMERO_TINTE];
    double soglie[NUMERO_TINTE - 1];
    for (int i = 0; i < NUMERO_TINTE; i++) {
        colori[i] = makecol(TINTE[i].rosso, TINTE[i].verde, TINTE[i].blu);
        if (i < NUMERO_TINTE - 1) soglie[i] = somma_di_soglia(i);
    }
    int prima = std::max(zona.colonna, 0);
    int ultima = std::min(zona.colonna + zona.larghezza, b->w) - 1;
    for (int riga = std::max(zona.riga, 0);
         riga < std::min(zona.riga + zona.altezza, b->h) && prima <= ultima; riga++) {
        double y = y_del_pixel(mappa, riga);
        riga_ombra r{b, rete, colonne_di(mappa), riga, y, colori, soglie};
        riempi(r, prima, ingressi_del_pixel(rete, r.mappa, prima, y), ultima,
               ingressi_del_pixel(rete, r.mappa, ultima, y));
    }
}

const char* parola(parole p, const char* testo) { return p.traduci == nullptr ? testo : p.traduci(testo); }

std::string frase(parole p, const char* modello, std::initializer_list<std::string_view> parti) {
    const char* tradotto = parola(p, modello);
    if (p.componi != nullptr) return p.componi(tradotto, parti);
    // The programs' own words name their pieces in order.
    std::string s;
    const std::string_view* pezzo = parti.begin();
    for (const char* c = tradotto; *c != '\0'; c++) {
        if (c[0] == '%' && c[1] == 's' && pezzo != parti.end()) {
            s += *pezzo++;
            c++;
        } else {
            s += *c;
        }
    }
    return s;
}

void scrivi_testo(BITMAP* b, const char* testo, int colonna, int riga, int colore) {
    textout_ex(b, font, testo, colonna, riga, colore, -1);
}

int colore_rosso() { return makecol(255, 0, 0); }
int colore_verde() { return makecol(0, 255, 0); }
int colore_blu() { return makecol(0, 0, 255); }
int colore_nero() { return makecol(0, 0, 0); }
int colore_bianco() { return makecol(255, 255, 255); }
// A grey of the default palette itself, so the window, the pictures and the films show it exactly.
int colore_grigio() { return makecol(0xB6, 0xB6, 0xB6); }
int colore_anello() { return makecol(255, 0, 255); }

void cls(BITMAP* b, int tipo, int legenda, parole p) {
    clear_to_color(b, colore_bianco());
    disegna_assi(b);
    disegna_punti(b, tipo, p);
    disegna_legenda(b, legenda, p);
}

void disegna_assi(BITMAP* b) {
    int nero = colore_nero();
    pixel o = pixel_di(MAPPA_INGRESSI, {0, 0});
    rettangolo a = MAPPA_INGRESSI.area;
    line(b, o.colonna, a.riga, o.colonna, a.riga + a.altezza - 1, nero);
    line(b, a.colonna, o.riga, a.colonna + a.larghezza - 1, o.riga, nero);
    scrivi_testo(b, "0", o.colonna - 10, o.riga + 5, nero);
}

void disegna_punti(BITMAP* b, int tipo, parole p) {
    scrivi_testo(b, parola(p, "Epoca:"), LARGHEZZA_FOTOGRAMMA - 100, 20, colore_rosso());
    if (!porta_valida(tipo)) {
        return;
    }
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        pixel p = coordinate(x[i][0], x[i][1]);
        int colore = uscita_porta(tipo, i) == 1 ? colore_verde() : colore_rosso();
        circlefill(b, p.colonna, p.riga, 3, colore);
    }
    scrivi_testo(b, nome_porta(tipo), LARGHEZZA_FOTOGRAMMA - 50, 10, colore_nero());
}

void disegna_legenda(BITMAP* b, int legenda, parole p) {
    if (legenda == 0) {
        scrivi_testo(b, parola(p, "Percettrone"), 10, 10, colore_rosso());
        return;
    }
    scrivi_testo(b, parola(p, "Percettrone 1"), 10, 10, colore_rosso());
    scrivi_testo(b, parola(p, "Percettrone 2"), 10, 20, colore_verde());
    scrivi_testo(b, parola(p, "Percettrone out"), 10, 30, colore_blu());
}

void stampa_epoca(BITMAP* b, int epoca) {
    char testo[16];
    std::snprintf(testo, sizeof testo, "%d", epoca);
    scrivi_testo(b, testo, LARGHEZZA_FOTOGRAMMA - 50, 20, colore_rosso());
}

void traccia_retta(BITMAP* b, double m, double q, int colore) {
    traccia_retta_nella(b, MAPPA_INGRESSI, m, q, -3, 3, colore);
}

void traccia_retta_nella(BITMAP* b, mappa_del_piano mappa, double m, double q, double x_da, double x_a,
                         int colore) {
    double sinistra = m * x_da + q;
    double destra = m * x_a + q;
    int riga_sinistra = 0;
    int riga_destra = 0;
    if (!riga_estremo(mappa, sinistra, &riga_sinistra) || !riga_estremo(mappa, destra, &riga_destra)) {
        return;
    }
    ritaglio r(b, mappa.area);
    // Both ends above, or both below, the area: nothing of the line would show.
    if ((riga_sinistra < b->ct && riga_destra < b->ct) || (riga_sinistra >= b->cb && riga_destra >= b->cb)) {
        return;
    }
    int colonna_sinistra = pixel_di(mappa, {x_da, 0}).colonna;
    int colonna_destra = pixel_di(mappa, {x_a, 0}).colonna;
    long long righe = std::llabs(static_cast<long long>(riga_destra) - riga_sinistra);
    bool ripida = righe > static_cast<long long>(colonna_destra) - colonna_sinistra;
    // A shallow line spans at most as many rows as columns, so its ends are always near.
    if (!ripida || (vicino_all_area(b, riga_sinistra) && vicino_all_area(b, riga_destra))) {
        line(b, colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
        return;
    }
    traccia_ripida(b, colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
}

namespace {

// The signs of a unit's sum along one row of corners: true (>= 0) or false from `sinistro` on
// the left up to column `cambio`, the other one from there on (cambio past the last corner: no
// change). Along a row the sum grows or falls steadily, its rounding included, so it changes
// sign at most once.
struct segni_della_riga {
    bool sinistro;
    int cambio;
    bool segno(int i) const { return i < cambio ? sinistro : !sinistro; }
};

segni_della_riga segni(const std::vector<double>& xs, double y, percettrone p) {
    auto positivo = [&](std::size_t i) { return somma_pesata(xs[i], y, p) >= 0; };
    int ultimo = static_cast<int>(xs.size()) - 1;
    segni_della_riga r{positivo(0), ultimo + 1};
    if (positivo(static_cast<std::size_t>(ultimo)) == r.sinistro) {
        return r;
    }
    // The first corner of the other sign lies in (da, a].
    int da = 0;
    int a = ultimo;
    while (a - da > 1) {
        int m = da + (a - da) / 2;
        (positivo(static_cast<std::size_t>(m)) == r.sinistro ? da : a) = m;
    }
    r.cambio = a;
    return r;
}

}  // namespace

void traccia_confine(BITMAP* b, mappa_del_piano mappa, percettrone p, int colore) {
    rettangolo a = mappa.area;
    // The corners' coordinates: column i's left edge and row j's bottom edge from the area's
    // bottom left corner, so corner (i, j) is shared by the pixels around it.
    std::vector<double> xs(static_cast<std::size_t>(a.larghezza) + 1);
    for (int i = 0; i <= a.larghezza; i++)
        xs[static_cast<std::size_t>(i)] = x_del_pixel(mappa, a.colonna + i);
    int fondo = a.riga + a.altezza;
    segni_della_riga sotto = segni(xs, y_del_pixel(mappa, fondo), p);
    for (int j = 0; j < a.altezza; j++) {
        segni_della_riga sopra = segni(xs, y_del_pixel(mappa, fondo - j - 1), p);
        // Where the two rows of corners agree and neither changes, a pixel's four corners share
        // one sign: only the pixels from the first change, or disagreement, to the last can differ.
        bool accordo = sotto.sinistro == sopra.sinistro;
        int inizio = accordo ? std::min(sotto.cambio, sopra.cambio) - 1 : 0;
        int fine = accordo ? std::max(sotto.cambio, sopra.cambio) : a.larghezza - 1;
        for (int i = std::max(inizio, 0); i <= std::min(fine, a.larghezza - 1); i++) {
            bool s = sotto.segno(i);
            if (sotto.segno(i + 1) != s || sopra.segno(i) != s || sopra.segno(i + 1) != s) {
                putpixel(b, a.colonna + i, fondo - 1 - j, colore);
            }
        }
        sotto = sopra;
    }
}

void traccia_spezzata(BITMAP* b, mappa_del_piano mappa, const punto* punti, int quanti, int colore) {
    for (int k = 1; k < quanti; k++) {
        pixel da = pixel_di(mappa, punti[k - 1]);
        pixel a = pixel_di(mappa, punti[k]);
        line(b, da.colonna, da.riga, a.colonna, a.riga, colore);
    }
}

int colonna_centrata(const char* testo, int colonna) {
    return colonna - 4 * static_cast<int>(std::strlen(testo));
}

namespace {

// Axes through the pixel `o` (the x axis from the area's left edge, the y axis from its bottom
// edge, each to 20 pixels past the area), with their ticks and labels, and their names.
void disegna_assi_con_tacche(BITMAP* b, mappa_del_piano mappa, pixel o, const std::vector<tacca>& tacche_x,
                             const std::vector<tacca>& tacche_y, const char* nome_x, int colore_x,
                             const char* nome_y, int colore_y) {
    int nero = colore_nero();
    pixel fine{mappa.area.colonna + mappa.area.larghezza, mappa.area.riga};
    int fondo = mappa.area.riga + mappa.area.altezza;
    line(b, mappa.area.colonna, o.riga, fine.colonna + 20, o.riga, nero);
    line(b, o.colonna, fondo, o.colonna, fine.riga - 20, nero);
    for (const tacca& t : tacche_x) {
        int colonna = pixel_di(mappa, {t.valore, t.valore}).colonna;
        line(b, colonna, o.riga + 1, colonna, o.riga + 5, nero);
        scrivi_testo(b, t.testo.c_str(), colonna_centrata(t.testo.c_str(), colonna), o.riga + 10, nero);
    }
    for (const tacca& t : tacche_y) {
        int riga = pixel_di(mappa, {t.valore, t.valore}).riga;
        line(b, o.colonna - 5, riga, o.colonna - 1, riga, nero);
        int larghezza = 8 * static_cast<int>(t.testo.size());
        scrivi_testo(b, t.testo.c_str(), o.colonna - 10 - larghezza, riga - 4, nero);
    }
    scrivi_testo(b, nome_x, fine.colonna + 26, o.riga - 4, colore_x);
    scrivi_testo(b, nome_y, o.colonna - 8, fine.riga - 34, colore_y);
}

// The round steps of the fitted axes, each with the decimals its labels need.
struct passo_tondo {
    double passo;
    int decimali;
};
constexpr passo_tondo PASSI_TONDI[] = {{0.001, 3}, {0.002, 3}, {0.005, 3}, {0.01, 2}, {0.02, 2},
                                       {0.05, 2},  {0.1, 1},   {0.2, 1},   {0.5, 1},  {1, 0}};

}  // namespace

std::vector<tacca> tacche_tonde(double da, double a) {
    passo_tondo p = PASSI_TONDI[std::size(PASSI_TONDI) - 1];
    for (const passo_tondo& q : PASSI_TONDI) {
        if ((a - da) / q.passo <= 5) {
            p = q;
            break;
        }
    }
    std::vector<tacca> v;
    auto primo = static_cast<long long>(std::ceil(da / p.passo));
    auto ultimo = static_cast<long long>(std::floor(a / p.passo));
    for (long long k = primo; k <= ultimo; k++) {
        // Adding 0 makes the tick at -0 a 0.
        double valore = static_cast<double>(k) * p.passo + 0.0;
        char cifre[64];
        std::to_chars_result r =
            std::to_chars(cifre, cifre + sizeof cifre, valore, std::chars_format::fixed, p.decimali);
        v.push_back({valore, std::string(cifre, r.ptr)});
    }
    return v;
}

void disegna_assi_graduati(BITMAP* b, mappa_del_piano mappa, const char* nome_x, int colore_x,
                           const char* nome_y, int colore_y) {
    const std::vector<tacca> tacche = {{0, "0"}, {0.5, "0.5"}, {1, "1"}};
    disegna_assi_con_tacche(b, mappa, pixel_di(mappa, {0, 0}), tacche, tacche, nome_x, colore_x, nome_y,
                            colore_y);
}

void disegna_assi_adattati(BITMAP* b, mappa_del_piano mappa, const char* nome_x, int colore_x,
                           const char* nome_y, int colore_y) {
    const rettangolo_del_piano& q = mappa.piano;
    pixel angolo{mappa.area.colonna, mappa.area.riga + mappa.area.altezza};
    disegna_assi_con_tacche(b, mappa, angolo, tacche_tonde(q.x_min, q.x_max), tacche_tonde(q.y_min, q.y_max),
                            nome_x, colore_x, nome_y, colore_y);
}

rettangolo_del_piano piano_adattato(const punto* punti, int quanti, rettangolo_del_piano altrimenti) {
    rettangolo_del_piano r{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    for (int i = 0; i < quanti; i++) {
        if (!std::isfinite(punti[i].x) || !std::isfinite(punti[i].y)) return altrimenti;
        r.x_min = std::min(r.x_min, punti[i].x);
        r.x_max = std::max(r.x_max, punti[i].x);
        r.y_min = std::min(r.y_min, punti[i].y);
        r.y_max = std::max(r.y_max, punti[i].y);
    }
    auto allarga = [](double* da, double* a) {
        double margine = (*a - *da) / 10;
        *da -= margine;
        *a += margine;
        if (*a - *da < 0.01) {
            double mezzo = (*da + *a) / 2;
            *da = mezzo - 0.005;
            *a = mezzo + 0.005;
        }
    };
    allarga(&r.x_min, &r.x_max);
    allarga(&r.y_min, &r.y_max);
    return r;
}

namespace {

// Whether two parts of a frame share a pixel.
bool si_toccano(rettangolo a, rettangolo b) {
    return a.colonna < b.colonna + b.larghezza && b.colonna < a.colonna + a.larghezza &&
           a.riga < b.riga + b.altezza && b.riga < a.riga + a.altezza;
}

// Where sample i's label goes: the first diagonal placement beside its dot that overlaps none of
// the dots and none of the labels placed before it, or the first placement.
rettangolo posto_etichetta(const pixel p[4], int i, const rettangolo messe[4], int larghezza) {
    const pixel scarti[4] = {{6, -12}, {-6 - larghezza, -12}, {6, 5}, {-6 - larghezza, 5}};
    for (const pixel& d : scarti) {
        rettangolo r{p[i].colonna + d.colonna, p[i].riga + d.riga, larghezza, 8};
        bool libero = true;
        for (int j = 0; j < NUM_CAMPIONI; j++) {
            libero = libero && !si_toccano(r, {p[j].colonna - 3, p[j].riga - 3, 7, 7});
            libero = libero && !(j < i && si_toccano(r, messe[j]));
        }
        if (libero) return r;
    }
    return {p[i].colonna + 6, p[i].riga - 12, larghezza, 8};
}

}  // namespace

void disegna_campioni(BITMAP* b, mappa_del_piano mappa, int tipo, const punto dove[4]) {
    if (!porta_valida(tipo)) {
        return;
    }
    pixel p[NUM_CAMPIONI];
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        p[i] = pixel_di(mappa, dove[i]);
        int colore = uscita_porta(tipo, i) == 1 ? colore_verde() : colore_rosso();
        circlefill(b, p[i].colonna, p[i].riga, 3, colore);
    }
    rettangolo messe[NUM_CAMPIONI] = {};
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        char nome[8];
        std::snprintf(nome, sizeof nome, "%d,%d", x[i][0], x[i][1]);
        messe[i] = posto_etichetta(p, i, messe, 8 * static_cast<int>(std::strlen(nome)));
        scrivi_testo(b, nome, messe[i].colonna, messe[i].riga, colore_nero());
    }
}

rettangolo segna_nella(BITMAP* b, mappa_del_piano mappa, punto p, int colore) {
    pixel c = pixel_di(mappa, p);
    rettangolo a = mappa.area;
    {
        ritaglio r(b, a);
        circlefill(b, c.colonna, c.riga, 1, colore);
    }
    // The disc of radius 1 lies within one pixel of its centre.
    int sinistra = std::clamp(c.colonna - 1, std::max(a.colonna, 0), std::min(a.colonna + a.larghezza, b->w));
    int destra = std::clamp(c.colonna + 2, std::max(a.colonna, 0), std::min(a.colonna + a.larghezza, b->w));
    int alto = std::clamp(c.riga - 1, std::max(a.riga, 0), std::min(a.riga + a.altezza, b->h));
    int basso = std::clamp(c.riga + 2, std::max(a.riga, 0), std::min(a.riga + a.altezza, b->h));
    return rettangolo{sinistra, alto, destra - sinistra, basso - alto};
}

void traccia_inputs(BITMAP* b, punto p, int colore) {
    pixel c = coordinate(p.x, p.y);
    circlefill(b, c.colonna, c.riga, 1, colore);
}

pixel coordinate(double x_piano, double y_piano) { return pixel_di(MAPPA_INGRESSI, {x_piano, y_piano}); }

pixel pixel_di(mappa_del_piano m, punto p) {
    // The origin is added before truncating: x = -4.005 lands in column 0, not -1.
    double colonna = scala_x(m) * p.x + colonna_zero(m);
    double riga = riga_zero(m) - scala_y(m) * p.y;
    return pixel{static_cast<int>(colonna), static_cast<int>(riga)};
}

punto punto_di(mappa_del_piano m, int colonna, int riga) {
    return {x_del_pixel(m, colonna), y_del_pixel(m, riga)};
}

BITMAP* crea_fotogramma() { return create_bitmap_ex(8, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA); }

void distruggi_fotogramma(BITMAP* b) {
    if (b != nullptr) {
        destroy_bitmap(b);
    }
}
