// --view in a real window: the frame each view leaves at the final wait, for the trainers after
// their replay and for net_classifier after its points, exact against the independent model's
// frame; the trace on stdout the same whatever the view; and the pictures and films of a view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "aiuti.h"
#include "lettura.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

// The view's names of the functions of two inputs (view/viste.h, whose other names would clash
// with the model's here).
const char* nome_funzione(int tabella);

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
    std::vector<std::string> ambiente = {};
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

// net_trainer built for a gate, its last frame in the two planes side by side.
caso_vista rete_piani(const char* nome, int porta, const char* variante_porta) {
    return {nome,
            variante(variante_porta),
            {"--view", "planes", "--pause", "0"},
            [porta] {
                corsa_rete c = simula_net_trainer(porta);
                return modello::piani(porta, rete_di(c.pesi.back()), c.epoche);
            },
            [porta] { return simula_net_trainer(porta).testo; }};
}

// net_trainer on a gate (from a seed's random start, or its fixed one for a negative seed), its
// last frame in the three panels of what each unit computes, its words in English with `inglese`.
caso_vista rete_unita(const char* nome, int porta, int seme, bool inglese = false) {
    std::vector<std::string> argomenti = {"--view", "units", "--pause", "0", "--gate", nome_porta(porta)};
    if (seme >= 0) argomenti.insert(argomenti.end(), {"--seed", std::to_string(seme)});
    auto corsa = [porta, seme] {
        return seme < 0 ? simula_net_trainer(porta)
                        : simula_net_trainer(porta, 10000, pesi_casuali_rete(static_cast<unsigned>(seme)));
    };
    caso_vista c{nome, programma("net_trainer"), argomenti,
                 [corsa, porta, inglese] {
                     corsa_rete r = corsa();
                     return modello::unita_vista(porta, rete_di(r.pesi.back()), r.epoche, inglese);
                 },
                 [corsa] { return corsa().testo; }};
    if (inglese) c.ambiente = in_lingua("en_US.UTF-8");
    return c;
}

// unit_trainer for a gate and a seed, its curve at the last epoch in the unit's red.
caso_vista unita_curva(const char* nome, int porta, unsigned seme) {
    return {nome,
            programma("unit_trainer"),
            {"--gate", nome_porta(porta), "--seed", std::to_string(seme), "--view=curve", "--pause=0"},
            [porta, seme] {
                corsa_unita c = simula_unit_trainer(porta, seme);
                return modello::curva(porta, 0, c.errori, c.giusti, c.epoche, ROSSO);
            },
            [porta, seme] { return simula_unit_trainer(porta, seme).testo; }};
}

// net_classifier's points at their images, over the hidden plane of the scene's gate (shaded by
// its pout's output with --shade); with `piani`, in the two planes side by side.
caso_vista classificatore_nascosto(const char* nome, int porta, unsigned seme, bool ombra = false,
                                   bool piani = false) {
    std::vector<std::string> argomenti = {"--view", piani ? "planes" : "hidden", "--gate", nome_porta(porta),
                                          "--seed", std::to_string(seme)};
    if (ombra) argomenti.push_back("--shade");
    return {nome, programma("net_classifier"), argomenti,
            [porta, seme, ombra, piani] {
                modello::classificatore c = modello::net_classifier();
                c.porta = nome_porta(porta);
                for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
                std::vector<modello::punto_classificato> punti = modello::punti(c, seme);
                return piani ? modello::piani_classificatore(c, punti, ombra)
                             : modello::piano_nascosto_classificatore(c, punti, ombra);
            },
            [seme] {
                std::string s;
                for (const auto& p : modello::punti(modello::net_classifier(), seme)) s += modello::riga(p);
                return s;
            }};
}

// net_classifier's points in the three panels, over the scene of a gate.
caso_vista classificatore_unita(const char* nome, int porta, unsigned seme) {
    return {nome,
            programma("net_classifier"),
            {"--view", "units", "--gate", nome_porta(porta), "--seed", std::to_string(seme)},
            [porta, seme] {
                modello::classificatore c = modello::net_classifier();
                c.porta = nome_porta(porta);
                for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
                return modello::unita_classificatore(c, modello::punti(c, seme));
            },
            [seme] {
                std::string s;
                for (const auto& p : modello::punti(modello::net_classifier(), seme)) s += modello::riga(p);
                return s;
            }};
}

