// A second, independent model of the two trainers: the text each one writes for a seed and
// the decision lines its replay draws, worked out step by step from their rules.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "logica.h"

namespace simulatore {

// One sigmoid unit: w1, w2, bias and its learning rate.
struct unita {
    double w1;
    double w2;
    double bias;
    double lr;
};

// A decision line x2 = m * x1 + q.
struct linea {
    double m;
    double q;
};

// The target of sample i (inputs (0,0), (0,1), (1,0), (1,1)) for the gate code, and the gate's
// name as the window shows it.
using modello::bersaglio;
using modello::nome_porta;

// The output of a unit for two inputs.
double sigmoide(double x1, double x2, const unita& u);

// The decision line of a unit.
linea linea_di(const unita& u);

// The text of one trace block of an input-side unit and of an output unit.
std::string blocco_uno(double y, int x1, int x2, double errore, const unita& u);
std::string blocco_out(int previsione, double x1, double x2, double errore, const unita& u);

// The units' weights as their report prints them ("%f", six decimals) and a classifier reads
// them back.
std::vector<modello::pesi> pesi_stampati(const std::vector<unita>& unita);

// The single-unit and the network weight reports.
std::string rapporto_unita(const unita& u);
std::string rapporto_rete(const unita& a, const unita& b, const unita& c);

// What the unit trainer writes and keeps for one seed.
struct corsa_unita {
    unita iniziale;
    unita finale;
    bool convergente = false;
    int epoche = 0;             // epochs run when converged
    std::string testo;          // the whole standard output
    std::vector<linea> storia;  // slot k: the line at the end of epoch k
    // The learning curve and the hidden plane's data, slot e for the epoch the replay labels e
    // and slot 0 for the start: each epoch's error, the sum over its samples of errore^2 / 2
    // (NaN at the start), and the unit's weights at its end.
    std::vector<double> errori;
    std::vector<int> giusti;  // the samples predicted right in the epoch (0 at the start)
    std::vector<unita> pesi;
};
// The order in which the unit trainer's gradient multiplies its three factors: the stated one,
// (error * y) * (1 - y), and two others that a fault could use, to choose seeds where they differ.
enum class ordine_gradiente { stabilito, y_per_uno_meno_y_prima, uno_meno_y_prima };
// `lr` is every unit's learning rate (--rate).
corsa_unita simula_unit_trainer(int porta, unsigned seme, int max_epoche = 10000,
                                ordine_gradiente ordine = ordine_gradiente::stabilito, double lr = 0.2);

// The network trainer's fixed starting weights, in the order p_ext_1, p_ext_2, pout.
std::array<unita, 3> pesi_iniziali_rete();

// The random starting weights a seed gives the network (--seed): after srand(seme), nine draws
// in [-1, 1], w1, w2 and bias of p_ext_1, then of p_ext_2, then of pout; each unit with rate `lr`.
std::array<unita, 3> pesi_casuali_rete(unsigned seme, double lr = 0.2);

// What the network trainer writes and keeps (its run does not depend on the seed).
struct corsa_rete {
    std::array<unita, 3> finali;
    bool convergente = false;
    int epoche = 0;
    int correzioni_epoca_0 = 0;
    std::string testo;
    std::vector<std::array<linea, 3>> storia;
    std::vector<double> errori;              // as in corsa_unita: the network's error
    std::vector<int> giusti;                 // as in corsa_unita
    std::vector<std::array<unita, 3>> pesi;  // p_ext_1, p_ext_2, pout
};
// `iniziali` replaces the fixed starting weights, for a test build that starts elsewhere.
corsa_rete simula_net_trainer(int porta, int max_epoche = 10000,
                              std::array<unita, 3> iniziali = pesi_iniziali_rete());

}  // namespace simulatore
