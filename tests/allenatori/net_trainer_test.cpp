#include <gtest/gtest.h>

#include <array>
#include <string>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

// The trace of an epoch 0 in which the starting weights classify every sample right.
std::string epoca_0_senza_correzioni(int porta) {
    std::array<unita, 3> u = pesi_iniziali_rete();
    std::string s = "\nEpoca 0\n";
    const int ingressi[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; i++) {
        int x1 = ingressi[i][0], x2 = ingressi[i][1];
        double y1 = sigmoide(x1, x2, u[0]);
        double y2 = sigmoide(x1, x2, u[1]);
        double out = sigmoide(y1, y2, u[2]);
        double errore = -(bersaglio(porta, i) - out);
        int previsione = out >= 0.5 ? 1 : 0;
        EXPECT_EQ(previsione, bersaglio(porta, i)) << "sample " << i;
        s += blocco_uno(y1, x1, x2, errore, u[0]) + blocco_out(previsione, y1, y2, errore, u[2]) +
             blocco_uno(y2, x1, x2, errore, u[1]);
    }
    return s;
}

class PortaRete : public ::testing::TestWithParam<int> {};

}  // namespace

// As shipped (AND) the starting weights are already right: one epoch, then the unchanged weights.
TEST(AllenatoreRete, AndAsShipped) {
    std::array<unita, 3> u = pesi_iniziali_rete();
    std::string rapporto = rapporto_rete(u[0], u[1], u[2]);
    EXPECT_EQ(rapporto,
              "\nPercettroni 1, 2 e out:\n"
              "\np_ext_1.w1 = 1.332870;\np_ext_1.w2 = -0.628797;\np_ext_1.bias = 0.729138;\n"
              "\np_ext_2.w1 = 0.459249;\np_ext_2.w2 = 0.394682;\np_ext_2.bias = 0.833102;\n"
              "\npout.w1 = -0.004388;\npout.w2 = 0.090205;\npout.bias = -0.067931;\n");
    std::string atteso = epoca_0_senza_correzioni(0) + "\nEpoche necessarie: 1\n" + rapporto;

    Xvfb x;
    Processo p(programma("net_trainer"));
    ASSERT_TRUE(attendi_rapporto(p, RAPPORTO_RETE, 30)) << p.errori();
    EXPECT_FALSE(p.attendi(0.3)) << "a converged run waits for a key";
    EXPECT_TRUE(stesso_testo(atteso, p.uscita()));
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

// Every other gate: epoch 0 corrects, and the whole trace follows the network's update rule.
TEST_P(PortaRete, TraceAndEnding) {
    const int porta = GetParam();
    corsa_rete attesa = simula_net_trainer(porta);
    EXPECT_GE(attesa.correzioni_epoca_0, 1);

    Xvfb x;
    // Only the trace is checked: the replay's pauses return at once.
    Processo p(avvio{.eseguibile = variante(std::string("net_trainer_porta_") + nome_porta(porta)),
                     .pause_nulle = true});
    if (attesa.convergente) {
        bool rapporto = attendi_rapporto(p, RAPPORTO_RETE, 90);
        EXPECT_TRUE(stesso_testo(attesa.testo, p.uscita()));
        ASSERT_TRUE(rapporto) << p.errori();
        EXPECT_FALSE(p.attendi(0.3)) << "a converged run waits for a key";
        premi_tasto();
        // The report is out as the replay begins (XOR's lasts about 27 s); the key waits for its end.
        ASSERT_TRUE(p.attendi(60));
    } else {
        ASSERT_TRUE(p.attendi(60)) << "an exhausted run ends without a key";
        EXPECT_TRUE(stesso_testo(attesa.testo, p.uscita()));
        EXPECT_NE(p.uscita().find("\nEpoca 9999\n"), std::string::npos);
        EXPECT_EQ(p.uscita().find("Epoche necessarie"), std::string::npos);
    }
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    // A wrong prediction in epoch 0 is what makes an epoch 1 follow.
    EXPECT_NE(p.uscita().find("\nEpoca 1\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllenatoreRete, PortaRete, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(nome_porta(i.param));
                         });
