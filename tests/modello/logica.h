// What both independent models share, restated from the programs' rules and not from their
// code: the six gates (targets and names), the four samples, one sigmoid unit's output and the
// prediction taken from it. Nothing here includes the project's headers.
#pragma once

namespace modello {

// The three weights of one sigmoid unit.
struct pesi {
    double w1;
    double w2;
    double bias;
};

// 1 / (exp(-(bias + (w1*x1 + w2*x2))) + 1), each step rounded on its own.
double sigmoide(double x1, double x2, pesi p);

// Prediction 1 for an output of 0.5 or more (so a NaN gives 0).
int previsione(double uscita);

// The four samples' inputs, in their order: (0,0), (0,1), (1,0), (1,1).
inline constexpr int INGRESSI[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

// The target of sample i for the gate code (0 AND, 1 OR, 2 XOR, 3 NAND, 4 NOR, 5 XNOR).
int bersaglio(int porta, int i);

// The gate's name as the window shows it.
const char* nome_porta(int porta);

}  // namespace modello
