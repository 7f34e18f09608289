// The trainers' replay in a real window: each pause of the replay is held while the window is
// compared, pixel for pixel, with the frame drawn by Allegro's own calls for that epoch's slot.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "aiuti.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

// Holds each of the replay's `n` pauses until the window shows that frame, then checks the frame
// pixel for pixel; after the last pause the frame stays and the key wait follows.
void verifica_fotogrammi(Processo& p, Pause& pause, int n, const std::function<Immagine(int)>& atteso,
                         const std::string& nome) {
    for (int e = 1; e <= n; e++) {
        ASSERT_TRUE(pause.in_pausa(60)) << "no pause after frame " << e << "\n" << p.errori();
        Immagine a = atteso(e);
        Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == a.pixel; }, 5);
        std::string d = differenze(im, a);
        EXPECT_EQ(d, "") << "frame " << e;
        if (!d.empty()) salva_ppm(im, ::testing::TempDir() + nome + "-" + std::to_string(e) + ".ppm");
        pause.prosegui();
    }
    Immagine ultimo = atteso(n);
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == ultimo.pixel; }, 5);
    EXPECT_EQ(differenze(im, ultimo), "") << "the last frame must stay";
    EXPECT_FALSE(pause.in_pausa(0.3)) << "a pause after the last frame";
}

// Every recorded pause: n intervals of `ms` milliseconds.
std::vector<richiesta_pausa> pause_di(int n, long ms) {
    return std::vector<richiesta_pausa>(static_cast<size_t>(n), richiesta_pausa{0, ms * 1000000L});
}

// After the replay: the whole trace up to its report, exactly the pauses expected, then the key
// ends the program with status 0.
void verifica_fine(Processo& p, Pause& pause, const std::string& rapporto, const std::string& testo,
                   const std::vector<richiesta_pausa>& pause_attese) {
    ASSERT_TRUE(attendi_rapporto(p, rapporto, 30)) << p.errori();
    EXPECT_TRUE(stesso_testo(testo, p.uscita()));
    EXPECT_EQ(pause.richieste(), pause_attese);
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

// The unit trainer's whole replay for an AND seed: every frame exact, 100 ms after each, then
// the key.
void verifica_unita(unsigned seme, const corsa_unita& attesa) {
    ASSERT_TRUE(attesa.convergente);
    const int n = attesa.epoche;
    Xvfb x;
    Pause pause(true);
    Processo p(programma("unit_trainer"), pause.ambiente(con_seme(seme)));
    verifica_fotogrammi(
        p, pause, n,
        [&](int e) {
            return quadro_atteso(0, 0, {{attesa.storia[static_cast<size_t>(e - 1)], ROSSO}}, e);
        },
        "unit_trainer-" + std::to_string(seme));
    verifica_fine(p, pause, RAPPORTO_UNITA, attesa.testo, pause_di(n, 100));
}

// True when a line's end lies beyond `righe` rows outside the window.
bool estremo_oltre(linea l, long long righe) {
    segmento s{};
    if (!estremi(l, &s)) return false;
    auto fuori = [righe](long long r) { return r < -righe || r >= 600 + righe; };
    return fuori(s.r0) || fuori(s.r1);
}

class RiproduzioneUnita : public ::testing::TestWithParam<unsigned> {};

}  // namespace

TEST_P(RiproduzioneUnita, EveryFrameExactAndItsPause) {
    const unsigned seme = GetParam();
    corsa_unita attesa = simula_unit_trainer(0, seme);
    ASSERT_FALSE(attesa.storia.empty());
    if (seme == 2) {
        // The final line is steep with an end more than 4096 rows beyond the window: a walk
        // started from a moved and rounded end shows other pixels than the library's own line.
        EXPECT_TRUE(estremo_oltre(attesa.storia[static_cast<size_t>(attesa.epoche - 1)], 4096));
    }
    if (seme == 1266) {
        // w2 is exactly zero at the end of epochs 0 and 1: frames 1 and 2 show no line.
        EXPECT_FALSE(std::isfinite(attesa.storia[0].m));
        EXPECT_FALSE(std::isfinite(attesa.storia[1].q));
    }
    verifica_unita(seme, attesa);
}

// Seed 67 ends on a line inside the window, seed 12 on one that leaves it through the top, seed 2
// on a steep one with a far-away end, seed 1266 with slots that hold no defined line.
INSTANTIATE_TEST_SUITE_P(RiproduzioneAllenatori, RiproduzioneUnita, ::testing::Values(67u, 12u, 2u, 1266u),
                         [](const ::testing::TestParamInfo<unsigned>& i) {
                             return "Seed" + std::to_string(i.param);
                         });

// A unit drawn right at creation: one frame, labelled 1, with the line of its drawn weights.
TEST(RiproduzioneAllenatori, UnitRightAtCreationShowsOneFrame) {
    unsigned seme = 1;
    while (simula_unit_trainer(0, seme).epoche != 1) seme++;
    corsa_unita attesa = simula_unit_trainer(0, seme);
    SCOPED_TRACE("seed " + std::to_string(seme));
    verifica_unita(seme, attesa);
}

namespace {

// A network run's whole replay: every frame exact with its three lines, 10 ms after each.
void verifica_rete(const std::string& eseguibile, int porta, const corsa_rete& attesa) {
    ASSERT_TRUE(attesa.convergente);
    const int n = attesa.epoche;
    Xvfb x;
    Pause pause(true);
    Processo p(eseguibile, pause.ambiente());
    auto atteso = [&](int e) {
        const std::array<linea, 3>& slot = attesa.storia[static_cast<size_t>(e - 1)];
        return quadro_atteso(porta, 1, {{slot[0], ROSSO}, {slot[1], VERDE}, {slot[2], BLU}}, e);
    };
    verifica_fotogrammi(p, pause, n, atteso, "net_trainer-" + std::to_string(porta));
    verifica_fine(p, pause, RAPPORTO_RETE, attesa.testo, pause_di(n, 10));
}

}  // namespace

// net_trainer as shipped: one frame with the three starting lines, the label 1 and the legend.
TEST(RiproduzioneAllenatori, NetworkSingleFrame) {
    corsa_rete attesa = simula_net_trainer(0);
    ASSERT_EQ(attesa.epoche, 1);
    verifica_rete(programma("net_trainer"), 0, attesa);
}

// OR takes the network 79 epochs: 79 frames, each with its own lines.
TEST(RiproduzioneAllenatori, NetworkOrEveryFrame) {
    verifica_rete(variante("net_trainer_porta_OR"), 1, simula_net_trainer(1));
}

// p_ext_1 starting with w2 = 0 (AND): no sample of the one epoch records lines, so its frame
// shows none, not even those of the two units whose w2 is not zero.
TEST(RiproduzioneAllenatori, NetworkSlotLeftUnwrittenWhileAW2IsZero) {
    std::array<unita, 3> iniziali = pesi_iniziali_rete();
    iniziali[0].w2 = 0.0;
    corsa_rete attesa = simula_net_trainer(0, 10000, iniziali);
    ASSERT_EQ(attesa.epoche, 1);
    ASSERT_TRUE(std::isnan(attesa.storia[0][1].m)) << "the slot holds no line";
    // The two other units have lines the frame would show had they been written.
    segmento s{};
    ASSERT_TRUE(estremi(linea_di(attesa.finali[1]), &s));
    ASSERT_TRUE(estremi(linea_di(attesa.finali[2]), &s));
    verifica_rete(variante("net_trainer_w2_nullo"), 0, attesa);
}
