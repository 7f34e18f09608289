// The sigmoid unit with two inputs and the two random sources behind it.
#pragma once

// One sigmoid unit: two input weights, a bias and its own learning rate.
struct percettrone {
    double w1;
    double w2;
    double bias;
    double lr;
};

// Learning rate given to every unit that crea_percettrone makes.
extern const double LRE;

// One draw from rand() mapped to the 101 values -1.00, -0.98, ..., 1.00.
double randomico();

// One draw from rand() mapped to the 101 values 0.00, 0.01, ..., 1.00.
double randomico_positivo();

// A new unit: w1, w2 and bias from three draws of randomico, lr = LRE.
percettrone crea_percettrone();

// The unit's weighted sum bias + (w1*x1 + w2*x2): the two products, their sum, then the bias.
double somma_pesata(double x1, double x2, percettrone p);

// The unit's output 1 / (exp(-(bias + w1*x1 + w2*x2)) + 1); lr is not read.
double funzione_sigmoide(double x1, double x2, percettrone p);

// Moves bias, w1 and w2 against their gradients by lr times each gradient.
void correggi_pesi(percettrone* p, double gw1, double gw2, double gb);
