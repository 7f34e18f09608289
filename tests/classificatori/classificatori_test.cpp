// The two classifiers run for real under a private X server: their whole console output and
// their whole window are predicted by an independent model for a chosen seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "modello.h"
#include "supporto.h"

using namespace supporto;
using modello::classificatore;
using modello::punto_classificato;

namespace {

// A point of the plane given by its two residues, and the prediction it must get.
struct punto_noto {
    int r1;
    int r2;
    int previsione;
};

// Edges of the unit's red corner, and the square's corners (the OR truth table).
const std::vector<punto_noto> punti_unit = {
    {45, 0, 0},  {46, 0, 1}, {0, 66, 0},  {0, 67, 1},  {30, 22, 0},
    {30, 23, 1}, {0, 0, 0},  {0, 100, 1}, {100, 0, 1}, {100, 100, 1},
};

// Residue r of the symmetric source stands for 2r/100 - 1: 50 is 0.00, 49 is -0.02, 95 is 0.90.
std::vector<punto_noto> punti_rete() {
    std::vector<punto_noto> v;
    for (int r = 0; r <= 100; r++) v.push_back({r, 50, r <= 49 || r >= 95 ? 1 : 0});  // along x2 = 0
    for (int r = 0; r <= 100; r++) v.push_back({50, r, r <= 49 || r >= 90 ? 1 : 0});  // along x1 = 0
    v.insert(v.end(), {{75, 75, 0},
                       {25, 25, 1},
                       {0, 0, 1},
                       {0, 100, 1},
                       {100, 0, 1},
                       // truth-table points (0,0), (0,1), (1,0), (1,1)
                       {50, 50, 0},
                       {50, 100, 1},
                       {100, 50, 1},
                       {100, 100, 0}});
    return v;
}

// The points of the net's list that the chosen seed must bring up: where the colour turns,
// the two diagonal points, the corners and the truth table.
const std::vector<punto_noto> chiave_rete = {
    {49, 50, 1}, {50, 50, 0}, {94, 50, 0},  {95, 50, 1},  {50, 49, 1},
    {50, 89, 0}, {50, 90, 1}, {75, 75, 0},  {25, 25, 1},  {0, 0, 1},
    {0, 100, 1}, {100, 0, 1}, {50, 100, 1}, {100, 50, 1}, {100, 100, 0},
};

bool presente(const std::vector<punto_classificato>& punti, int r1, int r2) {
    for (const punto_classificato& p : punti)
        if (p.r1 == r1 && p.r2 == r2) return true;
    return false;
}

// The first seed from 1 up whose run brings up every one of the points.
// Only the residues matter here, so the units are not evaluated.
unsigned seme_con(const std::vector<punto_noto>& richiesti) {
    for (unsigned seme = 1;; seme++) {
        std::srand(seme);
        std::vector<bool> visti(101 * 101, false);
        for (int i = 0; i < 10000; i++) {
            int r1 = std::rand() % 101;
            int r2 = std::rand() % 101;
            visti[static_cast<size_t>(r1 * 101 + r2)] = true;
        }
        bool tutti = true;
        for (const punto_noto& n : richiesti) tutti = tutti && visti[static_cast<size_t>(n.r1 * 101 + n.r2)];
        if (tutti) return seme;
    }
}

std::string testo_atteso(const std::vector<punto_classificato>& punti) {
    std::string s;
    for (const punto_classificato& p : punti) s += modello::riga(p);
    return s;
}

// Waits until the child has written at least `byte` bytes (or `secondi` pass).
bool attendi_byte(Processo& p, size_t byte, double secondi) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondi);
    while (p.uscita().size() < byte) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// "" when equal, else where the two texts first part, line by line.
std::string prima_differenza(const std::string& avuto, const std::string& atteso) {
    if (avuto == atteso) return "";
    std::vector<std::string> a = righe(avuto), b = righe(atteso);
    for (size_t i = 0; i < std::max(a.size(), b.size()); i++) {
        std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y) return "line " + std::to_string(i + 1) + ": got \"" + x + "\", expected \"" + y + "\"";
    }
    return "same lines, different bytes (size " + std::to_string(avuto.size()) + " vs " +
           std::to_string(atteso.size()) + ")";
}

// Pixels in which two screens differ (-1 when one of them could not be read).
long pixel_diversi(const Immagine& a, const Immagine& b) {
    if (a.pixel.size() != b.pixel.size()) return -1;
    long n = 0;
    for (size_t i = 0; i < a.pixel.size(); i++) n += a.pixel[i] != b.pixel[i];
    return n;
}

