/*
 * Trains a single unit or a three-unit network on the four samples of a gate and records the run
 * in memory: console text, errors, counts of right predictions, weights and decision lines. Each
 * sample passes through the sigmoid, is printed with the weights that produced its output, and
 * corrects the weights at once if its prediction is wrong. The two training functions share the
 * text, line and correction helpers, and end when an epoch has all four samples right or the
 * epochs run out. Random starts reseed the global rand(), so the order of the draws decides which
 * weight gets which value.
 */
#include "simulatore.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace simulatore {

namespace {

using modello::INGRESSI;

// Appends printf-formatted text.
void scrivi(std::string& s, const char* formato, ...) {
    char buf[512];
    va_list a;
    va_start(a, formato);
    int n = std::vsnprintf(buf, sizeof buf, formato, a);
    va_end(a);
    s.append(buf, static_cast<size_t>(n));
}

// One draw in [-1, 1]: 101 steps of 0.01, doubled, shifted down by one.
double estrai() {
    // Takes exactly one rand() value: residue 0 gives -1, 25 gives -0.5, 50 gives 0 and 100 gives
    // 1.
    double a = static_cast<double>(std::rand() % 101) * 0.01;
    return (a + a) - 1.0;
}

// Lowers each weight by the rate times its gradient, bias first.
void correggi(unita& u, double gw1, double gw2, double gb) {
    // Errors are output minus target, so subtracting raises the weights when the output was too
    // low: with rate 0.2 and gb = -0.144 the bias grows by 0.0288.
    u.bias = u.bias - u.lr * gb;
    u.w1 = u.w1 - u.lr * gw1;
    u.w2 = u.w2 - u.lr * gw2;
}

// NaN marks an epoch whose line has not been computed; it compares unequal even to itself, so test
// it with isnan.
const linea linea_vuota = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::quiet_NaN()};

}  // namespace

double sigmoide(double x1, double x2, const unita& u) {
    return modello::sigmoide(x1, x2, {u.w1, u.w2, u.bias});
}

// Slope and intercept of w1*x + w2*y + bias = 0 solved for y: weights 1 and 2 with bias -1 give
// -0.5 and 0.5. A finite line needs w2 other than zero.
linea linea_di(const unita& u) { return {-(u.w1 / u.w2), -(u.bias / u.w2)}; }

std::string blocco_uno(double y, int x1, int x2, double errore, const unita& u) {
    std::string s = "\n";
    scrivi(s, "\tW1: %f\n", u.w1);
    scrivi(s, "X1: %d -------->          \n", x1);
    scrivi(s, "\t\t( bias: %f ) -------> Y: %f, errore: %f\n", u.bias, y, errore);
    scrivi(s, "X2: %d -------->          \n", x2);
    scrivi(s, "\tW2: %f\n", u.w2);
    return s + "\n\n";
}

std::string blocco_out(int previsione, double x1, double x2, double errore, const unita& u) {
    std::string s;
    scrivi(s, "\t\t\t\t\t\tW1: %f\n", u.w1);
    scrivi(s, "\t\t\t\t\tX1: %f -------->          \n", x1);
    scrivi(s, "\t\t\t\t\t\t\t( bias: %f ) -------> Y: %d, errore: %f\n", u.bias, previsione, errore);
    scrivi(s, "\t\t\t\t\tX2: %f -------->          \n", x2);
    scrivi(s, "\t\t\t\t\t\tW2: %f\n", u.w2);
    return s;
}

// Passes each weight through its six-decimal text and back, giving the values a reader of the
// console would have: 0.1234567 becomes 0.123457. The 400 characters hold even the largest double
// in %f form.
std::vector<modello::pesi> pesi_stampati(const std::vector<unita>& unita) {
    auto stampato = [](double v) {
        char t[400];
        std::snprintf(t, sizeof t, "%f", v);
        return std::strtod(t, nullptr);
    };
    std::vector<modello::pesi> p;
    for (const simulatore::unita& u : unita) p.push_back({stampato(u.w1), stampato(u.w2), stampato(u.bias)});
    return p;
}

std::string rapporto_unita(const unita& u) {
    std::string s = "\nPercettrone:\n";
    scrivi(s, "\t W1: %f, W2: %f, bias: %f\n", u.w1, u.w2, u.bias);
    return s;
}

std::string rapporto_rete(const unita& a, const unita& b, const unita& c) {
    std::string s = "\nPercettroni 1, 2 e out:\n";
    const char* nomi[3] = {"p_ext_1", "p_ext_2", "pout"};
    const unita* u[3] = {&a, &b, &c};
    for (int k = 0; k < 3; k++) {
        scrivi(s, "\n%s.w1 = %f;", nomi[k], u[k]->w1);
        scrivi(s, "\n%s.w2 = %f;", nomi[k], u[k]->w2);
        scrivi(s, "\n%s.bias = %f;\n", nomi[k], u[k]->bias);
    }
    return s;
}

namespace {

// The three groupings are equal in algebra but may round differently in the last bit, and such
// differences carry into every later weight. Keep the parentheses as they are.
double gradiente(double errore, double y, ordine_gradiente ordine) {
    switch (ordine) {
        case ordine_gradiente::y_per_uno_meno_y_prima:
            return errore * (y * (1 - y));
        case ordine_gradiente::uno_meno_y_prima:
            return (errore * (1 - y)) * y;
        case ordine_gradiente::stabilito:
            break;
    }
    return (errore * y) * (1 - y);
}

}  // namespace