// A classifier's points under --explain: its weights, and its counts of points 1 and 0.
modello::aggiunte spiegazione_del_classificatore(const modello::classificatore& c,
                                                 const std::vector<modello::punto_classificato>& punti) {
    modello::aggiunte a;
    a.spiega = true;
    a.allenatore = false;
    a.unita = c.unita;
    for (const modello::punto_classificato& p : punti) (p.previsione == 1 ? a.uno : a.zero)++;
    return a;
}

// A classifier with --explain in a view ("plane", "hidden", "planes") over a gate's scene.
// With `adatta`, --fit instead of --explain.
caso_vista classificatore_spiegato(const char* nome, bool rete, const char* vista, int porta, unsigned seme,
                                   bool ombra, bool adatta = false) {
    std::vector<std::string> argomenti = {adatta ? "--fit" : "--explain",
                                          "--view",
                                          vista,
                                          "--gate",
                                          nome_porta(porta),
                                          "--seed",
                                          std::to_string(seme)};
    if (ombra) argomenti.push_back("--shade");
    std::string v = vista;
    auto classificatore = [rete, porta] {
        modello::classificatore c = rete ? modello::net_classifier() : modello::unit_classifier();
        c.porta = nome_porta(porta);
        for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(porta, i);
        return c;
    };
    return {nome, programma(rete ? "net_classifier" : "unit_classifier"), argomenti,
            [classificatore, seme, ombra, v, adatta] {
                modello::classificatore c = classificatore();
                std::vector<modello::punto_classificato> punti = modello::punti(c, seme);
                modello::aggiunte a = spiegazione_del_classificatore(c, punti);
                a.spiega = !adatta;
                a.adatta = adatta;
                if (v == "hidden") return modello::piano_nascosto_classificatore(c, punti, ombra, a);
                if (v == "planes") return modello::piani_classificatore(c, punti, ombra, a);
                return modello::fotogramma(c, punti, ombra, a);
            },
            [classificatore, seme] {
                std::string s;
                for (const auto& p : modello::punti(classificatore(), seme)) s += modello::riga(p);
                return s;
            }};
}

class UltimoQuadro : public ::testing::TestWithParam<caso_vista> {};

}  // namespace

