#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

struct caso_tasto {
    const char* nome;
    std::string eseguibile;
    std::optional<unsigned> seme;
    std::string atteso;
};

class TastoPremuto : public ::testing::TestWithParam<int> {};

caso_tasto caso(int k) {
    // Seed 2 keeps the unit training for 37 epochs; the network needs 79 epochs for OR.
    if (k == 0) return {"unit_trainer", programma("unit_trainer"), 2, simula_unit_trainer(0, 2).testo};
    return {"net_trainer OR", variante("net_trainer_porta_OR"), {}, simula_net_trainer(1).testo};
}

}  // namespace

// A key pressed while the trainer is still training stays buffered: after the replay the
// final wait returns at once, with no second key.
TEST_P(TastoPremuto, DuringTrainingEndsFinalWait) {
    caso_tasto c = caso(GetParam());
    SCOPED_TRACE(c.nome);
    Xvfb x;
    // stdout a one-page pipe that the test leaves unread, so that the trainer stops inside a
    // write long before its trace is done; the replay that follows is not what is checked here.
    Processo t(avvio{.eseguibile = c.eseguibile,
                     .seme = c.seme,
                     .stdout_a = destino::pipe,
                     .pipe_piccola = true,
                     .pause_nulle = true});
    ASSERT_GT(t.capienza_pipe(), 0);
    // Far more text than the pipe and one stdio buffer hold: a stopped writer is mid-trace.
    ASSERT_GT(static_cast<long>(c.atteso.size()), 4L * t.capienza_pipe());
    ASSERT_TRUE(t.fermo_in_scrittura(30));
    Immagine im = attendi_immagine([](const Immagine& i) { return i.at(400, 50) == NERO; });
    ASSERT_EQ(im.at(400, 50), NERO) << "the scene is on screen";
    EXPECT_EQ(numero_epoca(im, 9), 0) << "no replay yet";
    premi_tasto();
    ASSERT_TRUE(t.attendi(60)) << "the buffered key must end the final wait";
    EXPECT_TRUE(uscito_con_zero(t.stato()));
    EXPECT_TRUE(stesso_testo(c.atteso, t.uscita()));
}

INSTANTIATE_TEST_SUITE_P(TastiAllenatori, TastoPremuto, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "UnitTrainer" : "NetTrainer");
                         });

// Shift, Ctrl, Alt, AltGr, Super, Menu and the three locks, alone, are no key for the final wait
// (an Alt-Tab to another window, a Ctrl held for a shortcut elsewhere must not end the run):
// pressed during the replay, while it stands at its first frame, they leave the wait to begin
// and to sleep, where any other key pressed meanwhile would have ended it at once; pressed in the
// wait, they leave it waiting; the next key ends it.
TEST(TastiAllenatori, ModifiersAloneDoNotEndTheFinalWait) {
    const std::string modificatori =
        "Shift_L Shift_R Control_L Control_R Alt_L Alt_R ISO_Level3_Shift Super_L Super_R Menu "
        "Caps_Lock Caps_Lock Num_Lock Num_Lock Scroll_Lock Scroll_Lock";
    Xvfb x;
    Pause pause(true);
    std::vector<std::string> ambiente = pause.ambiente(con_seme(2));
    ambiente.push_back("PERCETTRONI_SOSTE=1");
    Processo t(avvio{.eseguibile = programma("unit_trainer"), .ambiente = ambiente, .segna_attesa = true});
    ASSERT_TRUE(pause.in_pausa(30)) << t.errori();
    premi_tasto(modificatori);
    pause.prosegui();
    ASSERT_TRUE(t.attendi_attesa(30)) << t.errori();
    // Sleeping in the wait: the keyboard's buffer was empty when it looked.
    for (double limite = adesso() + 10; t.vivo() && t.dove().rfind("230 ", 0) != 0 && adesso() < limite;)
        dormi(0.002);
    ASSERT_TRUE(t.vivo()) << "a modifier pressed earlier ended the final wait";
    EXPECT_EQ(t.dove().rfind("230 ", 0), 0u) << t.dove();
    premi_tasto(modificatori);
    EXPECT_TRUE(t.vivo()) << "a modifier ended the final wait";
    premi_tasto("a");
    ASSERT_TRUE(t.attendi(10)) << "a key after them ends the wait";
    EXPECT_TRUE(uscito_con_zero(t.stato()));
    EXPECT_TRUE(stesso_testo(simula_unit_trainer(0, 2).testo, t.uscita()));
}
