// Under a locale whose decimal point is a comma the four programs print, with a window and
// without, exactly what the models print: every number the C locale's, though the graphics
// library's keyboard start-up sets the whole locale from the environment. A trainer's output
// made there is read back by its classifier.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "aiuti.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

// The environment of a run under `locale`, found in the test build's own folder of locales.
std::vector<std::string> sotto(const std::string& locale) {
    return {"LC_ALL=" + locale, "LANG=" + locale, std::string("LOCPATH=") + PERCETTRONI_LOCALI_DIR};
}

std::string testo_di(const std::vector<modello::punto_classificato>& punti) {
    std::string s;
    for (const modello::punto_classificato& q : punti) s += modello::riga(q);
    return s;
}

// One run of a program and the stdout the models give for it.
struct caso {
    const char* programma;
    std::vector<std::string> argomenti;
    std::string atteso;
};

std::vector<caso> casi() {
    return {
        {"unit_trainer", {"--seed", "4", "--pause", "0"}, simulatore::simula_unit_trainer(0, 4).testo},
        {"net_trainer", {"--gate", "OR", "--pause", "0"}, simulatore::simula_net_trainer(1).testo},
        {"unit_classifier", {"--seed", "8"}, testo_di(modello::punti(modello::unit_classifier(), 8))},
        {"net_classifier", {"--seed", "8"}, testo_di(modello::punti(modello::net_classifier(), 8))},
    };
}

class Locale : public testing::TestWithParam<const char*> {
  protected:
    // The locale is there and its decimal point is a comma, so the runs below test something.
    void SetUp() override {
        std::string comando = "LOCPATH=" + std::string(PERCETTRONI_LOCALI_DIR) + " LC_ALL=" + GetParam() +
                              " locale -k decimal_point";
        ASSERT_EQ(esegui_comunque(comando), "decimal_point=\",\"\n");
    }
};

}  // namespace

TEST_P(Locale, SameTraceWithoutAWindow) {
    for (const caso& c : casi()) {
        std::vector<std::string> argomenti = c.argomenti;
        argomenti.push_back("--no-window");
        Processo p(avvio{.eseguibile = programma(c.programma),
                         .argomenti = argomenti,
                         .senza_display = true,
                         .ambiente = sotto(GetParam())});
        ASSERT_TRUE(p.attendi(120)) << c.programma;
        EXPECT_TRUE(uscito_con_zero(p.stato())) << c.programma << ": " << p.errori();
        EXPECT_TRUE(stesso_testo(c.atteso, p.uscita())) << c.programma;
    }
}

TEST_P(Locale, SameTraceInAWindow) {
    Xvfb x;
    for (const caso& c : casi()) {
        Processo p(avvio{
            .eseguibile = programma(c.programma), .argomenti = c.argomenti, .ambiente = sotto(GetParam())});
        ASSERT_TRUE(attendi_byte(p, c.atteso.size(), 120)) << c.programma << ": " << p.errori();
        ASSERT_TRUE(p.vivo()) << c.programma << " waits for a key";
        premi_tasto();
        ASSERT_TRUE(p.attendi(20)) << c.programma;
        EXPECT_TRUE(uscito_con_zero(p.stato())) << c.programma << ": " << p.errori();
        EXPECT_TRUE(stesso_testo(c.atteso, p.uscita())) << c.programma;
    }
}

// net_trainer's output made in a window under the locale hands its weights to net_classifier
// run there too: the classifier prints the model's points for the printed weights.
TEST_P(Locale, TrainersOutputHandsItsWeightsOver) {
    Xvfb x;
    simulatore::corsa_rete corsa = simulatore::simula_net_trainer(1);
    cartella_temporanea cartella;
    std::string file = (cartella.percorso / "run.txt").string();
    {
        Processo p(avvio{.eseguibile = programma("net_trainer"),
                         .argomenti = {"--gate", "OR", "--pause", "0"},
                         .ambiente = sotto(GetParam())});
        ASSERT_TRUE(attendi_byte(p, corsa.testo.size(), 120)) << p.errori();
        premi_tasto();
        ASSERT_TRUE(p.attendi(20));
        ASSERT_TRUE(stesso_testo(corsa.testo, p.uscita()));
        std::ofstream(file, std::ios::binary) << p.uscita();
    }
    modello::classificatore c = modello::net_classifier();
    c.unita = simulatore::pesi_stampati({corsa.finali.begin(), corsa.finali.end()});
    Processo p(avvio{.eseguibile = programma("net_classifier"),
                     .argomenti = {"--weights", file, "--seed", "3", "--no-window"},
                     .ambiente = sotto(GetParam())});
    ASSERT_TRUE(p.attendi(60));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(p.errori(), "");
    EXPECT_TRUE(stesso_testo(testo_di(modello::punti(c, 3)), p.uscita()));
}

INSTANTIATE_TEST_SUITE_P(Locale, Locale, testing::Values("it_IT.UTF-8", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param).substr(0, 2);
                         });