// The frame at the final wait, pixel for pixel, then the key; stdout is the plain run's. The
// replay before it goes by with its pauses returning at once.
TEST_P(UltimoQuadro, ExactAgainstTheModel) {
    const caso_vista& c = GetParam();
    Immagine atteso = c.atteso();
    Xvfb x;
    Processo p(avvio{
        .eseguibile = c.eseguibile, .argomenti = c.argomenti, .ambiente = c.ambiente, .pause_nulle = true});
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
    ::testing::Values(
        rete_nascosta("NetTrainerXorHidden", 2, "net_trainer_porta_XOR"),
        rete_nascosta("NetTrainerOrHidden", 1, "net_trainer_porta_OR"),
        caso_vista{"NetTrainerXorCurve",
                   variante("net_trainer_porta_XOR"),
                   {"--view", "curve", "--pause", "0"},
                   [] {
                       corsa_rete c = simula_net_trainer(2);
                       return modello::curva(2, 1, c.errori, c.giusti, c.epoche, BLU);
                   },
                   [] { return simula_net_trainer(2).testo; }},
        unita_curva("UnitTrainerAndCurve", 0, 2), unita_curva("UnitTrainerOrCurve", 1, 1),
        classificatore_nascosto("NetClassifierXorHidden", 2, 7),
        classificatore_nascosto("NetClassifierAndHidden", 0, 3),
        classificatore_nascosto("NetClassifierXorHiddenShaded", 2, 4, true),
        rete_piani("NetTrainerXorPlanes", 2, "net_trainer_porta_XOR"),
        rete_piani("NetTrainerOrPlanes", 1, "net_trainer_porta_OR"),
        classificatore_nascosto("NetClassifierXorPlanes", 2, 7, false, true),
        classificatore_nascosto("NetClassifierAndPlanesShaded", 0, 3, true, true),
        // AND is learnt at once from the fixed start, whose two input-side units say 1
        // everywhere: "1111 VERO", "1111 TRUE" in English.
        rete_unita("NetTrainerAndUnits", 0, -1), rete_unita("NetTrainerAndUnitsEnglish", 0, -1, true),
        rete_unita("NetTrainerXnorSeed2Units", 5, 2), classificatore_unita("NetClassifierXorUnits", 2, 7),
        classificatore_unita("NetClassifierAndUnits", 0, 3),
        classificatore_spiegato("UnitClassifierExplained", false, "plane", 1, 2, false),
        classificatore_spiegato("UnitClassifierXorExplainedShaded", false, "plane", 2, 3, true),
        classificatore_spiegato("NetClassifierExplained", true, "plane", 0, 4, false),
        classificatore_spiegato("NetClassifierXorExplainedShaded", true, "plane", 2, 5, true),
        classificatore_spiegato("NetClassifierHiddenExplained", true, "hidden", 2, 6, false),
        classificatore_spiegato("NetClassifierHiddenExplainedShaded", true, "hidden", 2, 6, true),
        classificatore_spiegato("NetClassifierPlanesExplained", true, "planes", 2, 7, false),
        classificatore_spiegato("NetClassifierPlanesExplainedShaded", true, "planes", 0, 8, true),
        classificatore_spiegato("NetClassifierHiddenFitted", true, "hidden", 2, 9, false, true),
        classificatore_spiegato("NetClassifierPlanesFittedShaded", true, "planes", 2, 9, true, true)),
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
    // Shaded, the whole frame takes pout's tint, outside the square too. At column 600, row 20,
    // (y1, y2) = (0.9, 1.06): -0.067931 + (-0.0039492 + 0.0956173) = 0.0237 gives 0.5059, palest
    // green; at column 700, row 590, (1.1, -0.08): -0.0799742 gives 0.4800, palest red.
    Immagine ombra = modello::piano_nascosto(2, rete_di(c.pesi[0]), 0, true);
    EXPECT_EQ(ombra.at(600, 20), 0xEBFFB6u);
    EXPECT_EQ(ombra.at(700, 590), 0xFFDBB6u);
    EXPECT_EQ(ombra.at(151, 173), BLU) << "pout's line over the shade";
    EXPECT_EQ(ombra.at(487, 201), ROSSO) << "the sample over the shade";
}

// The 16 functions of two inputs by their truth tables over (0,0), (0,1), (1,0), (1,1): the names
// the view writes (with no catalogue) and the model's, against the textbook's.
TEST(Viste, FunctionNamesOfEveryTruthTable) {
    const std::pair<const char*, const char*> attesi[16] = {
        {"0000", "FALSO"},         {"0001", "AND"},
        {"0010", "x1 AND NOT x2"}, {"0011", "x1"},
        {"0100", "NOT x1 AND x2"}, {"0101", "x2"},
        {"0110", "XOR"},           {"0111", "OR"},
        {"1000", "NOR"},           {"1001", "XNOR"},
        {"1010", "NOT x2"},        {"1011", "x1 OR NOT x2"},
        {"1100", "NOT x1"},        {"1101", "NOT x1 OR x2"},
        {"1110", "NAND"},          {"1111", "VERO"}};
    for (const auto& [cifre, nome] : attesi) {
        int tabella = std::stoi(cifre, nullptr, 2);
        EXPECT_STREQ(::nome_funzione(tabella), nome) << cifre;
        EXPECT_STREQ(modello::nome_funzione(tabella), nome) << cifre;
    }
    EXPECT_STREQ(modello::nome_funzione(0, true), "FALSE");
    EXPECT_STREQ(modello::nome_funzione(15, true), "TRUE");
}

