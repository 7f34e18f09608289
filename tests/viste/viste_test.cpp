// --view in a real window: the frame each view leaves at the final wait, for the trainers after
// their replay and for net_classifier after its points, exact against the independent model's
// frame; the trace on stdout the same whatever the view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aiuti.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

std::vector<modello::pesi> rete_di(const std::array<unita, 3>& u) {
    std::vector<modello::pesi> v;
    for (const unita& p : u) v.push_back({p.w1, p.w2, p.bias});
    return v;
}

// One run with a view: its command, the frame it must end on and its whole stdout.
struct caso_vista {
    const char* nome;
    std::string eseguibile;
    std::vector<std::string> argomenti;
    std::function<Immagine()> atteso;
    std::function<std::string()> testo;
};

void PrintTo(const caso_vista& c, std::ostream* os) { *os << c.nome; }

// net_trainer built for a gate, its last frame in the hidden plane.
caso_vista rete_nascosta(const char* nome, int porta, const char* variante_porta) {
    return {nome,
            variante(variante_porta),
            {"--view", "hidden", "--pause", "0"},
            [porta] {
                corsa_rete c = simula_net_trainer(porta);
                return modello::piano_nascosto(porta, rete_di(c.pesi.back()), c.epoche);
            },
            [porta] { return simula_net_trainer(porta).testo; }};
}

// unit_trainer for a gate and a seed, its curve at the last epoch in the unit's red.
caso_vista unita_curva(const char* nome, int porta, unsigned seme) {
    return {nome,
            programma("unit_trainer"),
            {"--gate", nome_porta(porta), "--seed", std::to_string(seme), "--view=curve", "--pause=0"},
            [porta, seme] {
                corsa_unita c = simula_unit_trainer(porta, seme);
                return modello::curva(porta, 0, c.errori, c.epoche, ROSSO);
            },
            [porta, seme] { return simula_unit_trainer(porta, seme).testo; }};
}

// net_classifier's points at their images, over the hidden plane of the scene's gate.
caso_vista classificatore_nascosto(const char* nome, int porta, unsigned seme) {
    return {nome,
            programma("net_classifier"),
            {"--view", "hidden", "--gate", nome_porta(porta), "--seed", std::to_string(seme)},
            [porta, seme] {
                modello::classificatore c = modello::net_classifier();
                c.porta = nome_porta(porta);
                for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
                return modello::piano_nascosto_classificatore(c, modello::punti(c, seme));
            },
            [seme] {
                std::string s;
                for (const auto& p : modello::punti(modello::net_classifier(), seme)) s += modello::riga(p);
                return s;
            }};
}

class UltimoQuadro : public ::testing::TestWithParam<caso_vista> {};

}  // namespace

// The frame at the final wait, pixel for pixel, then the key; stdout is the plain run's.
TEST_P(UltimoQuadro, ExactAgainstTheModel) {
    const caso_vista& c = GetParam();
    Immagine atteso = c.atteso();
    Xvfb x;
    Processo p(avvio{.eseguibile = c.eseguibile, .argomenti = c.argomenti});
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == atteso.pixel; }, 120);
    std::string d = differenze(im, atteso);
    EXPECT_EQ(d, "") << p.errori();
    if (!d.empty()) salva_ppm(im, ::testing::TempDir() + c.nome + ".ppm");
    ASSERT_TRUE(p.vivo()) << "it waits for a key";
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    EXPECT_TRUE(stesso_testo(c.testo(), p.uscita()));
    EXPECT_EQ(p.errori(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Viste, UltimoQuadro,
    ::testing::Values(rete_nascosta("NetTrainerXorHidden", 2, "net_trainer_porta_XOR"),
                      rete_nascosta("NetTrainerOrHidden", 1, "net_trainer_porta_OR"),
                      caso_vista{"NetTrainerXorCurve",
                                 variante("net_trainer_porta_XOR"),
                                 {"--view", "curve", "--pause", "0"},
                                 [] {
                                     corsa_rete c = simula_net_trainer(2);
                                     return modello::curva(2, 1, c.errori, c.epoche, BLU);
                                 },
                                 [] { return simula_net_trainer(2).testo; }},
                      unita_curva("UnitTrainerAndCurve", 0, 2), unita_curva("UnitTrainerOrCurve", 1, 1),
                      classificatore_nascosto("NetClassifierXorHidden", 2, 7),
                      classificatore_nascosto("NetClassifierAndHidden", 0, 3)),
    [](const ::testing::TestParamInfo<caso_vista>& i) { return std::string(i.param.nome); });

// The model itself, on facts worked out by hand: the hidden plane's mapping, and a curve's
// scale and first point.
TEST(Viste, ModelKnownPixels) {
    // XOR's starting network sends (0,0) through p_ext_1 to sigmoid(0.729138) and through
    // p_ext_2 to sigmoid(0.833102): 0.674616... and 0.697010..., so column 487, row 201.
    corsa_rete c = simula_net_trainer(2);
    Immagine im = modello::piano_nascosto(2, rete_di(c.pesi[0]), 0);
    EXPECT_EQ(im.at(487, 201), ROSSO);
    EXPECT_EQ(im.at(150, 300), NERO) << "the y2 axis";
    EXPECT_EQ(im.at(400, 550), NERO) << "the y1 axis";
    // pout at the start: -0.004388 y1 + 0.090205 y2 - 0.067931 = 0 meets y1 = 0 at y2 = 0.753...,
    // row 550 - 376.5: the pixel of row 173 at column 150 is the axis, 151 is on the line.
    EXPECT_EQ(im.at(151, 173), BLU);
}
