// The six two-input gates, the four training samples and a unit's decision line.
#pragma once

#include <array>
#include <initializer_list>

#include "core/percettrone.h"

// Gate codes: 0 AND, 1 OR, 2 XOR, 3 NAND, 4 NOR, 5 XNOR; no other code is a gate.
using tipo_porta = int;

inline constexpr int NUM_PORTE = 6;
inline constexpr int NUM_CAMPIONI = 4;

// The four samples, in the order in which they are always taken.
extern const int x[NUM_CAMPIONI][2];

// True for the codes 0 to 5.
constexpr bool porta_valida(tipo_porta tipo) { return tipo >= 0 && tipo < NUM_PORTE; }

// The gate's output for sample i (0 to 3); the gate code must be valid.
int uscita_porta(tipo_porta tipo, int campione);

// The gate's four targets, in sample order; the gate code must be valid.
std::array<int, NUM_CAMPIONI> target_porta(tipo_porta tipo);

// The gate's name as drawn in the window ("AND", "OR", ...); the gate code must be valid.
const char* nome_porta(tipo_porta tipo);

// 1 when the output reaches the threshold, 0 otherwise (a NaN output gives 0).
int previsione(double uscita, double soglia);

// Slope and intercept of w1*x1 + w2*x2 + bias = 0 solved for x2.
struct retta {
    double m;
    double q;
};

// The unit's decision line; a zero w2 gives infinities or NaN, as IEEE division does.
retta retta_di(percettrone p);

// True when no unit's w2 is zero, so every line is defined (a NaN w2 counts as non-zero,
// a negative zero as zero).
bool w2_tutti_non_nulli(std::initializer_list<percettrone> unita);