// The two planes' model on facts worked out by hand, at XOR's start.
TEST(Viste, ModelKnownPlanesPixels) {
    corsa_rete c = simula_net_trainer(2);
    Immagine im = modello::piani(2, rete_di(c.pesi[0]), 0);
    // (0,0) is red for XOR: on the left at its inputs, column 100, row 400; on the right at its
    // image (0.674616..., 0.697010...), column trunc(652.38) and row trunc(240.90).
    EXPECT_EQ(im.at(100, 400), ROSSO);
    EXPECT_EQ(im.at(652, 240), ROSSO);
    EXPECT_EQ(im.at(200, 250), 0xB6B6B6u) << "the grid's line x1 = 0.5";
    EXPECT_EQ(im.at(50, 400), NERO) << "the x1 axis from the square's left edge";
    EXPECT_EQ(im.at(450, 300), NERO) << "the y2 axis";
    EXPECT_EQ(im.at(420, 200), BIANCO);
    // Shaded, a pixel far left of the square takes the network's tint at (-0.45, 1.5), a pixel of
    // the right half pout's at its (y1, y2); both halves meet on columns 399 and 400.
    Immagine ombra = modello::piani(2, rete_di(c.pesi[0]), 0, true);
    EXPECT_EQ(ombra.at(10, 100), modello::tinta(modello::uscita_unita(rete_di(c.pesi[0]), -0.45, 1.5)));
    EXPECT_EQ(ombra.at(400, 590),
              modello::tinta(modello::sigmoide(-50 / 300.0, -140 / 300.0, rete_di(c.pesi[0])[2])));
}

namespace {

// One view's picture or film: the command (a file path appended), and the frames expected in
// it, each with its epoch.
struct caso_file {
    const char* nome;
    std::string eseguibile;
    std::vector<std::string> argomenti;
    std::function<std::vector<Immagine>()> attesi;
};

void PrintTo(const caso_file& c, std::ostream* os) { *os << c.nome; }

class FileDiVista : public ::testing::TestWithParam<caso_file> {};

std::vector<Immagine> curve_di_unita(int porta, unsigned seme, int prima = 1) {
    corsa_unita c = simula_unit_trainer(porta, seme);
    std::vector<Immagine> v;
    for (int e = prima; e <= c.epoche; e++)
        v.push_back(modello::curva(porta, 0, c.errori, c.giusti, e, ROSSO));
    return v;
}

}  // namespace