corsa_unita simula_unit_trainer(int porta, unsigned seme, int max_epoche, ordine_gradiente ordine,
                                double lr) {
    corsa_unita c;
    std::srand(seme);
    unita u;
    // The draws must stay in the order w1, w2, bias, or the same seed would start from other
    // weights.
    u.w1 = estrai();
    u.w2 = estrai();
    u.bias = estrai();
    u.lr = lr;
    c.iniziale = u;
    // Slot 0 of the errors, counts and weights holds the start, so epoch j is at index j + 1 there
    // but at index j in storia.
    c.errori.push_back(std::numeric_limits<double>::quiet_NaN());
    c.giusti.push_back(0);
    c.pesi.push_back(u);
    int giusti = 0;
    for (int j = 0; j < max_epoche; j++) {
        // Four right means that no correction was made in that epoch, so the current weights do
        // predict all four samples. The test runs at the start of the next epoch: if epoch 6 is
        // the first all right, epoche becomes 7, counting epoch 0. When the last allowed epoch is
        // all right, the loop ends without reaching this branch.
        if (giusti == 4) {
            c.convergente = true;
            c.epoche = j;
            scrivi(c.testo, "\nEpoche necessarie: %d\n", j);
            c.testo += rapporto_unita(u);
            break;
        }
        scrivi(c.testo, "\nEpoca %d\n", j);
        giusti = 0;
        c.storia.push_back(linea_vuota);
        double somma = 0;
        for (int i = 0; i < 4; i++) {
            double x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
            int t = bersaglio(porta, i);
            double y = sigmoide(x1, x2, u);
            double errore = -(static_cast<double>(t) - y);
            int previsione = modello::previsione(y);
            // Printed before the correction, so the block shows the weights that gave this output.
            c.testo += blocco_out(previsione, x1, x2, errore, u);
            if (previsione == t) {
                giusti++;
            } else {
                double g = gradiente(errore, y, ordine);
                correggi(u, x1 * g, x2 * g, g);
            }
            // Overwritten after each sample, so the line left for the epoch is the one after its
            // fourth sample.
            c.storia[static_cast<size_t>(j)] = linea_di(u);
            somma += errore * errore / 2;
        }
        c.errori.push_back(somma);
        c.giusti.push_back(giusti);
        c.pesi.push_back(u);
    }
    c.finale = u;
    return c;
}

std::array<unita, 3> pesi_iniziali_rete() {
    return {{{1.332870, -0.628797, 0.729138, 0.2},
             {0.459249, 0.394682, 0.833102, 0.2},
             {-0.004388, 0.090205, -0.067931, 0.2}}};
}

// Nine draws, unit by unit, each in the order w1, w2, bias.
std::array<unita, 3> pesi_casuali_rete(unsigned seme, double lr) {
    std::srand(seme);
    std::array<unita, 3> u{};
    for (unita& v : u) {
        v.w1 = estrai();
        v.w2 = estrai();
        v.bias = estrai();
        v.lr = lr;
    }
    return u;
}

corsa_rete simula_net_trainer(int porta, int max_epoche, std::array<unita, 3> iniziali) {
    corsa_rete c;
    std::array<unita, 3> u = iniziali;
    // References into u, so correcting a, b or o changes the array that is copied into the history
    // after each epoch.
    unita &a = u[0], &b = u[1], &o = u[2];
    c.errori.push_back(std::numeric_limits<double>::quiet_NaN());
    c.giusti.push_back(0);
    c.pesi.push_back(u);
    int giusti = 0;
    for (int j = 0; j < max_epoche; j++) {
        if (giusti == 4) {
            c.convergente = true;
            c.epoche = j;
            scrivi(c.testo, "\nEpoche necessarie: %d\n", j);
            c.testo += rapporto_rete(a, b, o);
            break;
        }
        scrivi(c.testo, "\nEpoca %d\n", j);
        giusti = 0;
        c.storia.push_back({linea_vuota, linea_vuota, linea_vuota});
        double somma = 0;
        for (int i = 0; i < 4; i++) {
            int x1 = INGRESSI[i][0], x2 = INGRESSI[i][1];
            int t = bersaglio(porta, i);
            double y1 = sigmoide(x1, x2, a);
            double y2 = sigmoide(x1, x2, b);
            double out = sigmoide(y1, y2, o);
            double errore = -(static_cast<double>(t) - out);
            int previsione = modello::previsione(out);
            // All three blocks carry the network's error, and the output unit's block stands
            // between those of the two units feeding it.
            c.testo += blocco_uno(y1, x1, x2, errore, a);
            c.testo += blocco_out(previsione, y1, y2, errore, o);
            c.testo += blocco_uno(y2, x1, x2, errore, b);
            if (previsione == t) {
                giusti++;
            } else {
                if (j == 0) c.correzioni_epoca_0++;
                // d, y1 and y2 are fixed before any weight changes, so the three corrections do
                // not influence one another within a sample.
                double d = (1 - out) * (errore * out);
                double g1 = (d * y1) * (1 - y1);
                correggi(a, x1 * g1, x2 * g1, g1);
                double g2 = (d * y2) * (1 - y2);
                correggi(b, x1 * g2, x2 * g2, g2);
                correggi(o, d * y1, d * y2, d);
            }
            // If any w2 is zero the whole triple is skipped, and the epoch keeps the lines of its
            // previous sample, or NaN if there were none.
            if (a.w2 != 0 && b.w2 != 0 && o.w2 != 0)
                c.storia[static_cast<size_t>(j)] = {linea_di(a), linea_di(b), linea_di(o)};
            somma += errore * errore / 2;
        }
        c.errori.push_back(somma);
        c.giusti.push_back(giusti);
        c.pesi.push_back(u);
    }
    c.finali = u;
    return c;
}

}  // namespace simulatore
