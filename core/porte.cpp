/*
 * Gate answers come from one constant table indexed by code and sample with no range check, while
 * predictions and decision lines are computed from the values passed in.
 */
#include "core/porte.h"

const int x[NUM_CAMPIONI][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

namespace {

struct porta {
    const char* nome;
    int uscite[NUM_CAMPIONI];
};

// A row's position is its gate code and a column's is its sample in x, so the three orders must
// change together.
const porta porte[NUM_PORTE] = {
    {"AND", {0, 0, 0, 1}},  {"OR", {0, 1, 1, 1}},  {"XOR", {0, 1, 1, 0}},
    {"NAND", {1, 1, 1, 0}}, {"NOR", {1, 0, 0, 0}}, {"XNOR", {1, 0, 0, 1}},
};

}  // namespace

int uscita_porta(tipo_porta tipo, int campione) { return porte[tipo].uscite[campione]; }

std::array<int, NUM_CAMPIONI> target_porta(tipo_porta tipo) {
    std::array<int, NUM_CAMPIONI> target{};
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        target[i] = uscita_porta(tipo, i);
    }
    return target;
}

const char* nome_porta(tipo_porta tipo) { return porte[tipo].nome; }

int previsione(double uscita, double soglia) { return uscita >= soglia ? 1 : 0; }

retta retta_di(percettrone p) {
    // With w1 = 1, w2 = 2 and bias = -1 the line is m = -0.5, q = 0.5.
    double rapporto_w = p.w1 / p.w2;
    double rapporto_b = p.bias / p.w2;
    return retta{-rapporto_w, -rapporto_b};
}

bool w2_tutti_non_nulli(std::initializer_list<percettrone> unita) {
    for (percettrone p : unita) {
        if (p.w2 == 0.0) {
            return false;
        }
    }
    return true;
}
