#include "view/vista.h"

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/porte.h"
#include "view/viste.h"

namespace {

constexpr int centro_colonna() { return LARGHEZZA_FOTOGRAMMA / 2; }
constexpr int centro_riga() { return ALTEZZA_FOTOGRAMMA / 2; }

// The row of a line's end: the centre row less the truncated scaled height, or false when
// the height has no int value (infinite, NaN, too large) or the row itself would not fit in one.
bool riga_estremo(double altezza, int* riga) {
    double scalata = 100 * altezza;
    // Any double strictly between INT_MIN - 1 and INT_MAX + 1 truncates to an int.
    if (!(scalata > static_cast<double>(INT_MIN) - 1.0 && scalata < static_cast<double>(INT_MAX) + 1.0)) {
        return false;
    }
    long long r = static_cast<long long>(centro_riga()) - static_cast<int>(scalata);
    if (r < INT_MIN || r > INT_MAX) {
        return false;
    }
    *riga = static_cast<int>(r);
    return true;
}

// Allegro's line walks every row between its ends, seen or not: ends millions of rows away take
// milliseconds, ends more than about 1.07e9 rows apart overflow its int arithmetic (nothing is
// drawn, or the call never returns). Within this many rows of the window the walk is cheap.
constexpr long long MARGINE_RIGHE = 4096;

bool vicino_alla_finestra(long long riga) {
    return riga >= -MARGINE_RIGHE && riga < ALTEZZA_FOTOGRAMMA + MARGINE_RIGHE;
}

// The column of Allegro's walk for a steep line (more rows than columns, left end first) after
// k rows from its first end: the walk's error term starts at 2dx - n and gains 2dx a row, and
// every time it is not negative the column moves one right and the term drops by 2n, so the
// column has moved floor((2dx*k + n) / 2n) times. 64-bit integers hold every int line exactly.
long long colonna_ripida(long long colonna_iniziale, long long dx, long long n, long long k) {
    return colonna_iniziale + (2 * dx * k + n) / (2 * n);
}

// The rows of a steep line that fall inside the window, drawn as the library's walk draws them,
// one vline for each run of rows on the same column; the rows outside are never visited.
void traccia_ripida(BITMAP* b, int colonna_1, int riga_1, int colonna_2, int riga_2, int colore) {
    long long dx = static_cast<long long>(colonna_2) - colonna_1;
    long long dy = static_cast<long long>(riga_2) - riga_1;
    long long verso = dy < 0 ? -1 : 1;
    long long n = dy * verso;
    // k counts rows from the first end; row = riga_1 + verso * k.
    long long primo = std::max(0LL, verso > 0 ? -static_cast<long long>(riga_1) : riga_1 - (b->h - 1LL));
    long long ultimo = std::min(n, verso > 0 ? b->h - 1LL - riga_1 : static_cast<long long>(riga_1));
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

double x_del_pixel(mappa_del_piano m, int colonna) { return (colonna - m.colonna_zero) / m.pixel_per_unita; }
double y_del_pixel(mappa_del_piano m, int riga) { return (m.riga_zero - riga) / m.pixel_per_unita; }

ingressi ingressi_del_pixel(const rete_del_piano& rete, mappa_del_piano m, int colonna, double y) {
    double x_piano = x_del_pixel(m, colonna);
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
    mappa_del_piano mappa;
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
    int colori[NUMERO_TINTE];
    double soglie[NUMERO_TINTE - 1];
    for (int i = 0; i < NUMERO_TINTE; i++) {
        colori[i] = makecol(TINTE[i].rosso, TINTE[i].verde, TINTE[i].blu);
        if (i < NUMERO_TINTE - 1) soglie[i] = somma_di_soglia(i);
    }
    for (int riga = 0; riga < b->h; riga++) {
        double y = y_del_pixel(mappa, riga);
        riga_ombra r{b, rete, mappa, riga, y, colori, soglie};
        int ultima = b->w - 1;
        riempi(r, 0, ingressi_del_pixel(rete, mappa, 0, y), ultima,
               ingressi_del_pixel(rete, mappa, ultima, y));
    }
}

void scena_ombreggiata(BITMAP* b, int tipo, int legenda, const rete_del_piano* rete) {
    if (rete == nullptr) {
        cls(b, tipo, legenda);
        return;
    }
    ombreggia(b, *rete);
    disegna_assi(b);
    disegna_punti(b, tipo);
    disegna_legenda(b, legenda);
}

void scrivi_testo(BITMAP* b, const char* testo, int colonna, int riga, int colore) {
    textout_ex(b, font, testo, colonna, riga, colore, -1);
}

int colore_rosso() { return makecol(255, 0, 0); }
int colore_verde() { return makecol(0, 255, 0); }
int colore_blu() { return makecol(0, 0, 255); }
int colore_nero() { return makecol(0, 0, 0); }
int colore_bianco() { return makecol(255, 255, 255); }

void cls(BITMAP* b, int tipo, int legenda) {
    clear_to_color(b, colore_bianco());
    disegna_assi(b);
    disegna_punti(b, tipo);
    disegna_legenda(b, legenda);
}

void disegna_assi(BITMAP* b) {
    int nero = colore_nero();
    line(b, centro_colonna(), 0, centro_colonna(), ALTEZZA_FOTOGRAMMA - 1, nero);
    line(b, 0, centro_riga(), LARGHEZZA_FOTOGRAMMA - 1, centro_riga(), nero);
    scrivi_testo(b, "0", centro_colonna() - 10, centro_riga() + 5, nero);
}

void disegna_punti(BITMAP* b, int tipo) {
    scrivi_testo(b, "Epoca:", LARGHEZZA_FOTOGRAMMA - 100, 20, colore_rosso());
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

void disegna_legenda(BITMAP* b, int legenda) {
    if (legenda == 0) {
        scrivi_testo(b, "Percettrone", 10, 10, colore_rosso());
        return;
    }
    scrivi_testo(b, "Percettrone 1", 10, 10, colore_rosso());
    scrivi_testo(b, "Percettrone 2", 10, 20, colore_verde());
    scrivi_testo(b, "Percettrone out", 10, 30, colore_blu());
}

void stampa_epoca(BITMAP* b, int epoca) {
    char testo[16];
    std::snprintf(testo, sizeof testo, "%d", epoca);
    scrivi_testo(b, testo, LARGHEZZA_FOTOGRAMMA - 50, 20, colore_rosso());
}

void traccia_retta(BITMAP* b, double m, double q, int colore) {
    double sinistra = m * (-3) + q;
    double destra = m * 3 + q;
    int riga_sinistra = 0;
    int riga_destra = 0;
    if (!riga_estremo(sinistra, &riga_sinistra) || !riga_estremo(destra, &riga_destra)) {
        return;
    }
    // Both ends above, or both below, the frame: nothing of the line would show.
    if ((riga_sinistra < 0 && riga_destra < 0) || (riga_sinistra >= b->h && riga_destra >= b->h)) {
        return;
    }
    int colonna_sinistra = centro_colonna() - 300;
    int colonna_destra = centro_colonna() + 300;
    long long righe = std::llabs(static_cast<long long>(riga_destra) - riga_sinistra);
    bool ripida = righe > static_cast<long long>(colonna_destra) - colonna_sinistra;
    // A shallow line spans at most as many rows as columns, so its ends are always near.
    if (!ripida || (vicino_alla_finestra(riga_sinistra) && vicino_alla_finestra(riga_destra))) {
        line(b, colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
        return;
    }
    traccia_ripida(b, colonna_sinistra, riga_sinistra, colonna_destra, riga_destra, colore);
}

void traccia_inputs(BITMAP* b, punto p, int colore) {
    pixel c = coordinate(p.x, p.y);
    circlefill(b, c.colonna, c.riga, 1, colore);
}

pixel coordinate(double x_piano, double y_piano) {
    // The centre is added before truncating: x = -4.005 lands in column 0, not -1.
    double colonna = 100 * x_piano + centro_colonna();
    double riga = centro_riga() - 100 * y_piano;
    return pixel{static_cast<int>(colonna), static_cast<int>(riga)};
}

BITMAP* crea_fotogramma() { return create_bitmap_ex(8, LARGHEZZA_FOTOGRAMMA, ALTEZZA_FOTOGRAMMA); }

void distruggi_fotogramma(BITMAP* b) {
    if (b != nullptr) {
        destroy_bitmap(b);
    }
}

namespace {

// The line of unit u in epoch e of its replay: after the first epoch its history's, slot e - 1
// (which skips the samples where a w2 was zero); at the start that of its starting weights, as
// the run's register holds them. False where there is none to draw.
bool retta_dell_epoca(const storia_colorata& s, int u, int epoca, retta* r) {
    if (epoca > 0) {
        *r = (*s.linee)[static_cast<std::size_t>(epoca - 1)];
        return true;
    }
    const epoca_registrata* inizio = epoca_del_registro(0);
    if (inizio == nullptr) return false;
    *r = retta_di(inizio->unita[static_cast<std::size_t>(u)]);
    return true;
}

}  // namespace

void disegna_fotogramma(BITMAP* b, int tipo, int legenda, int k,
                        std::initializer_list<storia_colorata> storie, aspetto_ripresa a) {
    int epoca = k + a.prima_epoca;
    // The hidden plane and the learning curve show the same epoch in their own way.
    if (disegna_altra_vista(b, tipo, legenda, epoca, storie, a.ombra)) {
        return;
    }
    const epoca_registrata* registrata = epoca_del_registro(epoca);
    if (a.ombra && registrata != nullptr) {
        // The units' weights at the end of the frame's epoch, the start's for epoch 0.
        rete_del_piano rete{static_cast<int>(storie.size()), {}};
        for (int u = 0; u < rete.numero && u < 3; u++)
            rete.p[u] = registrata->unita[static_cast<std::size_t>(u)];
        scena_ombreggiata(b, tipo, legenda, &rete);
    } else {
        cls(b, tipo, legenda);
    }
    int u = 0;
    for (const storia_colorata& s : storie) {
        retta r{};
        if (retta_dell_epoca(s, u++, epoca, &r)) traccia_retta(b, r.m, r.q, s.colore);
    }
    stampa_epoca(b, epoca);
}

void disegna_piano(BITMAP* b, int tipo, int legenda, const rete_del_piano* rete) {
    if (vista_in_uso() == vista::nascosto) {
        disegna_nascosto_classificatore(b, tipo, rete != nullptr);
        return;
    }
    scena_ombreggiata(b, tipo, legenda, rete);
}

rettangolo aggiungi_punto(BITMAP* b, punto p, int colore) {
    pixel c{};
    if (vista_in_uso() == vista::nascosto) {
        // In the hidden plane the point stands at its image through the two input-side units.
        c = traccia_input_nascosto(b, p, colore);
    } else {
        traccia_inputs(b, p, colore);
        c = coordinate(p.x, p.y);
    }
    // The disc of radius 1 lies within one pixel of its centre.
    int sinistra = std::clamp(c.colonna - 1, 0, b->w);
    int destra = std::clamp(c.colonna + 2, 0, b->w);
    int alto = std::clamp(c.riga - 1, 0, b->h);
    int basso = std::clamp(c.riga + 2, 0, b->h);
    return rettangolo{sinistra, alto, destra - sinistra, basso - alto};
}