// --save and --film with no display draw the view in force: the picture is the model's last
// frame of the view, the film every frame of the view's replay in order.
TEST_P(FileDiVista, ExactAgainstTheModel) {
    const caso_file& c = GetParam();
    cartella_temporanea cartella;
    bool film = std::find(c.argomenti.begin(), c.argomenti.end(), "--film") != c.argomenti.end();
    std::string percorso = (cartella.percorso / (film ? "ripresa.gif" : "quadro.png")).string();
    std::vector<std::string> argomenti = c.argomenti;
    argomenti.push_back(percorso);
    Processo p(avvio{.eseguibile = c.eseguibile, .argomenti = argomenti, .senza_display = true});
    ASSERT_TRUE(p.attendi(300)) << "still running";
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    std::vector<Immagine> attesi = c.attesi();
    if (!film) {
        EXPECT_EQ(differenze(lettura::leggi_png(percorso), attesi.back()), "");
        return;
    }
    lettura::film f = lettura::leggi_gif(percorso);
    ASSERT_TRUE(f.letto);
    ASSERT_EQ(f.fotogrammi.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); i++)
        EXPECT_EQ(differenze(f.fotogrammi[i].quadro, attesi[i]), "") << "film frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Viste, FileDiVista,
    ::testing::Values(
        caso_file{"NetTrainerXorHiddenPicture",
                  variante("net_trainer_porta_XOR"),
                  {"--no-window", "--view", "hidden", "--save"},
                  [] {
                      corsa_rete c = simula_net_trainer(2);
                      return std::vector<Immagine>{
                          modello::piano_nascosto(2, rete_di(c.pesi.back()), c.epoche)};
                  }},
        caso_file{"NetTrainerXorHiddenShadedPicture",
                  variante("net_trainer_porta_XOR"),
                  {"--no-window", "--view", "hidden", "--shade", "--save"},
                  [] {
                      corsa_rete c = simula_net_trainer(2);
                      return std::vector<Immagine>{
                          modello::piano_nascosto(2, rete_di(c.pesi.back()), c.epoche, true)};
                  }},
        caso_file{"NetTrainerOrHiddenFilm",
                  variante("net_trainer_porta_OR"),
                  {"--no-window", "--view", "hidden", "--pause", "20", "--film"},
                  [] {
                      corsa_rete c = simula_net_trainer(1);
                      std::vector<Immagine> v;
                      // A film begins at the start, epoch 0.
                      for (int e = 0; e <= c.epoche; e++)
                          v.push_back(modello::piano_nascosto(1, rete_di(c.pesi[static_cast<size_t>(e)]), e));
                      return v;
                  }},
        caso_file{"NetTrainerXorPlanesShadedPicture",
                  variante("net_trainer_porta_XOR"),
                  {"--no-window", "--view", "planes", "--shade", "--save"},
                  [] {
                      corsa_rete c = simula_net_trainer(2);
                      return std::vector<Immagine>{modello::piani(2, rete_di(c.pesi.back()), c.epoche, true)};
                  }},
        caso_file{"NetTrainerOrHiddenFittedExplainedFilm",
                  variante("net_trainer_porta_OR"),
                  {"--no-window", "--view", "hidden", "--fit", "--explain", "--pause", "20", "--film"},
                  [] {
                      corsa_rete c = simula_net_trainer(1);
                      std::vector<Immagine> v;
                      for (int e = 0; e <= c.epoche; e++) {
                          modello::aggiunte a;
                          a.adatta = a.spiega = true;
                          a.unita = rete_di(c.pesi[static_cast<size_t>(e)]);
                          v.push_back(modello::piano_nascosto(1, a.unita, e, false, a));
                      }
                      return v;
                  }},
        caso_file{"NetTrainerXorPlanesFittedShadedPicture",
                  variante("net_trainer_porta_XOR"),
                  {"--no-window", "--view", "planes", "--fit", "--shade", "--save"},
                  [] {
                      corsa_rete c = simula_net_trainer(2);
                      modello::aggiunte a;
                      a.adatta = true;
                      return std::vector<Immagine>{
                          modello::piani(2, rete_di(c.pesi.back()), c.epoche, true, a)};
                  }},
        caso_file{"NetTrainerOrPlanesFilm",
                  variante("net_trainer_porta_OR"),
                  {"--no-window", "--view", "planes", "--pause", "20", "--film"},
                  [] {
                      corsa_rete c = simula_net_trainer(1);
                      std::vector<Immagine> v;
                      for (int e = 0; e <= c.epoche; e++)
                          v.push_back(modello::piani(1, rete_di(c.pesi[static_cast<size_t>(e)]), e));
                      return v;
                  }},
        caso_file{"NetTrainerAndPlanesShadedFilm",
                  programma("net_trainer"),
                  {"--no-window", "--view", "planes", "--shade", "--pause", "20", "--film"},
                  [] {
                      // AND is learnt at once from the fixed start: the start and one epoch.
                      corsa_rete c = simula_net_trainer(0);
                      std::vector<Immagine> v;
                      for (int e = 0; e <= c.epoche; e++)
                          v.push_back(modello::piani(0, rete_di(c.pesi[static_cast<size_t>(e)]), e, true));
                      return v;
                  }},
        caso_file{"NetClassifierPlanesPicture",
                  programma("net_classifier"),
                  {"--no-window", "--gate", "XOR", "--seed", "5", "--view", "planes", "--save"},
                  [] {
                      modello::classificatore c = modello::net_classifier();
                      c.porta = "XOR";
                      for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(2, i);
                      return std::vector<Immagine>{modello::piani_classificatore(c, modello::punti(c, 5))};
                  }},
        caso_file{"NetTrainerOrUnitsFilm",
                  variante("net_trainer_porta_OR"),
                  {"--no-window", "--view", "units", "--pause", "20", "--film"},
                  [] {
                      corsa_rete c = simula_net_trainer(1);
                      std::vector<Immagine> v;
                      for (int e = 0; e <= c.epoche; e++)
                          v.push_back(modello::unita_vista(1, rete_di(c.pesi[static_cast<size_t>(e)]), e));
                      return v;
                  }},
        caso_file{"UnitTrainerAndCurveFilm",
                  programma("unit_trainer"),
                  {"--no-window", "--seed", "2", "--view", "curve", "--pause", "20", "--film"},
                  [] { return curve_di_unita(0, 2, 0); }},
        caso_file{"UnitTrainerNorCurvePicture",
                  programma("unit_trainer"),
                  {"--no-window", "--gate", "NOR", "--seed", "9", "--view", "curve", "--save"},
                  [] { return curve_di_unita(4, 9); }},
        caso_file{"NetClassifierHiddenPicture",
                  programma("net_classifier"),
                  {"--no-window", "--gate", "XOR", "--seed", "5", "--view", "hidden", "--save"},
                  [] {
                      modello::classificatore c = modello::net_classifier();
                      c.porta = "XOR";
                      for (int i = 0; i < 4; i++) c.tabella[i] = bersaglio(2, i);
                      return std::vector<Immagine>{
                          modello::piano_nascosto_classificatore(c, modello::punti(c, 5))};
                  }}),
    [](const ::testing::TestParamInfo<caso_file>& i) { return std::string(i.param.nome); });

