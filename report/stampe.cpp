#include "report/stampe.h"

#include <cstdio>

void stampa_layer_uno(double y, int x1, int x2, double errore, percettrone p) {
    std::printf("\n");
    std::printf("\tW1: %f\n", p.w1);
    std::printf("X1: %d -------->          \n", x1);
    std::printf("\t\t( bias: %f ) -------> Y: %f, errore: %f\n", p.bias, y, errore);
    std::printf("X2: %d -------->          \n", x2);
    std::printf("\tW2: %f\n", p.w2);
    std::puts("\n");
}

void stampa_layer_out(int previsione, double x1, double x2, double errore, percettrone p) {
    std::printf("\t\t\t\t\t\tW1: %f\n", p.w1);
    std::printf("\t\t\t\t\tX1: %f -------->          \n", x1);
    std::printf("\t\t\t\t\t\t\t( bias: %f ) -------> Y: %d, errore: %f\n", p.bias, previsione, errore);
    std::printf("\t\t\t\t\tX2: %f -------->          \n", x2);
    std::printf("\t\t\t\t\t\tW2: %f\n", p.w2);
}

void stampa_risultati_unit_trainer(percettrone p) {
    std::puts("\nPercettrone:");
    std::printf("\t W1: %f, W2: %f, bias: %f\n", p.w1, p.w2, p.bias);
}

// One unit's three assignment lines, each led by its newline, the bias line also closed by one.
static void stampa_assegnazioni(const char* nome, percettrone p) {
    std::printf("\n%s.w1 = %f;", nome, p.w1);
    std::printf("\n%s.w2 = %f;", nome, p.w2);
    std::printf("\n%s.bias = %f;\n", nome, p.bias);
}

void stampa_risultati_net_trainer(percettrone p_ext_1, percettrone p_ext_2, percettrone pout) {
    std::puts("\nPercettroni 1, 2 e out:");
    stampa_assegnazioni("p_ext_1", p_ext_1);
    stampa_assegnazioni("p_ext_2", p_ext_2);
    stampa_assegnazioni("pout", pout);
}

void stampa_inizio_epoca(int j) { std::printf("\nEpoca %d\n", j); }

void stampa_epoche_necessarie(int epoche) { std::printf("\nEpoche necessarie: %d\n", epoche); }

void stampa_punto(double x1, double x2, int previsione) {
    std::printf("Inputs: %f:%f -> previsione: %d\n", x1, x2, previsione);
}
