// The programs on a desktop: a window manager on the private X server, close requests as its
// close button sends them, at every moment of a run, and the key wait's appetite for CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

const unsigned SEME = 7;

// The whole stdout of a run that reaches its key wait, from the independent models.
std::string testo_intero(const std::string& nome) {
    if (nome == "unit_trainer") return simulatore::simula_unit_trainer(0, SEME).testo;
    if (nome == "net_trainer") return simulatore::simula_net_trainer(0).testo;
    const modello::classificatore& c =
        nome == "unit_classifier" ? modello::unit_classifier() : modello::net_classifier();
    std::string testo;
    for (const modello::punto_classificato& p : modello::punti(c, SEME)) testo += modello::riga(p);
    return testo;
}

// What a program cut short by a close while its stdout was blocked leaves: the first part of its
// whole text, and not all of it. What it could not write is dropped, so the part may end inside
// a line: the pipe took what it took.
testing::AssertionResult parte_iniziale(const std::string& intero, const std::string& avuto) {
    if (avuto.empty()) return testing::AssertionFailure() << "nothing printed";
    if (avuto.size() >= intero.size()) return testing::AssertionFailure() << "the whole text, not a part";
    if (intero.compare(0, avuto.size(), avuto) != 0) {
        size_t i = static_cast<size_t>(std::mismatch(avuto.begin(), avuto.end(), intero.begin()).first -
                                       avuto.begin());
        return testing::AssertionFailure() << "parts from the model at byte " << i << " of " << avuto.size();
    }
    return testing::AssertionSuccess() << avuto.size() << " of " << intero.size() << " bytes";
}

struct caso_attesa {
    const char* nome;
    chiusura modo;
};

void PrintTo(const caso_attesa& c, std::ostream* os) {
    *os << c.nome << (c.modo == chiusura::gestore ? " via the window manager" : " by message");
}

class ChiusuraInAttesa : public testing::TestWithParam<caso_attesa> {};

}  // namespace

// At the final wait the close ends the program as a key does: status 0, the whole text.
TEST_P(ChiusuraInAttesa, EndsWithStatusZeroAndWholeText) {
    const caso_attesa& c = GetParam();
    Xvfb x(true);
    // The close at the final wait is what is checked: the replay goes by with its pauses
    // returning at once.
    Processo f(
        avvio{.eseguibile = programma(c.nome), .seme = SEME, .segna_attesa = true, .pause_nulle = true});
    ASSERT_TRUE(f.attendi_attesa(60)) << "never reached its key wait: " << f.dove() << "; " << f.errori();
    ASSERT_TRUE(f.vivo());
    ASSERT_EQ(chiedi_chiusura(c.modo), 1);
    ASSERT_TRUE(f.attendi(10)) << "still open after the close request";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 0") << f.errori();
    EXPECT_EQ(f.uscita(), testo_intero(c.nome));
    EXPECT_EQ(f.errori(), "");
}

INSTANTIATE_TEST_SUITE_P(Programmi, ChiusuraInAttesa,
                         testing::Values(caso_attesa{"unit_trainer", chiusura::gestore},
                                         caso_attesa{"net_trainer", chiusura::gestore},
                                         caso_attesa{"unit_classifier", chiusura::gestore},
                                         caso_attesa{"net_classifier", chiusura::gestore},
                                         caso_attesa{"unit_trainer", chiusura::messaggio},
                                         caso_attesa{"net_classifier", chiusura::messaggio}),
                         [](const testing::TestParamInfo<caso_attesa>& info) {
                             return std::string(info.param.nome) +
                                    (info.param.modo == chiusura::gestore ? "_Manager" : "_Message");
                         });

namespace {

// The seed, from 1 to 300, whose AND run takes the most epochs: the longest replay.
unsigned seme_lungo() {
    unsigned migliore = 1;
    int epoche = 0;
    for (unsigned s = 1; s <= 300; s++) {
        int e = simulatore::simula_unit_trainer(0, s).epoche;
        if (e > epoche) {
            epoche = e;
            migliore = s;
        }
    }
    return migliore;
}

// A trainer with a long replay: the network on XOR (2326 frames of 10 ms) and the unit on AND
// with the seed of its longest run (100 ms frames).
struct caso_replay {
    const char* nome;
    bool rete;
};

void PrintTo(const caso_replay& c, std::ostream* os) { *os << c.nome; }

class ChiusuraNelReplay : public testing::TestWithParam<caso_replay> {};

}  // namespace