// Every frame of a film with --explain rings exactly the samples that the model's weights of that
// frame predict wrong: the ring's rightmost pixel, 6 right of the sample's, is magenta for those
// and for no other (no other mark has that colour). The OR network in the hidden plane, whose
// images move, and the OR unit in the input plane.
TEST(Viste, FilmRingsAreTheSamplesPredictedWrong) {
    struct caso {
        std::string eseguibile;
        std::vector<std::string> argomenti;
        std::vector<std::vector<modello::pesi>> pesi;  // each frame's, from the start
        bool nascosto;
    };
    corsa_rete rete = simula_net_trainer(1);
    corsa_unita unita = simula_unit_trainer(1, 1);
    caso casi[2] = {{variante("net_trainer_porta_OR"), {"--view", "hidden"}, {}, true},
                    {programma("unit_trainer"), {"--gate", "OR", "--seed", "1"}, {}, false}};
    for (const auto& p : rete.pesi) casi[0].pesi.push_back(rete_di(p));
    for (const auto& u : unita.pesi) casi[1].pesi.push_back({{u.w1, u.w2, u.bias}});
    for (const caso& c : casi) {
        SCOPED_TRACE(c.eseguibile);
        cartella_temporanea cartella;
        std::string gif = (cartella.percorso / "ripresa.gif").string();
        std::vector<std::string> argomenti = c.argomenti;
        argomenti.insert(argomenti.end(), {"--explain", "--no-window", "--pause", "20", "--film", gif});
        Processo p(avvio{.eseguibile = c.eseguibile, .argomenti = argomenti, .senza_display = true});
        ASSERT_TRUE(p.attendi(120));
        lettura::film f = lettura::leggi_gif(gif);
        ASSERT_EQ(f.fotogrammi.size(), c.pesi.size());
        int anelli = 0;
        for (size_t e = 0; e < c.pesi.size(); e++) {
            const std::vector<modello::pesi>& u = c.pesi[e];
            for (int i = 0; i < 4; i++) {
                double x1 = modello::INGRESSI[i][0], x2 = modello::INGRESSI[i][1];
                int colonna = 0, riga = 0;
                if (c.nascosto) {
                    colonna = static_cast<int>(500 * modello::sigmoide(x1, x2, u[0]) + 150);
                    riga = static_cast<int>(550 - 500 * modello::sigmoide(x1, x2, u[1]));
                } else {
                    colonna = modello::colonna_di(x1);
                    riga = modello::riga_di(x2);
                }
                bool sbagliato = modello::previsione(modello::uscita_unita(u, x1, x2)) != bersaglio(1, i);
                anelli += sbagliato ? 1 : 0;
                EXPECT_EQ(f.fotogrammi[e].quadro.at(colonna + 6, riga) == 0xFF00FFu, sbagliato)
                    << "frame " << e << ", sample " << i;
            }
        }
        EXPECT_GT(anelli, 0) << "some frame has a sample predicted wrong";
    }
}

