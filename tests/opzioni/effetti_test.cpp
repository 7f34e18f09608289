// Each option changes exactly what it names, checked against the independent models: --gate in
// both trainers and both classifiers, --seed, --pause through the recorded pauses, and
// --weights from a real trainer's report.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "aiuti.h"
#include "avvio.h"
#include "modello.h"
#include "rapporti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using riga_comando::comando;
using riga_comando::Programma;

namespace {

const char* const NOMI[6] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};
// Each gate's four outputs for (0,0), (0,1), (1,0), (1,1).
const int TABELLE[6][4] = {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 1, 0},
                           {1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}};
// The gate's name as a user might type it: all lower case, or only the first letter upper.
std::string scritto_come(int porta) {
    std::string s = NOMI[porta];
    for (size_t i = porta % 2 == 0 ? 0 : 1; i < s.size(); i++) s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// A whole run with --no-window and no display: its stdout, after checking it ended with status 0
// and wrote `errori` on stderr.
std::string solo_testo(const std::string& nome, std::vector<std::string> argomenti,
                       const std::string& errori = "", const std::string& ingresso = "") {
    argomenti.push_back("--no-window");
    Programma p({programma(nome), argomenti, ingresso, true});
    EXPECT_TRUE(p.processo().attendi(120)) << nome << " did not end";
    EXPECT_TRUE(uscito_con_zero(p.processo().stato())) << p.processo().errori();
    EXPECT_EQ(p.processo().errori(), errori) << nome;
    return p.processo().uscita();
}

// The text the model gives for a classifier's points.
std::string testo_di(const std::vector<modello::punto_classificato>& punti) {
    std::string s;
    for (const modello::punto_classificato& q : punti) s += modello::riga(q);
    return s;
}

// The classifier's model with the scene of another gate.
modello::classificatore con_porta(modello::classificatore c, int porta) {
    c.porta = NOMI[porta];
    for (int i = 0; i < 4; i++) c.tabella[i] = TABELLE[porta][i];
    return c;
}

// The classifier's model with the weights a trainer's report printed.
modello::classificatore con_pesi(modello::classificatore c, const std::vector<simulatore::unita>& unita) {
    c.unita = simulatore::pesi_stampati(unita);
    return c;
}

// A classifier run in a window: its whole stdout and then its whole window as the model draws
// them for the seed, a key, status 0.
void verifica_classificatore(const modello::classificatore& c, unsigned seme,
                             const std::vector<std::string>& argomenti, const std::string& ingresso = "",
                             const std::string& errori = "", bool ombra = false) {
    std::vector<modello::punto_classificato> punti = modello::punti(c, seme);
    std::string atteso = testo_di(punti);
    Immagine quadro = modello::fotogramma(c, punti, ombra);
    Programma run({programma(c.nome), argomenti, ingresso});
    Processo& p = run.processo();
    ASSERT_TRUE(attendi_byte(p, atteso.size(), 120)) << p.errori();
    EXPECT_TRUE(stesso_testo(atteso, p.uscita())) << c.nome << " " << c.porta;
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == quadro.pixel; });
    EXPECT_TRUE(im.pixel == quadro.pixel) << c.nome << " " << c.porta << ": the window is not the model's";
    if (im.pixel != quadro.pixel) salva_ppm(im, ::testing::TempDir() + c.nome + "-" + c.porta + ".ppm");
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    EXPECT_EQ(p.errori(), errori);
}

// The replay's last frame as the model draws it: the gate's scene, the lines of the last slot.
Immagine ultimo_quadro(int porta, int legenda, const std::vector<std::pair<simulatore::linea, rgb>>& linee,
                       int epoche) {
    std::vector<modello::tratto> tratti;
    for (const auto& [l, colore] : linee) {
        segmento s{};
        if (estremi(l, &s)) tratti.push_back({s.c0, s.r0, s.c1, s.r1, colore});
    }
    return modello::fotogramma_riproduzione(NOMI[porta], TABELLE[porta], legenda, tratti, epoche);
}

const unsigned SEME = 5;

class PortaAllenatori : public testing::TestWithParam<int> {};
class PortaClassificatori : public testing::TestWithParam<int> {};

}  // namespace

