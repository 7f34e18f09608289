// The formatting floor of the programs' console output: the same printf calls with the same
// format strings as a program's run, with values of the same sizes, and nothing else.
// Usage: formato unit EPOCHS   unit_trainer's trace of EPOCHS epochs (no report)
//        formato net EPOCHS    net_trainer's trace of EPOCHS epochs, then its epoch count and report
//        formato punti N       a classifier's N point lines
//        formato scrivi FILE   FILE's bytes written to standard output with one fwrite
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A value between -0.5 and 0.5 that changes at every call, as the trace's weights do.
double valore(int n) { return static_cast<double>(n % 1000) * 0.001 - 0.5; }

void blocco_uno(int n, int x1, int x2) {
    std::printf("\n");
    std::printf("\tW1: %f\n", valore(n));
    std::printf("X1: %d -------->          \n", x1);
    std::printf("\t\t( bias: %f ) -------> Y: %f, errore: %f\n", valore(n + 1), valore(n + 2), valore(n + 3));
    std::printf("X2: %d -------->          \n", x2);
    std::printf("\tW2: %f\n", valore(n + 4));
    std::puts("\n");
}

void blocco_out(int n, double x1, double x2) {
    std::printf("\t\t\t\t\t\tW1: %f\n", valore(n));
    std::printf("\t\t\t\t\tX1: %f -------->          \n", x1);
    std::printf("\t\t\t\t\t\t\t( bias: %f ) -------> Y: %d, errore: %f\n", valore(n + 1), n % 2,
                valore(n + 3));
    std::printf("\t\t\t\t\tX2: %f -------->          \n", x2);
    std::printf("\t\t\t\t\t\tW2: %f\n", valore(n + 4));
}

void traccia_unit(int epoche) {
    for (int j = 0; j < epoche; j++) {
        std::printf("\nEpoca %d\n", j);
        for (int i = 0; i < 4; i++) {
            blocco_out(j * 4 + i, i / 2, i % 2);
        }
    }
}

void traccia_net(int epoche) {
    for (int j = 0; j < epoche; j++) {
        std::printf("\nEpoca %d\n", j);
        for (int i = 0; i < 4; i++) {
            int n = j * 4 + i;
            blocco_uno(n, i / 2, i % 2);
            blocco_out(n + 7, valore(n + 5) + 0.5, valore(n + 6) + 0.5);
            blocco_uno(n + 11, i / 2, i % 2);
        }
    }
    std::printf("\nEpoche necessarie: %d\n", epoche);
    std::puts("\nPercettroni 1, 2 e out:");
    const char* nomi[] = {"p_ext_1", "p_ext_2", "pout"};
    for (int u = 0; u < 3; u++) {
        std::printf("\n%s.w1 = %f;", nomi[u], valore(3 * u));
        std::printf("\n%s.w2 = %f;", nomi[u], valore(3 * u + 1));
        std::printf("\n%s.bias = %f;\n", nomi[u], valore(3 * u + 2));
    }
}

void punti(int quanti) {
    for (int i = 0; i < quanti; i++) {
        double x1 = static_cast<double>(i % 101) * 0.01;
        double x2 = static_cast<double>((i / 101) % 101) * 0.01;
        std::printf("Inputs: %f:%f -> previsione: %d\n", x1, x2, i % 2);
    }
}

// Reads the whole file first with one read, so that only the one write is left to do.
int scrivi(const char* nome) {
    std::FILE* file = std::fopen(nome, "rb");
    if (file == nullptr) {
        std::perror(nome);
        return 1;
    }
    std::fseek(file, 0, SEEK_END);
    long dimensione = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::vector<char> byte(static_cast<std::size_t>(dimensione));
    std::size_t letti = std::fread(byte.data(), 1, byte.size(), file);
    std::fclose(file);
    std::fwrite(byte.data(), 1, letti, stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: formato unit|net EPOCHS | punti N | scrivi FILE\n");
        return 2;
    }
    if (std::strcmp(argv[1], "scrivi") == 0) {
        return scrivi(argv[2]);
    }
    int quanti = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "unit") == 0) {
        traccia_unit(quanti);
    } else if (std::strcmp(argv[1], "net") == 0) {
        traccia_net(quanti);
    } else if (std::strcmp(argv[1], "punti") == 0) {
        punti(quanti);
    } else {
        std::fprintf(stderr, "formato: unknown mode %s\n", argv[1]);
        return 2;
    }
    return 0;
}