// The window's words follow the messages' language: English under en_US.UTF-8, the programs'
// own Italian under it_IT.UTF-8, C and a language with no catalogue; the trace on stdout is the
// same in all. The legend and "Epoca:" of the input plane, the hidden plane and the curve's titles,
// and --explain's texts.
TEST(Viste, WindowWordsFollowTheLanguage) {
    corsa_unita o = simula_unit_trainer(1, 1);
    corsa_rete e = simula_net_trainer(0);
    struct caso {
        std::string nome;
        std::string eseguibile;
        std::vector<std::string> argomenti;
        std::function<Immagine(bool inglese)> atteso;
        std::string testo;
    };
    auto spiegata = [](std::vector<modello::pesi> u, bool inglese) {
        modello::aggiunte a;
        a.spiega = true;
        a.inglese = inglese;
        a.unita = std::move(u);
        return a;
    };
    const std::vector<caso> casi = {
        {"plane",
         programma("unit_trainer"),
         {"--gate", "OR", "--seed", "1", "--explain", "--shade"},
         [&](bool inglese) {
             const unita& u = o.pesi.back();
             return quadro_atteso(1, 0, {{linea_di(u), ROSSO}}, o.epoche, {u},
                                  spiegata({{u.w1, u.w2, u.bias}}, inglese));
         },
         o.testo},
        {"curve",
         programma("net_trainer"),
         {"--view", "curve", "--explain"},
         [&](bool inglese) {
             return modello::curva(0, 1, e.errori, e.giusti, e.epoche, BLU,
                                   spiegata(rete_di(e.pesi.back()), inglese));
         },
         e.testo},
        {"hidden",
         programma("net_trainer"),
         {"--view", "hidden"},
         [&](bool inglese) {
             modello::aggiunte a;
             a.inglese = inglese;
             return modello::piano_nascosto(0, rete_di(e.pesi.back()), e.epoche, false, a);
         },
         e.testo},
    };
    for (const caso& c : casi) {
        for (const auto& [lingua, inglese] :
             {std::pair{"en_US.UTF-8", true}, {"it_IT.UTF-8", false}, {"C", false}, {"xx_XX", false}}) {
            SCOPED_TRACE(c.nome + " " + lingua);
            cartella_temporanea cartella;
            std::string png = (cartella.percorso / "quadro.png").string();
            std::vector<std::string> argomenti = c.argomenti;
            argomenti.insert(argomenti.end(), {"--no-window", "--save", png});
            Processo p(avvio{.eseguibile = c.eseguibile,
                             .argomenti = argomenti,
                             .senza_display = true,
                             .ambiente = in_lingua(lingua)});
            ASSERT_TRUE(p.attendi(60));
            EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
            EXPECT_TRUE(stesso_testo(c.testo, p.uscita()));
            EXPECT_EQ(differenze(lettura::leggi_png(png), c.atteso(inglese)), "");
        }
    }
}

// Under --step, V then Escape: the picture is the view the window shows at the final wait, the
// two planes here, though the run began in the hidden plane.
TEST(Viste, SavedPictureIsTheViewInForce) {
    cartella_temporanea cartella;
    std::string png = (cartella.percorso / "quadro.png").string();
    corsa_rete c = simula_net_trainer(2);
    Immagine atteso = modello::piani(2, rete_di(c.pesi.back()), c.epoche);
    Xvfb x(true);
    Processo p(avvio{.eseguibile = variante("net_trainer_porta_XOR"),
                     .argomenti = {"--view", "hidden", "--step", "--save", png},
                     .segna_attesa = true});
    ASSERT_TRUE(attendi_finestra());
    ASSERT_TRUE(attendi_rapporto(p, RAPPORTO_RETE, 60)) << p.errori();
    premi_tasto("v");
    premi_tasto("Escape");
    ASSERT_TRUE(p.attendi_attesa(60)) << p.errori();
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(differenze(lettura::leggi_png(png), atteso), "");
}
