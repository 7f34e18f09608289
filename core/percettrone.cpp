#include "core/percettrone.h"

#include <cmath>
#include <cstdlib>

const double LRE = 0.2;

// The plain remainder: the slight bias of rand() % 101 is part of the model.
static int residuo_101() { return std::rand() % 101; }

double randomico() {
    double a = static_cast<double>(residuo_101()) * 0.01;
    double b = a + a;
    return b - 1.0;
}

double randomico_positivo() { return static_cast<double>(residuo_101()) * 0.01; }

percettrone crea_percettrone() {
    percettrone p;
    p.w1 = randomico();
    p.w2 = randomico();
    p.bias = randomico();
    p.lr = LRE;
    return p;
}

double somma_pesata(double x1, double x2, percettrone p) {
    // Each step is its own rounding: the printed six decimals depend on this order.
    double s = p.w1 * x1 + p.w2 * x2;
    return p.bias + s;
}

double funzione_sigmoide(double x1, double x2, percettrone p) {
    double z = somma_pesata(x1, x2, p);
    double e = std::exp(-z);
    return 1.0 / (e + 1.0);
}

void correggi_pesi(percettrone* p, double gw1, double gw2, double gb) {
    p->bias = p->bias - p->lr * gb;
    p->w1 = p->w1 - p->lr * gw1;
    p->w2 = p->w2 - p->lr * gw2;
}
