#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

// The first seed whose freshly drawn unit already classifies AND: a one-epoch run.
unsigned seme_giusto_alla_nascita() {
    for (unsigned seme = 1;; seme++)
        if (simula_unit_trainer(0, seme).epoche == 1) return seme;
}

// The trace of one epoch in which the unit never changes.
std::string epoca_senza_correzioni(int porta, const unita& u) {
    std::string s = "\nEpoca 0\n";
    const int ingressi[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; i++) {
        double x1 = ingressi[i][0], x2 = ingressi[i][1];
        double y = sigmoide(x1, x2, u);
        int previsione = y >= 0.5 ? 1 : 0;
        EXPECT_EQ(previsione, bersaglio(porta, i)) << "sample " << i;
        s += blocco_out(previsione, x1, x2, -(bersaglio(porta, i) - y), u);
    }
    return s;
}

struct caso_porta {
    int porta;
    unsigned seme;
};

void PrintTo(const caso_porta& c, std::ostream* os) { *os << nome_porta(c.porta) << ", seed " << c.seme; }

class PortaUnita : public ::testing::TestWithParam<caso_porta> {};

}  // namespace

// Every gate with a fixed seed: the whole trace equals the model's; a gate one unit can learn
// waits for a key after its replay, XOR and XNOR stop by themselves after 10000 epochs.
TEST_P(PortaUnita, TraceAndEnding) {
    const caso_porta caso = GetParam();
    corsa_unita attesa = simula_unit_trainer(caso.porta, caso.seme);
    bool separabile = caso.porta != 2 && caso.porta != 5;
    if (caso.porta == 2) {
        // The XOR seed is one for which either other order of the gradient's product prints
        // other bytes, so the trace pins the stated order.
        for (ordine_gradiente o :
             {ordine_gradiente::y_per_uno_meno_y_prima, ordine_gradiente::uno_meno_y_prima})
            EXPECT_NE(simula_unit_trainer(caso.porta, caso.seme, 10000, o).testo, attesa.testo);
    }
    ASSERT_EQ(attesa.convergente, separabile);

    Xvfb x;
    // Only the trace is checked: the replay's pauses return at once.
    Processo p(avvio{.eseguibile = variante(std::string("unit_trainer_porta_") + nome_porta(caso.porta)),
                     .seme = caso.seme,
                     .pause_nulle = true});
    if (separabile) {
        bool rapporto = attendi_rapporto(p, RAPPORTO_UNITA, 60);
        EXPECT_TRUE(stesso_testo(attesa.testo, p.uscita()));
        ASSERT_TRUE(rapporto) << p.errori();
        EXPECT_FALSE(p.attendi(0.3)) << "a converged run waits for a key";
        EXPECT_NE(p.uscita().find("\nEpoche necessarie: " + std::to_string(attesa.epoche) + "\n"),
                  std::string::npos);
        premi_tasto();
        ASSERT_TRUE(p.attendi(20));
    } else {
        ASSERT_TRUE(p.attendi(60)) << "an exhausted run ends without a key";
        std::string uscita = p.uscita();
        EXPECT_TRUE(stesso_testo(attesa.testo, uscita));
        EXPECT_EQ(uscita.find("Epoche necessarie"), std::string::npos);
        EXPECT_NE(uscita.find("\nEpoca 9999\n"), std::string::npos);
        EXPECT_EQ(uscita.find("\nEpoca 10000\n"), std::string::npos);
        // Nothing after the last epoch's fourth block: it ends on that block's W2 line.
        std::vector<std::string> r = righe(uscita);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back().rfind("\t\t\t\t\t\tW2: ", 0), 0u) << r.back();
        EXPECT_EQ(uscita.back(), '\n');
    }
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    ASSERT_FALSE(p.uscita().empty());
    EXPECT_EQ(p.uscita()[0], '\n');
}

// XOR seed 2: the other orders of the gradient's product change its trace (checked above).
// XNOR: no seed from 1 to 3000 gives a trace that another order changes (the unit settles where
// the last-place differences never reach a printed digit), so its seed stays 11.
INSTANTIATE_TEST_SUITE_P(AllenatoreUnita, PortaUnita,
                         ::testing::Values(caso_porta{0, 5}, caso_porta{1, 5}, caso_porta{2, 2},
                                           caso_porta{3, 1}, caso_porta{4, 3}, caso_porta{5, 11}),
                         [](const ::testing::TestParamInfo<caso_porta>& i) {
                             return std::string(nome_porta(i.param.porta));
                         });

// A unit drawn right: one epoch without corrections, then the count 1 and the drawn weights.
TEST(AllenatoreUnita, UnitRightAtCreation) {
    unsigned seme = seme_giusto_alla_nascita();
    std::srand(seme);
    unita u;
    double tiri[3];
    for (double& t : tiri) {
        double a = static_cast<double>(std::rand() % 101) * 0.01;
        t = (a + a) - 1.0;
    }
    u = {tiri[0], tiri[1], tiri[2], 0.2};
    std::string atteso = epoca_senza_correzioni(0, u) + "\nEpoche necessarie: 1\n" + rapporto_unita(u);

    Xvfb x;
    Processo p(programma("unit_trainer"), con_seme(seme));
    ASSERT_TRUE(attendi_rapporto(p, RAPPORTO_UNITA, 30)) << "seed " << seme << "\n" << p.errori();
    EXPECT_TRUE(stesso_testo(atteso, p.uscita()));
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

// With one epoch allowed, the all-correct epoch is the last: no count, no report, no key wait,
// in either trainer (a unit drawn right; the network's starting weights on AND).
TEST(Allenatori, AllCorrectLastAllowedEpoch) {
    struct caso {
        const char* variante;
        std::optional<unsigned> seme;
        std::string atteso;
    };
    unsigned seme = seme_giusto_alla_nascita();
    corsa_rete rete = simula_net_trainer(0, 1);
    ASSERT_EQ(rete.correzioni_epoca_0, 0);
    for (const caso& c :
         {caso{"unit_trainer_max_1", seme, epoca_senza_correzioni(0, simula_unit_trainer(0, seme).iniziale)},
          caso{"net_trainer_max_1", std::nullopt, rete.testo}}) {
        Xvfb x;
        Processo p(avvio{.eseguibile = variante(c.variante), .seme = c.seme});
        ASSERT_TRUE(p.attendi(30)) << c.variante << " must end without a key";
        EXPECT_TRUE(uscito_con_zero(p.stato())) << c.variante;
        EXPECT_TRUE(stesso_testo(c.atteso, p.uscita())) << c.variante;
    }
}
