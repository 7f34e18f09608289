#include "report/stampe.h"

#include <errno.h>

#include <atomic>
#include <cstdio>

namespace {

// The errno of the first call whose bytes could not all be handed on (0 while none failed):
// read from any thread.
std::atomic<int> primo_errore{0};

// Keeps the error of a printf, puts or fflush that reports one (a negative result).
void esito(int risultato) {
    if (risultato < 0) {
        int atteso = 0;
        primo_errore.compare_exchange_strong(atteso, errno != 0 ? errno : EIO);
    }
}

}  // namespace

void stampa_layer_uno(double y, int x1, int x2, double errore, percettrone p) {
    esito(std::printf("\n"));
    esito(std::printf("\tW1: %f\n", p.w1));
    esito(std::printf("X1: %d -------->          \n", x1));
    esito(std::printf("\t\t( bias: %f ) -------> Y: %f, errore: %f\n", p.bias, y, errore));
    esito(std::printf("X2: %d -------->          \n", x2));
    esito(std::printf("\tW2: %f\n", p.w2));
    esito(std::puts("\n"));
}

void stampa_layer_out(int previsione, double x1, double x2, double errore, percettrone p) {
    esito(std::printf("\t\t\t\t\t\tW1: %f\n", p.w1));
    esito(std::printf("\t\t\t\t\tX1: %f -------->          \n", x1));
    esito(std::printf("\t\t\t\t\t\t\t( bias: %f ) -------> Y: %d, errore: %f\n", p.bias, previsione, errore));
    esito(std::printf("\t\t\t\t\tX2: %f -------->          \n", x2));
    esito(std::printf("\t\t\t\t\t\tW2: %f\n", p.w2));
}

void stampa_risultati_unit_trainer(percettrone p) {
    esito(std::puts("\nPercettrone:"));
    esito(std::printf("\t W1: %f, W2: %f, bias: %f\n", p.w1, p.w2, p.bias));
}

// One unit's three assignment lines, each led by its newline, the bias line also closed by one.
static void stampa_assegnazioni(const char* nome, percettrone p) {
    esito(std::printf("\n%s.w1 = %f;", nome, p.w1));
    esito(std::printf("\n%s.w2 = %f;", nome, p.w2));
    esito(std::printf("\n%s.bias = %f;\n", nome, p.bias));
}

void stampa_risultati_net_trainer(percettrone p_ext_1, percettrone p_ext_2, percettrone pout) {
    esito(std::puts("\nPercettroni 1, 2 e out:"));
    stampa_assegnazioni("p_ext_1", p_ext_1);
    stampa_assegnazioni("p_ext_2", p_ext_2);
    stampa_assegnazioni("pout", pout);
}

void stampa_inizio_epoca(int j) { esito(std::printf("\nEpoca %d\n", j)); }

void stampa_epoche_necessarie(int epoche) { esito(std::printf("\nEpoche necessarie: %d\n", epoche)); }

void stampa_punto(double x1, double x2, int previsione) {
    esito(std::printf("Inputs: %f:%f -> previsione: %d\n", x1, x2, previsione));
}

int errore_di_stampa() { return primo_errore.load(); }

void svuota_stampe() { esito(std::fflush(stdout) == 0 ? 0 : -1); }
