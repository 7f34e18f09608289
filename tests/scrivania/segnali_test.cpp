// Signals at the key wait and during a replay: one ignored at start stays ignored; one that is
// not ends the program with that very signal (status 128 + n in a shell), never with a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "supporto.h"

using namespace supporto;

namespace {

// Where the program is when the signal comes.
enum class momento { attesa, replay };

// Waits for the program to reach that moment: unit_classifier at its wait, or the network on
// XOR (2326 frames of 10 ms) in its replay.
void porta_a(Processo& f, momento m) {
    if (m == momento::attesa) {
        ASSERT_TRUE(f.attendi_attesa(60)) << f.dove() << "; " << f.errori();
    } else {
        ASSERT_TRUE(f.attendi_replay(60)) << f.dove() << "; " << f.errori();
    }
}

std::string eseguibile(momento m) {
    return m == momento::attesa ? programma("unit_classifier") : variante("net_trainer_porta_XOR");
}

std::string terminato_da(int n) { return std::string("signal ") + strsignal(n); }

struct caso_segnale {
    int segnale;
    momento quando;
};

std::string nome_caso(const caso_segnale& c) {
    return std::string(sigabbrev_np(c.segnale)) + (c.quando == momento::attesa ? "_AtWait" : "_DuringReplay");
}

void PrintTo(const caso_segnale& c, std::ostream* os) { *os << nome_caso(c); }

class SegnaleMortale : public testing::TestWithParam<caso_segnale> {};

}  // namespace

// Started as from an interactive shell: the signal ends the program with itself. During the
// replay it comes at ten moments, so that some of them fall inside a drawing (where Allegro's
// own handling ended the program with SIGABRT, about one time in five).
TEST_P(SegnaleMortale, EndsTheProgramWithThatSignal) {
    const caso_segnale& c = GetParam();
    Xvfb x;
    int volte = c.quando == momento::attesa ? 1 : 10;
    for (int i = 0; i < volte; i++) {
        Processo f(avvio{.eseguibile = eseguibile(c.quando), .seme = 1, .segna_attesa = true});
        porta_a(f, c.quando);
        dormi(0.01 + 0.037 * i);
        kill(f.pid(), c.segnale);
        ASSERT_TRUE(f.attendi(20)) << "still running after the signal";
        EXPECT_EQ(descrivi_stato(f.stato()), terminato_da(c.segnale))
            << "delivery " << i << "; " << f.errori();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segnali, SegnaleMortale,
    testing::Values(caso_segnale{SIGINT, momento::attesa}, caso_segnale{SIGTERM, momento::attesa},
                    caso_segnale{SIGHUP, momento::attesa}, caso_segnale{SIGQUIT, momento::attesa},
                    caso_segnale{SIGINT, momento::replay}, caso_segnale{SIGTERM, momento::replay},
                    caso_segnale{SIGHUP, momento::replay}, caso_segnale{SIGQUIT, momento::replay}),
    [](const testing::TestParamInfo<caso_segnale>& info) { return nome_caso(info.param); });

namespace {

// A signal ignored at start, sent; then how the program is ended.
struct caso_ignorato {
    int ignorato;
    momento quando;
    int fine;  // 0 for a key at the wait, else the signal sent at the end
};

std::string nome_ignorato(const caso_ignorato& c) {
    return std::string(sigabbrev_np(c.ignorato)) +
           (c.quando == momento::attesa ? "_AtWait" : "_DuringReplay") + "_Then" +
           (c.fine == 0 ? std::string("Key") : sigabbrev_np(c.fine));
}

void PrintTo(const caso_ignorato& c, std::ostream* os) { *os << nome_ignorato(c); }

class SegnaleIgnorato : public testing::TestWithParam<caso_ignorato> {};

}  // namespace

// Started as `prog &` from a script (SIGINT ignored) or by nohup (SIGHUP ignored): the signal
// changes nothing, and a key or another signal still ends the program as usual.
TEST_P(SegnaleIgnorato, KeepsRunningThenEndsAsUsual) {
    const caso_ignorato& c = GetParam();
    Xvfb x;
    Processo f(
        avvio{.eseguibile = eseguibile(c.quando), .seme = 1, .ignorati = {c.ignorato}, .segna_attesa = true});
    porta_a(f, c.quando);
    kill(f.pid(), c.ignorato);
    dormi(0.5);
    ASSERT_TRUE(f.vivo()) << "ended by an ignored signal: " << descrivi_stato(f.stato()) << "; "
                          << f.errori();
    EXPECT_EQ(f.errori(), "");
    if (c.fine == 0) {
        premi_tasto();
        ASSERT_TRUE(f.attendi(20)) << "did not end after the key";
        EXPECT_EQ(descrivi_stato(f.stato()), "exit status 0") << f.errori();
    } else {
        kill(f.pid(), c.fine);
        ASSERT_TRUE(f.attendi(20)) << "still running after the signal";
        EXPECT_EQ(descrivi_stato(f.stato()), terminato_da(c.fine)) << f.errori();
    }
}

INSTANTIATE_TEST_SUITE_P(Segnali, SegnaleIgnorato,
                         testing::Values(caso_ignorato{SIGINT, momento::attesa, 0},
                                         caso_ignorato{SIGINT, momento::attesa, SIGTERM},
                                         caso_ignorato{SIGINT, momento::replay, SIGTERM},
                                         caso_ignorato{SIGHUP, momento::attesa, 0},
                                         caso_ignorato{SIGTERM, momento::replay, SIGINT}),
                         [](const testing::TestParamInfo<caso_ignorato>& info) {
                             return nome_ignorato(info.param);
                         });
