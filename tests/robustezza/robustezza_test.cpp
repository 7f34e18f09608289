// The programs when their standard output is closed, full or cut off, and when the X server
// goes away under them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "supporto.h"

using namespace supporto;

namespace {

// A program with stdout as asked, its key wait marked; with `errori_chiusi`, fd 2 closed.
avvio come(const std::string& eseguibile, destino u, bool errori_chiusi = false) {
    return avvio{
        .eseguibile = eseguibile, .stdout_a = u, .stderr_chiuso = errori_chiusi, .segna_attesa = true};
}

// What each program's last picture shows.
struct atteso {
    const char* nome;
    bool rete;                             // three-unit legend, with its blue line of text
    bool classificatore;                   // points instead of a replay with its epoch number
    int colonna0, riga0, colonna1, riga1;  // classifier: the square its points fall in
};

const atteso programmi[] = {
    {"unit_trainer", false, false, 0, 0, 0, 0},
    {"net_trainer", true, false, 0, 0, 0, 0},
    {"unit_classifier", false, true, 400, 200, 500, 300},  // [0, 1] x [0, 1]
    {"net_classifier", true, true, 300, 200, 500, 400},    // [-1, 1] x [-1, 1]
};

// Names in the test log instead of raw bytes.
void PrintTo(const atteso& a, std::ostream* os) { *os << a.nome; }

long conta_in(const Immagine& im, int c0, int r0, int c1, int r1, rgb colore) {
    long n = 0;
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) n += im.at(c, r) == colore;
    return n;
}

// The scene and the program's own marks, as far as they stand in fixed places.
testing::AssertionResult quadro_finale(const Immagine& im, const atteso& a) {
    if (im.vuota()) return testing::AssertionFailure() << "screen not read";
    // Outside columns 100..700 (the lines' span) and the classifiers' squares.
    if (im.at(50, 550) != BIANCO) return testing::AssertionFailure() << "no white background";
    if (im.at(50, 300) != NERO || im.at(750, 300) != NERO)
        return testing::AssertionFailure() << "no horizontal axis";
    if (conta_in(im, 700, 20, 747, 27, ROSSO) == 0) return testing::AssertionFailure() << "no \"Epoca:\"";
    long numero = conta_in(im, 750, 20, 799, 27, ROSSO);
    if (a.classificatore && numero != 0) return testing::AssertionFailure() << "an epoch number";
    if (!a.classificatore && numero == 0) return testing::AssertionFailure() << "no epoch number";
    long blu = conta_in(im, 10, 30, 129, 37, BLU);
    if (a.rete != (blu > 0)) return testing::AssertionFailure() << "wrong legend";
    if (a.classificatore) {
        long area = static_cast<long>(a.colonna1 - a.colonna0 + 1) * (a.riga1 - a.riga0 + 1);
        long punti = conta_in(im, a.colonna0, a.riga0, a.colonna1, a.riga1, VERDE) +
                     conta_in(im, a.colonna0, a.riga0, a.colonna1, a.riga1, ROSSO);
        // Ten thousand discs leave little of their square bare.
        if (punti * 2 < area) return testing::AssertionFailure() << "only " << punti << " point pixels";
    }
    return testing::AssertionSuccess();
}

class UscitaGuasta : public testing::TestWithParam<std::tuple<atteso, destino>> {};

}  // namespace