// During the replay: the program ends long before the replay would, with its whole trace and
// report and nothing more.
TEST_P(ChiusuraNelReplay, EndsBeforeTheReplayDoes) {
    const caso_replay& c = GetParam();
    unsigned seme = c.rete ? 1 : seme_lungo();
    simulatore::corsa_unita unita = simulatore::simula_unit_trainer(0, seme);
    simulatore::corsa_rete rete = simulatore::simula_net_trainer(2);
    const std::string& intero = c.rete ? rete.testo : unita.testo;
    double durata = c.rete ? rete.epoche * 0.010 : unita.epoche * 0.100;
    ASSERT_GT(durata, 3.0) << "too short a replay to close it midway";
    Xvfb x(true);
    Processo f(avvio{
        .eseguibile = c.rete ? variante(c.nome) : programma(c.nome), .seme = seme, .segna_attesa = true});
    ASSERT_TRUE(f.attendi_replay(60)) << f.errori();
    double inizio = adesso();
    dormi(1.0);
    ASSERT_EQ(chiedi_chiusura(chiusura::gestore), 1);
    ASSERT_TRUE(f.attendi(10)) << "still open after the close request";
    EXPECT_LT(adesso() - inizio, durata) << "ended no sooner than the replay";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 0") << f.errori();
    EXPECT_EQ(f.uscita(), intero);
}

INSTANTIATE_TEST_SUITE_P(Allenatori, ChiusuraNelReplay,
                         testing::Values(caso_replay{"net_trainer_porta_XOR", true},
                                         caso_replay{"unit_trainer", false}),
                         [](const testing::TestParamInfo<caso_replay>& info) {
                             return std::string(info.param.rete ? "NetTrainerXor" : "UnitTrainer");
                         });

namespace {

// A program still printing, held back by a reader that takes its stdout slowly.
struct caso_lavoro {
    const char* nome;
    bool variante;
};

void PrintTo(const caso_lavoro& c, std::ostream* os) { *os << c.nome; }

class ChiusuraAlLavoro : public testing::TestWithParam<caso_lavoro> {};

std::string testo_lavoro(const std::string& nome) {
    if (nome == "unit_trainer_porta_XOR") return simulatore::simula_unit_trainer(2, SEME).testo;
    return testo_intero(nome);
}

}  // namespace

// Closed while its trace is only partly read: what comes out is the start of the model's text,
// and the status is 0.
TEST_P(ChiusuraAlLavoro, LeavesTheStartOfTheTrace) {
    const caso_lavoro& c = GetParam();
    Xvfb x(true);
    Processo f(avvio{.eseguibile = c.variante ? variante(c.nome) : programma(c.nome),
                     .seme = SEME,
                     .stdout_a = destino::pipe,
                     .pipe_piccola = true});
    ASSERT_TRUE(attendi_finestra()) << f.errori();
    ASSERT_TRUE(f.leggi(40000)) << "ended early; " << f.errori();
    ASSERT_EQ(chiedi_chiusura(chiusura::gestore), 1);
    // The close comes while the program sits in a write to the full pipe: it ends all the same.
    dormi(0.2);
    ASSERT_TRUE(f.attendi(20)) << "still running after the close request";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 0") << f.errori();
    EXPECT_TRUE(parte_iniziale(testo_lavoro(c.nome), f.uscita()));
}

INSTANTIATE_TEST_SUITE_P(Programmi, ChiusuraAlLavoro,
                         testing::Values(caso_lavoro{"unit_trainer_porta_XOR", true},
                                         caso_lavoro{"unit_classifier", false},
                                         caso_lavoro{"net_classifier", false}),
                         [](const testing::TestParamInfo<caso_lavoro>& info) {
                             return std::string(info.param.variante ? "UnitTrainerXor" : info.param.nome);
                         });

// The key wait sleeps between looks at the keyboard: over two seconds it uses a small share
// of one CPU (a bare readkey took about a fifth), and it still ends on a key.
TEST(AttesaTasto, IsNoBusyLoop) {
    Xvfb x(true);
    Processo f(avvio{.eseguibile = programma("net_trainer"), .seme = SEME, .segna_attesa = true});
    ASSERT_TRUE(f.attendi_attesa(60)) << f.dove() << "; " << f.errori();
    dormi(0.3);
    double prima = tempo_cpu(f.pid());
    double inizio = adesso();
    dormi(2.0);
    double quota = (tempo_cpu(f.pid()) - prima) / (adesso() - inizio);
    EXPECT_LT(quota, 0.10) << "CPU share at the wait";
    premi_tasto();
    ASSERT_TRUE(f.attendi(10)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 0");
}
