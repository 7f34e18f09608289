// The cost of one decision line by where its ends lie: traccia_retta with ends about 1e3, 1e6
// and 1e9 rows beyond the window and near the int range, beside one on-screen line of 600 rows,
// and Allegro's own line for the nearer far-away ends. Each round times a batch of calls of
// every case in turn; prints a Markdown table of medians per call and of the per-round ratios to
// the on-screen line.
// Usage: rette ROUNDS
#include <allegro.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "process/processo.h"
#include "view/vista.h"

namespace {

struct caso {
    const char* nome;
    double m;
    bool libreria;  // Allegro's line for the same ends instead of traccia_retta
};

// m = 1 runs from (100, 600) to (700, 0); the others cross the window near its centre.
const caso casi[] = {
    {"`traccia_retta`, on-screen line of 600 rows (m = 1)", 1, false},
    {"`traccia_retta`, ends about 1e3 rows beyond the window (m = 4.5)", 4.5, false},
    {"`traccia_retta`, ends 4,050 rows beyond, the farthest still drawn by `line` (m = 14.5)", 14.5, false},
    {"`traccia_retta`, ends about 1e6 rows beyond (m = 3,334)", 3334, false},
    {"`traccia_retta`, ends about 1e9 rows beyond (m = 3.334e6)", 3.334e6, false},
    {"`traccia_retta`, ends near the int range (m = 7.158e6)", 7.158e6, false},
    {"Allegro's `line`, ends about 1e3 rows beyond", 4.5, true},
    {"Allegro's `line`, ends about 1e6 rows beyond", 3334, true},
};
constexpr int NUM_CASI = sizeof casi / sizeof casi[0];
constexpr int CHIAMATE = 20;

double adesso() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per call, over one batch.
double batch(const caso& c, int colore) {
    int sinistra = 300 - static_cast<int>(100 * (c.m * -3));
    int destra = 300 - static_cast<int>(100 * (c.m * 3));
    double inizio = adesso();
    for (int i = 0; i < CHIAMATE; i++) {
        if (c.libreria) {
            line(screen, 100, sinistra, 700, destra, colore);
        } else {
            traccia_retta(screen, c.m, 0, colore);
        }
    }
    return (adesso() - inizio) / CHIAMATE;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rette ROUNDS\n");
        return 2;
    }
    int giri = std::atoi(argv[1]);
    avvia_grafica("rette");
    cls(screen, 0, 0);
    int rosso = makecol(255, 0, 0);
    std::vector<std::vector<double>> tempi(NUM_CASI), rapporti(NUM_CASI);
    for (int g = 0; g < giri; g++) {
        double riferimento = 0;
        for (int k = 0; k < NUM_CASI; k++) {
            double t = batch(casi[k], rosso);
            if (k == 0) riferimento = t;
            tempi[k].push_back(t);
            rapporti[k].push_back(t / riferimento);
        }
    }
    std::printf("| Line | µs per call | ratio to the on-screen line |\n|---|---|---|\n");
    for (int k = 0; k < NUM_CASI; k++) {
        std::printf("| %s | %.1f | %.2f |\n", casi[k].nome, mediana(tempi[k]) * 1e6, mediana(rapporti[k]));
    }
    return 0;
}