// Nothing to write to, or no room: the trace is lost, the window and the key wait are not; the
// end says so, as GNU programs do, with status 1.
TEST_P(UscitaGuasta, ProgramStillDrawsWaitsAndEndsOnKey) {
    // Named variables rather than a structured binding: clang 14 cannot capture one in a lambda.
    const atteso a = std::get<0>(GetParam());
    const destino u = std::get<1>(GetParam());
    Xvfb x;
    Processo f(come(programma(a.nome), u));
    ASSERT_TRUE(f.attendi_attesa(120)) << "never reached its key wait; " << f.errori();
    Immagine im = attendi_immagine([&](const Immagine& i) { return quadro_finale(i, a); });
    EXPECT_TRUE(quadro_finale(im, a));
    if (!quadro_finale(im, a)) salva_ppm(im, std::string("/tmp/robustezza-") + a.nome + ".ppm");
    ASSERT_TRUE(f.vivo()) << "did not wait for the key";
    premi_tasto();
    ASSERT_TRUE(f.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 1") << f.errori();
    EXPECT_EQ(f.errori(), std::string(a.nome) + ": write error: " +
                              (u == destino::chiusa ? "Bad file descriptor" : "No space left on device") +
                              "\n");
}

INSTANTIATE_TEST_SUITE_P(Programmi, UscitaGuasta,
                         testing::Combine(testing::ValuesIn(programmi),
                                          testing::Values(destino::chiusa, destino::piena)),
                         [](const testing::TestParamInfo<UscitaGuasta::ParamType>& info) {
                             return std::string(std::get<0>(info.param).nome) + "_" +
                                    nome_destino(std::get<1>(info.param));
                         });

class ErroriChiusi : public testing::TestWithParam<atteso> {};

// Started with stderr closed, the program still draws and waits; its fd 2 is /dev/null, never
// the X connection, which would otherwise take the lowest free descriptor. Its stdout is full, so
// it ends with status 1, its message lost with stderr.
TEST_P(ErroriChiusi, StderrIsNotTheXConnection) {
    const atteso& a = GetParam();
    Xvfb x;
    Processo f(come(programma(a.nome), destino::piena, true));
    ASSERT_TRUE(f.attendi_attesa(120)) << "never reached its key wait";
    EXPECT_EQ(destinazione(f.pid(), 2), "/dev/null");
    Immagine im = attendi_immagine([&](const Immagine& i) { return quadro_finale(i, a); });
    EXPECT_TRUE(quadro_finale(im, a));
    premi_tasto();
    ASSERT_TRUE(f.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 1");
}

INSTANTIATE_TEST_SUITE_P(Programmi, ErroriChiusi, testing::ValuesIn(programmi),
                         [](const testing::TestParamInfo<atteso>& info) {
                             return std::string(info.param.nome);
                         });

// Like `| head -n 5`: a trainer that would go on for ten thousand epochs (one unit cannot learn
// XOR) ends as soon as it writes to the closed pipe.
TEST(TuboChiuso, TrainerEndsBySigpipe) {
    Xvfb x;
    Processo f(come(variante("unit_trainer_porta_XOR"), destino::pipe));
    std::string inizio = f.leggi_righe(5);
    EXPECT_EQ(inizio.substr(0, 9), "\nEpoca 0\n");
    f.chiudi_pipe();
    ASSERT_TRUE(f.attendi(30)) << "still running with its pipe closed";
    EXPECT_EQ(descrivi_stato(f.stato()), std::string("signal ") + strsignal(SIGPIPE)) << f.errori();
}

namespace {

// A program whose X server was stopped ends at once with status 1 and says why, not by a crash.
void senza_server(Processo& f, const char* nome) {
    bool finito = f.attendi(30);
    ASSERT_TRUE(finito) << nome << " hangs without its X server";
    EXPECT_EQ(descrivi_stato(f.stato()), "exit status 1") << nome << ": " << f.errori();
    EXPECT_NE(f.errori().find("Connessione al display X persa\n"), std::string::npos) << f.errori();
}

}  // namespace

class ServerSparito : public testing::TestWithParam<atteso> {};

// The display goes away while the program waits for its key.
TEST_P(ServerSparito, DuringKeyWaitProgramEnds) {
    const atteso& a = GetParam();
    std::optional<Xvfb> server;
    server.emplace();
    Processo f(come(programma(a.nome), destino::piena));
    ASSERT_TRUE(f.attendi_attesa(120)) << f.errori();
    server.reset();
    senza_server(f, a.nome);
}

INSTANTIATE_TEST_SUITE_P(Programmi, ServerSparito, testing::ValuesIn(programmi),
                         [](const testing::TestParamInfo<atteso>& info) {
                             return std::string(info.param.nome);
                         });

// The display goes away while the program is busy: a trainer held up by a reader that takes
// its trace slowly. Once the reader takes the rest, the program ends.
TEST(ServerSparitoAlLavoro, WhileTrainingProgramEnds) {
    std::optional<Xvfb> server;
    server.emplace();
    Processo f(come(variante("unit_trainer_porta_XOR"), destino::pipe));
    f.leggi_righe(5);
    server.reset();
    EXPECT_TRUE(f.svuota_pipe(60)) << "its pipe never closed";
    senza_server(f, "unit_trainer_porta_XOR");
}