// A few of the differing pixels, for the failure message.
std::string elenco_diversi(const Immagine& avuto, const Immagine& atteso) {
    if (avuto.pixel.size() != atteso.pixel.size()) return " no screen read back";
    std::string s;
    int mostrati = 0;
    for (int r = 0; r < atteso.altezza && mostrati < 8; r++)
        for (int k = 0; k < atteso.larghezza && mostrati < 8; k++)
            if (avuto.at(k, r) != atteso.at(k, r)) {
                char t[80];
                std::snprintf(t, sizeof t, " (%d,%d) got %06X expected %06X", k, r, avuto.at(k, r),
                              atteso.at(k, r));
                s += t;
                mostrati++;
            }
    return s;
}

// The colour of the last disc of radius 1 drawn over the pixel; 0 when none covers it.
rgb ultimo_disco_su(const std::vector<punto_classificato>& punti, int colonna, int riga) {
    static const std::vector<std::pair<int, int>> impronta = modello::impronta(1);
    rgb c = 0;
    for (const punto_classificato& p : punti) {
        int pc = modello::colonna_di(p.x1), pr = modello::riga_di(p.x2);
        for (auto [dc, dr] : impronta)
            if (pc + dc == colonna && pr + dr == riga) c = p.previsione == 1 ? VERDE : ROSSO;
    }
    return c;
}

// One whole run with a seed that brings up every point of `chiave`: the console output byte
// for byte, the window pixel for pixel, the listed points, then one key and exit status 0.
void verifica_esecuzione(const classificatore& c, const std::vector<punto_noto>& noti,
                         const std::vector<punto_noto>& chiave, long pausa_ms) {
    unsigned seme = seme_con(chiave);
    std::vector<punto_classificato> punti = modello::punti(c, seme);
    std::string atteso = testo_atteso(punti);
    Immagine finestra_attesa = modello::fotogramma(c, punti);

    Xvfb x;
    Pause pause;
    Processo p(programma(c.nome), pause.ambiente(con_seme(seme)));
    ASSERT_TRUE(attendi_byte(p, atteso.size(), 120))
        << c.nome << " seed " << seme << ": wrote " << p.uscita().size() << " bytes\n"
        << p.errori();
    std::string uscita = p.uscita();
    EXPECT_EQ(righe(uscita).size(), 10000u);
    EXPECT_EQ(prima_differenza(uscita, atteso), "") << c.nome << " seed " << seme;

    Immagine im = attendi_immagine([&](const Immagine& i) { return pixel_diversi(i, finestra_attesa) == 0; });
    long diversi = pixel_diversi(im, finestra_attesa);
    EXPECT_EQ(diversi, 0) << c.nome << " seed " << seme << ":" << elenco_diversi(im, finestra_attesa);
    if (diversi != 0) {
        salva_ppm(im, ::testing::TempDir() + c.nome + "-avuto.ppm");
        salva_ppm(finestra_attesa, ::testing::TempDir() + c.nome + "-atteso.ppm");
    }

    // Every listed point the run brought up: its line carries the known prediction, and the
    // pixel at its centre shows the last disc drawn over it.
    for (const punto_noto& n : noti) {
        if (!presente(punti, n.r1, n.r2)) continue;
        punto_classificato q = {n.r1, n.r2, modello::ingresso(c, n.r1), modello::ingresso(c, n.r2),
                                n.previsione};
        EXPECT_NE(uscita.find(modello::riga(q)), std::string::npos) << "missing: " << modello::riga(q);
        q.previsione = 1 - n.previsione;
        EXPECT_EQ(uscita.find(modello::riga(q)), std::string::npos)
            << "wrong prediction: " << modello::riga(q);
        int colonna = modello::colonna_di(q.x1), riga = modello::riga_di(q.x2);
        EXPECT_EQ(im.at(colonna, riga), ultimo_disco_su(punti, colonna, riga))
            << "pixel of (" << q.x1 << ", " << q.x2 << ") at (" << colonna << ", " << riga << ")";
    }

    // Residue 9 of the symmetric source, as a first or a second input.
    if (c.simmetrico) {
        bool nove = false;
        for (const punto_classificato& q : punti) nove = nove || q.r1 == 9 || q.r2 == 9;
        ASSERT_TRUE(nove);
        EXPECT_TRUE(uscita.find(" -0.820000:") != std::string::npos ||
                    uscita.find(":-0.820000 ") != std::string::npos);
    }

    // The whole output is flushed at the key wait, after the one pause.
    std::vector<richiesta_pausa> una = {{0, pausa_ms * 1000000L}};
    EXPECT_EQ(pause.richieste(), una) << c.nome;

    premi_tasto();
    ASSERT_TRUE(p.attendi(20)) << c.nome << " still running after a key";
    ASSERT_TRUE(WIFEXITED(p.stato())) << p.stato();
    EXPECT_EQ(WEXITSTATUS(p.stato()), 0);
    EXPECT_EQ(p.errori(), "");
}

// True while the child runs, without reaping it or reading its pipe.
bool ancora_in_corso(pid_t pid) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == 0;
}

}  // namespace