// --gate in any case gives each trainer that gate: the whole trace is the model's for it, and
// a run that exhausts its epochs says so in one line on stderr.
TEST_P(PortaAllenatori, WholeTraceOfTheGate) {
    const int porta = GetParam();
    simulatore::corsa_unita unita = simulatore::simula_unit_trainer(porta, SEME);
    std::string esaurita =
        std::string("La porta ") + NOMI[porta] +
        " non è stata appresa in 10000 epoche; nessuna ripresa: la mostrano --step e --film\n";
    EXPECT_TRUE(
        stesso_testo(unita.testo, solo_testo("unit_trainer", {"--gate", scritto_come(porta), "--seed=5"},
                                             unita.convergente ? "" : esaurita)));
    simulatore::corsa_rete rete = simulatore::simula_net_trainer(porta);
    ASSERT_TRUE(rete.convergente);
    EXPECT_TRUE(stesso_testo(rete.testo, solo_testo("net_trainer", {"--gate=" + scritto_come(porta)})));
}

INSTANTIATE_TEST_SUITE_P(Opzioni, PortaAllenatori, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& i) { return std::string(NOMI[i.param]); });

// --gate gives a classifier that gate's scene, dots and name, over its own unchanged weights.
TEST_P(PortaClassificatori, SceneOfTheGate) {
    const int porta = GetParam();
    Xvfb x;
    verifica_classificatore(con_porta(modello::unit_classifier(), porta), 11,
                            {"--gate", scritto_come(porta), "--seed", "11"});
    verifica_classificatore(con_porta(modello::net_classifier(), porta), 11,
                            {"--seed=11", "--gate=" + scritto_come(porta)});
}

INSTANTIATE_TEST_SUITE_P(Opzioni, PortaClassificatori, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& i) { return std::string(NOMI[i.param]); });

// In a window the trainers' replay ends on the last frame of the chosen gate.
TEST(OpzionePorta, TrainersReplayTheChosenGate) {
    Xvfb x;
    struct caso {
        const char* nome;
        int porta;
        std::vector<std::string> argomenti;
    };
    for (const caso& k : {caso{"unit_trainer", 3, {"--gate", "nand", "--seed", "5", "--pause", "0"}},
                          caso{"net_trainer", 1, {"--gate", "Or", "--pause", "0"}}}) {
        bool rete = std::string(k.nome) == "net_trainer";
        Immagine quadro;
        std::string testo;
        if (rete) {
            simulatore::corsa_rete r = simulatore::simula_net_trainer(k.porta);
            const auto& l = r.storia[static_cast<size_t>(r.epoche - 1)];
            quadro = ultimo_quadro(k.porta, 1, {{l[0], ROSSO}, {l[1], VERDE}, {l[2], BLU}}, r.epoche);
            testo = r.testo;
        } else {
            simulatore::corsa_unita u = simulatore::simula_unit_trainer(k.porta, SEME);
            quadro =
                ultimo_quadro(k.porta, 0, {{u.storia[static_cast<size_t>(u.epoche - 1)], ROSSO}}, u.epoche);
            testo = u.testo;
        }
        Programma run(programma(k.nome), k.argomenti);
        Processo& p = run.processo();
        ASSERT_TRUE(attendi_rapporto(p, rete ? RAPPORTO_RETE : RAPPORTO_UNITA, 60)) << p.errori();
        EXPECT_TRUE(stesso_testo(testo, p.uscita()));
        Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == quadro.pixel; });
        EXPECT_TRUE(im.pixel == quadro.pixel) << k.nome << ": the last frame is not the model's";
        premi_tasto();
        ASSERT_TRUE(p.attendi(20));
        EXPECT_TRUE(uscito_con_zero(p.stato()));
    }
}

// --seed takes the clock's place: the whole output is the model's for that seed, up to the
// largest one.
TEST(OpzioneSeme, EachSeedGivesTheModelsRun) {
    for (unsigned seme : {0u, 1u, 12345u, 4294967295u}) {
        std::string s = std::to_string(seme);
        EXPECT_TRUE(stesso_testo(simulatore::simula_unit_trainer(0, seme).testo,
                                 solo_testo("unit_trainer", {"--seed", s})))
            << "seed " << s;
        EXPECT_TRUE(stesso_testo(testo_di(modello::punti(modello::unit_classifier(), seme)),
                                 solo_testo("unit_classifier", {"--seed=" + s})))
            << "seed " << s;
        EXPECT_TRUE(stesso_testo(testo_di(modello::punti(modello::net_classifier(), seme)),
                                 solo_testo("net_classifier", {"--seed", s})))
            << "seed " << s;
    }
}

// --rate gives every unit that learning rate, and changes nothing else: the whole trace is the
// model's with it, whether the run learns sooner, later or never (its stderr line then), and
// the default written out is the run without the option.
TEST(OpzioneTasso, EachRateGivesTheModelsRun) {
    const std::string non_appresa =
        "La porta OR non è stata appresa in 10000 epoche; nessuna ripresa: la mostrano --step e --film\n";
    for (double tasso : {0.001, 0.05, 0.2, 3.0, 100.0}) {
        char t[32];
        std::snprintf(t, sizeof t, "%g", tasso);
        simulatore::corsa_unita u =
            simulatore::simula_unit_trainer(1, 2, 10000, simulatore::ordine_gradiente::stabilito, tasso);
        EXPECT_TRUE(
            stesso_testo(u.testo, solo_testo("unit_trainer", {"--gate", "OR", "--seed", "2", "--rate", t},
                                             u.convergente ? "" : non_appresa)))
            << "rate " << t;
        std::array<simulatore::unita, 3> inizio = simulatore::pesi_iniziali_rete();
        for (simulatore::unita& v : inizio) v.lr = tasso;
        simulatore::corsa_rete r = simulatore::simula_net_trainer(1, 10000, inizio);
        EXPECT_TRUE(stesso_testo(r.testo, solo_testo("net_trainer", {"--gate=OR", "--rate=" + std::string(t)},
                                                     r.convergente ? "" : non_appresa)))
            << "rate " << t;
    }
    EXPECT_TRUE(stesso_testo(solo_testo("net_trainer", {"--gate", "XOR"}),
                             solo_testo("net_trainer", {"--gate", "XOR", "--rate", "0.2"})));
}

// net_trainer --seed keeps the random weights the seed gives its three units, drawn in the
// order p_ext_1, p_ext_2, pout; each seed is a run of its own, on any gate.
TEST(OpzioneSeme, NetTrainerStartsFromTheSeedsWeights) {
    for (unsigned seme : {1u, 7u, 4294967295u}) {
        for (int porta : {1, 2}) {
            simulatore::corsa_rete r =
                simulatore::simula_net_trainer(porta, 10000, simulatore::pesi_casuali_rete(seme));
            std::string errori = r.convergente ? ""
                                               : "La porta " + std::string(NOMI[porta]) +
                                                     " non è stata appresa in 10000 epoche; nessuna ripresa: "
                                                     "la mostrano --step e --film\n";
            EXPECT_TRUE(stesso_testo(
                r.testo,
                solo_testo("net_trainer", {"--gate", NOMI[porta], "--seed", std::to_string(seme)}, errori)))
                << "seed " << seme << " gate " << NOMI[porta];
        }
    }
}

// --shade tints the classifier's plane by its own output under every point: the window is the
// model's, pixel for pixel, with the weights it ships with and with weights read from a report.
TEST(OpzioneOmbra, ClassifiersShadeTheirPlane) {
    Xvfb x;
    verifica_classificatore(modello::unit_classifier(), 3, {"--seed", "3", "--shade"}, "", "", true);
    verifica_classificatore(con_porta(modello::net_classifier(), 2), 5,
                            {"--gate", "XOR", "--seed", "5", "--shade"}, "", "", true);
    simulatore::corsa_unita corsa = simulatore::simula_unit_trainer(0, 6);
    modello::classificatore c = con_pesi(con_porta(modello::unit_classifier(), 0), {corsa.finale});
    cartella_temporanea cartella;
    std::string file = riga_comando::scrivi_file(cartella, "run.txt", corsa.testo);
    verifica_classificatore(c, 8, {"--gate", "AND", "--seed", "8", "--shade", "--weights", file}, "", "",
                            true);
}

// The plain replay with --shade, from its first epoch as without the option, ends on the last
// epoch's frame over the shade of its final weights; the network likewise, with its output.
TEST(OpzioneOmbra, PlainReplayEndsOnTheShadedLastFrame) {
    Xvfb x;
    simulatore::corsa_unita u = simulatore::simula_unit_trainer(1, 1);
    simulatore::corsa_rete r = simulatore::simula_net_trainer(4);
    const auto& l = r.storia.back();
    struct caso {
        const char* nome;
        std::vector<std::string> argomenti;
        std::string testo;
        Immagine quadro;
    };
    for (const caso& k : {caso{"unit_trainer",
                               {"--gate", "OR", "--seed", "1", "--pause", "0", "--shade"},
                               u.testo,
                               quadro_atteso(1, 0, {{u.storia.back(), ROSSO}}, u.epoche, {u.finale})},
                          caso{"net_trainer",
                               {"--gate", "NOR", "--pause", "0", "--shade"},
                               r.testo,
                               quadro_atteso(4, 1, {{l[0], ROSSO}, {l[1], VERDE}, {l[2], BLU}}, r.epoche,
                                             {r.finali.begin(), r.finali.end()})}}) {
        Programma run(programma(k.nome), k.argomenti);
        Processo& p = run.processo();
        ASSERT_TRUE(attendi_rapporto(p, k.testo == u.testo ? RAPPORTO_UNITA : RAPPORTO_RETE, 60))
            << p.errori();
        EXPECT_TRUE(stesso_testo(k.testo, p.uscita()));
        Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == k.quadro.pixel; });
        EXPECT_EQ(differenze(im, k.quadro), "") << k.nome << ": the last frame is not the model's";
        premi_tasto();
        ASSERT_TRUE(p.attendi(20));
        EXPECT_TRUE(uscito_con_zero(p.stato()));
    }
}

namespace {

// A seed whose AND run replays a few frames: from 2 to 5.
unsigned seme_con_poche_epoche(int* epoche) {
    for (unsigned seme = 1;; seme++) {
        *epoche = simulatore::simula_unit_trainer(0, seme).epoche;
        if (*epoche >= 2 && *epoche <= 5) return seme;
    }
}

std::vector<richiesta_pausa> pause_di(int n, long long secondi, long nanosecondi) {
    return std::vector<richiesta_pausa>(static_cast<size_t>(n), richiesta_pausa{secondi, nanosecondi});
}

}  // namespace

// --pause sets every replay frame's pause, and nothing else: one nanosleep of that length a frame.
TEST(OpzionePausa, EveryFrameTakesTheGivenPause) {
    Xvfb x;
    int epoche = 0;
    unsigned seme = seme_con_poche_epoche(&epoche);
    {
        Pause pause;
        // The replay is over once the key wait begins.
        Processo run(supporto::avvio{.eseguibile = programma("unit_trainer"),
                                     .argomenti = {"--seed", std::to_string(seme), "--pause=250"},
                                     .ambiente = pause.ambiente(),
                                     .segna_attesa = true});
        ASSERT_TRUE(run.attendi_attesa(30)) << run.errori();
        EXPECT_EQ(pause.richieste(), pause_di(epoche, 0, 250000000L));
        premi_tasto();
        ASSERT_TRUE(run.attendi(20));
        EXPECT_TRUE(uscito_con_zero(run.stato()));
    }
    {
        // 0: each frame's nanosleep asks for nothing.
        int frame = simulatore::simula_net_trainer(1).epoche;
        Pause pause;
        Processo run(supporto::avvio{.eseguibile = programma("net_trainer"),
                                     .argomenti = {"--gate", "OR", "--pause", "0"},
                                     .ambiente = pause.ambiente(),
                                     .segna_attesa = true});
        ASSERT_TRUE(run.attendi_attesa(30)) << run.errori();
        EXPECT_EQ(pause.richieste(), pause_di(frame, 0, 0));
        premi_tasto();
        ASSERT_TRUE(run.attendi(20));
        EXPECT_TRUE(uscito_con_zero(run.stato()));
    }
}

// The longest pause allowed, ten seconds, is asked as it stands; the test does not wait it out.
TEST(OpzionePausa, LongestPauseIsTakenAsGiven) {
    Xvfb x;
    Pause pause(true);
    Programma run(programma("net_trainer"), {"--pause", "10000"}, pause.ambiente());
    ASSERT_TRUE(pause.in_pausa(30)) << run.processo().errori();
    EXPECT_EQ(pause.richieste(), pause_di(1, 10, 0));
    run.processo().uccidi();
}

// unit_trainer's output, whole, in a file: unit_classifier --weights FILE classifies with the
// weights its report printed, as the model does with the same six-decimal values; from
// standard input ("-") the same.
TEST(OpzionePesi, UnitTrainerReportInUnitClassifier) {
    simulatore::corsa_unita corsa = simulatore::simula_unit_trainer(1, 3);
    ASSERT_TRUE(corsa.convergente);
    std::string traccia = solo_testo("unit_trainer", {"--gate", "OR", "--seed", "3"});
    ASSERT_TRUE(stesso_testo(corsa.testo, traccia));
    cartella_temporanea cartella;
    std::string file = riga_comando::scrivi_file(cartella, "run.txt", traccia);

    modello::classificatore c = con_pesi(modello::unit_classifier(), {corsa.finale});
    {
        Xvfb x;
        verifica_classificatore(c, 9, {"--weights", file, "--seed", "9"});
    }
    EXPECT_TRUE(stesso_testo(testo_di(modello::punti(c, 9)),
                             solo_testo("unit_classifier", {"--seed", "9", "--weights=-"}, "", file)));
}

// net_trainer --gate XOR's output in a file: net_classifier --gate XOR --weights FILE shows what
// that network computes, as the model computes it with the nine printed values.
TEST(OpzionePesi, NetTrainerReportInNetClassifier) {
    simulatore::corsa_rete corsa = simulatore::simula_net_trainer(2);
    std::string traccia = solo_testo("net_trainer", {"--gate", "XOR"});
    ASSERT_TRUE(stesso_testo(corsa.testo, traccia));
    cartella_temporanea cartella;
    std::string file = riga_comando::scrivi_file(cartella, "run.txt", traccia);

    modello::classificatore c =
        con_pesi(con_porta(modello::net_classifier(), 2), {corsa.finali.begin(), corsa.finali.end()});
    Xvfb x;
    verifica_classificatore(c, 4, {"--gate", "XOR", "--weights", file, "--seed", "4"});
}

namespace {

// The copies of a trainer's whole output that a terminal or an editor makes, each to be read
// with the same weights as the original.
struct copia {
    const char* nome;
    std::string (*fai)(const std::string&);
};
const copia copie[] = {
    {"tabs as spaces", tab_in_spazi},
    {"CRLF", crlf},
    {"byte-order mark", con_bom},
    {"trailing blanks", spazi_in_coda},
    {"no final newline", senza_ultimo_a_capo},
    {"all at once",
     [](const std::string& t) { return con_bom(senza_ultimo_a_capo(crlf(spazi_in_coda(tab_in_spazi(t))))); }},
};

}  // namespace

// Every faithful copy of a trainer's output hands over the same weights: the classifier's stdout
// is byte for byte the model's with the weights the original report printed.
TEST(OpzionePesi, EveryFaithfulCopyGivesTheSameWeights) {
    simulatore::corsa_unita unita = simulatore::simula_unit_trainer(1, 3);
    simulatore::corsa_rete rete = simulatore::simula_net_trainer(4);
    ASSERT_TRUE(unita.convergente && rete.convergente);
    std::string atteso_unita =
        testo_di(modello::punti(con_pesi(modello::unit_classifier(), {unita.finale}), 9));
    std::string atteso_rete = testo_di(
        modello::punti(con_pesi(modello::net_classifier(), {rete.finali.begin(), rete.finali.end()}), 9));
    cartella_temporanea cartella;
    for (const copia& k : copie) {
        SCOPED_TRACE(k.nome);
        std::string u = riga_comando::scrivi_file(cartella, "u.txt", k.fai(unita.testo));
        EXPECT_TRUE(
            stesso_testo(atteso_unita, solo_testo("unit_classifier", {"--seed", "9", "--weights", u})));
        std::string r = riga_comando::scrivi_file(cartella, "r.txt", k.fai(rete.testo));
        EXPECT_TRUE(
            stesso_testo(atteso_rete, solo_testo("net_classifier", {"--seed", "9", "--weights=-"}, "", r)));
    }
}

// Without --gate the scene is that of the gate the weights were learnt for (NAND here, where
// unit_classifier's own is OR); with --gate naming another, one line on stderr says so and the run
// goes on with the scene asked for.
TEST(OpzionePesi, SceneOfTheWeightsGate) {
    simulatore::corsa_unita corsa = simulatore::simula_unit_trainer(3, 2);
    ASSERT_TRUE(corsa.convergente);
    cartella_temporanea cartella;
    std::string file = riga_comando::scrivi_file(cartella, "nand.txt", corsa.testo);
    modello::classificatore c = con_pesi(modello::unit_classifier(), {corsa.finale});
    Xvfb x;
    verifica_classificatore(con_porta(c, 3), 6, {"--weights", file, "--seed", "6"});
    verifica_classificatore(
        con_porta(c, 1), 6, {"--gate", "or", "--weights", file, "--seed", "6"}, "",
        "unit_classifier: --weights «" + file +
            "»: pesi appresi per la porta NAND, mostrati sulla scena di OR come chiede --gate\n");
}

namespace {

// A copy of net_trainer's XOR output: its last `righe` lines (0: the whole), or its report alone;
// with or without --gate XOR.
struct caso_copia {
    const char* nome;
    int righe;  // -1: the report alone
    bool porta_data;
};

void PrintTo(const caso_copia& c, std::ostream* os) { *os << c.nome; }

class CopiaDellaTraccia : public testing::TestWithParam<caso_copia> {};

std::string ultime_righe(const std::string& t, int n) {
    if (n < 0) return t.substr(t.rfind("Percettroni 1, 2 e out:"));
    if (n == 0) return t;
    size_t p = t.size() - 1;
    for (int k = 0; k < n && p != std::string::npos && p > 0; k++) p = t.rfind('\n', p - 1);
    return p == std::string::npos ? t : t.substr(p + 1);
}

}  // namespace

// A copy holds the gate its weights were learnt for only with the trace's whole last epoch (the
// last 101 lines of the output): a shorter one is drawn on the classifier's own scene, AND, with a
// line that says so, unless --gate chooses one; the weights are the report's in every copy.
TEST_P(CopiaDellaTraccia, SceneAndLine) {
    const caso_copia& k = GetParam();
    simulatore::corsa_rete corsa = simulatore::simula_net_trainer(2);
    cartella_temporanea cartella;
    std::string file = riga_comando::scrivi_file(cartella, "t.txt", ultime_righe(corsa.testo, k.righe));
    bool vista = k.righe == 0 || k.righe >= 101;  // from the last epoch's "Epoca" line
    int porta = k.porta_data || vista ? 2 : 0;
    std::string riga =
        k.porta_data || vista
            ? ""
            : "net_classifier: --weights «" + file +
                  "»: pesi letti, ma la porta per cui sono stati appresi non si vede da questa "
                  "copia (manca l'ultima epoca della traccia): scena di AND; si può scegliere "
                  "con --gate\n";
    std::vector<std::string> argomenti = {"--weights", file, "--seed", "4"};
    if (k.porta_data) argomenti.insert(argomenti.end(), {"--gate", "XOR"});
    modello::classificatore c =
        con_pesi(con_porta(modello::net_classifier(), porta), {corsa.finali.begin(), corsa.finali.end()});
    Xvfb x;
    verifica_classificatore(c, 4, argomenti, "", riga);
}

INSTANTIATE_TEST_SUITE_P(
    OpzionePesi, CopiaDellaTraccia,
    testing::Values(caso_copia{"ReportAlone", -1, false}, caso_copia{"Last15", 15, false},
                    caso_copia{"Last40", 40, false}, caso_copia{"Last80", 80, false},
                    caso_copia{"Last101", 101, false}, caso_copia{"Last200", 200, false},
                    caso_copia{"Whole", 0, false}, caso_copia{"ReportAloneWithGate", -1, true},
                    caso_copia{"Last40WithGate", 40, true}, caso_copia{"WholeWithGate", 0, true}),
    [](const testing::TestParamInfo<caso_copia>& i) { return std::string(i.param.nome); });

// The last of several --weights is the one used, each of them read and found right.
TEST(OpzionePesi, LastOfRepeatedWeightsWins) {
    simulatore::corsa_rete rete = simulatore::simula_net_trainer(1);
    std::vector<simulatore::unita> finali(rete.finali.begin(), rete.finali.end());
    cartella_temporanea cartella;
    std::string prima = riga_comando::scrivi_file(cartella, "prima.txt", RAPPORTO_RETE_INTERO);
    std::string ultima = riga_comando::scrivi_file(cartella, "ultima.txt", rete.testo);
    EXPECT_TRUE(
        stesso_testo(testo_di(modello::punti(con_pesi(modello::net_classifier(), finali), 2)),
                     solo_testo("net_classifier", {"--weights", prima, "--seed=2", "--weights", ultima})));
}
