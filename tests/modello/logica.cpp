/*
 * Computes a sigmoid unit's output and the prediction taken from it, and looks up the gates'
 * targets and names by direct index: a gate code must lie in 0 to 5, a sample in 0 to 3.
 */
#include "logica.h"

#include <cmath>

namespace modello {

double sigmoide(double x1, double x2, pesi p) {
    double prodotto1 = p.w1 * x1;
    double prodotto2 = p.w2 * x2;
    double s = prodotto1 + prodotto2;
    double z = p.bias + s;
    double e = std::exp(-z);
    return 1.0 / (e + 1.0);
}

int previsione(double uscita) { return uscita >= 0.5 ? 1 : 0; }

int bersaglio(int porta, int i) {
    static const int tabella[6][4] = {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 1, 0},
                                      {1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}};
    return tabella[porta][i];
}

const char* nome_porta(int porta) {
    static const char* nomi[6] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};
    return nomi[porta];
}

}  // namespace modello