// The independent model gives the known colours at the edges, the corners and the truth table.
TEST(Modello, KnownPoints) {
    for (const punto_noto& n : punti_unit) {
        const classificatore& c = modello::unit_classifier();
        EXPECT_EQ(
            modello::previsione(modello::uscita(c, modello::ingresso(c, n.r1), modello::ingresso(c, n.r2))),
            n.previsione)
            << "unit " << n.r1 << " " << n.r2;
    }
    for (const punto_noto& n : punti_rete()) {
        const classificatore& c = modello::net_classifier();
        EXPECT_EQ(
            modello::previsione(modello::uscita(c, modello::ingresso(c, n.r1), modello::ingresso(c, n.r2))),
            n.previsione)
            << "net " << n.r1 << " " << n.r2;
    }
    // The corner at the origin is only just red: an output about 0.495.
    EXPECT_NEAR(modello::uscita(modello::unit_classifier(), 0.0, 0.0), 0.495, 0.0005);
    // Residue 9 is one unit in the last place beyond -0.82, and still prints as -0.820000.
    EXPECT_EQ(modello::ingresso_simmetrico(9), std::nextafter(-0.82, -1.0));
    char t[32];
    std::snprintf(t, sizeof t, "%f", modello::ingresso_simmetrico(9));
    EXPECT_STREQ(t, "-0.820000");
}

// The disc of a classified point is Allegro's radius-1 circlefill: the centre and its four
// neighbours, so points one pixel apart overlap.
TEST(Modello, RadiusOneDiscIsAPlus) {
    std::vector<std::pair<int, int>> atteso = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(modello::impronta(1), atteso);
}

TEST(UnitClassifier, WholeOutputAndWindowForASeed) {
    verifica_esecuzione(modello::unit_classifier(), punti_unit, punti_unit, 100);
}

TEST(NetClassifier, WholeOutputAndWindowForASeed) {
    std::vector<punto_noto> noti = punti_rete();
    verifica_esecuzione(modello::net_classifier(), noti, chiave_rete, 10);
}

namespace {

// Runs the classifier with seeds 1, 2, ... until the runs together have brought up every one of
// the 101 x 101 pairs of residues: each run's whole output must be the model's, so every
// reachable point is classified as the model's weights classify it. The window is not compared.
void verifica_tutti_i_punti(const classificatore& c) {
    std::vector<bool> visto(101 * 101, false);
    size_t visti = 0;
    Xvfb x;
    for (unsigned seme = 1; visti < visto.size(); seme++) {
        ASSERT_LE(seme, 20u) << "the seeds from 1 should cover every pair within 20 runs";
        std::vector<punto_classificato> punti = modello::punti(c, seme);
        std::string atteso = testo_atteso(punti);
        Processo p(programma(c.nome), con_seme(seme));
        ASSERT_TRUE(attendi_byte(p, atteso.size(), 120)) << c.nome << " seed " << seme << "\n" << p.errori();
        ASSERT_EQ(prima_differenza(p.uscita(), atteso), "") << c.nome << " seed " << seme;
        for (const punto_classificato& q : punti) {
            size_t i = static_cast<size_t>(q.r1 * 101 + q.r2);
            visti += !visto[i];
            visto[i] = true;
        }
    }
    EXPECT_EQ(visti, 10201u);
}

}  // namespace

TEST(UnitClassifier, EveryReachablePointAsTheModelClassifiesIt) {
    verifica_tutti_i_punti(modello::unit_classifier());
}

TEST(NetClassifier, EveryReachablePointAsTheModelClassifiesIt) {
    verifica_tutti_i_punti(modello::net_classifier());
}

// A key pressed while the program is still classifying ends the final wait at once.
class TastoAnticipato : public ::testing::TestWithParam<const char*> {};

TEST_P(TastoAnticipato, KeyDuringTheRunEndsTheWait) {
    Xvfb x;
    // About 430 KB of lines cannot pass an unread pipe (64 KiB) and a stdio buffer: until the
    // pipe is drained the program stays blocked among its points.
    Processo p(programma(GetParam()), {}, true);
    Immagine im = attendi_immagine(
        [](const Immagine& i) { return i.at(400, 0) == NERO && i.at(799, 599) == BIANCO; }, 30);
    ASSERT_EQ(im.at(400, 0), NERO) << "no window";
    ASSERT_TRUE(ancora_in_corso(p.pid()));
    premi_tasto();
    ASSERT_TRUE(ancora_in_corso(p.pid())) << "ended before its output was read";
    ASSERT_TRUE(p.attendi(120)) << GetParam() << " waits for a second key";
    ASSERT_TRUE(WIFEXITED(p.stato())) << p.stato();
    EXPECT_EQ(WEXITSTATUS(p.stato()), 0);
    EXPECT_EQ(righe(p.uscita()).size(), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Classificatori, TastoAnticipato,
                         ::testing::Values("unit_classifier", "net_classifier"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });
