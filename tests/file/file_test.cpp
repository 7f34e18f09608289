// The pictures and films the programs write: every frame the independent model's, exact, with a
// window and without one; the window's own pixels at the final wait equal the picture; a film's
// frames and delays at the replay's pace; and no file, whole or in part, from a run that ends
// before it is written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aiuti.h"
#include "lettura.h"
#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
namespace fs = std::filesystem;

namespace {

const char* const NOMI[6] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};

// Every entry of the folder, hidden ones too.
std::vector<std::string> contenuto(const fs::path& cartella) {
    std::vector<std::string> v;
    for (const fs::directory_entry& e : fs::directory_iterator(cartella)) v.push_back(e.path().filename());
    return v;
}

// A trainer's replay frame of epoch `epoca` as the model draws it: 0 is the start, the lines of
// the starting weights; with `ombra` over the shade of the epoch's weights.
Immagine quadro_del_trainer(const std::string& nome, int porta, unsigned seme, int epoca,
                            bool ombra = false) {
    size_t slot = static_cast<size_t>(epoca - 1);
    if (nome == "unit_trainer") {
        simulatore::corsa_unita c = simulatore::simula_unit_trainer(porta, seme);
        simulatore::unita u = c.pesi[static_cast<size_t>(epoca)];
        simulatore::linea l = epoca == 0 ? simulatore::linea_di(c.iniziale) : c.storia[slot];
        return quadro_atteso(porta, 0, {{l, ROSSO}}, epoca,
                             ombra ? std::vector<simulatore::unita>{u} : std::vector<simulatore::unita>{});
    }
    simulatore::corsa_rete c = simulatore::simula_net_trainer(porta);
    std::array<simulatore::unita, 3> u = c.pesi[static_cast<size_t>(epoca)];
    std::array<simulatore::linea, 3> l =
        epoca == 0 ? std::array<simulatore::linea, 3>{simulatore::linea_di(u[0]), simulatore::linea_di(u[1]),
                                                      simulatore::linea_di(u[2])}
                   : c.storia[slot];
    return quadro_atteso(
        porta, 1, {{l[0], ROSSO}, {l[1], VERDE}, {l[2], BLU}}, epoca,
        ombra ? std::vector<simulatore::unita>(u.begin(), u.end()) : std::vector<simulatore::unita>{});
}

// The epochs a trainer's run needs, from the model.
int epoche_del_trainer(const std::string& nome, int porta, unsigned seme) {
    return nome == "unit_trainer" ? simulatore::simula_unit_trainer(porta, seme).epoche
                                  : simulatore::simula_net_trainer(porta).epoche;
}

// A classifier's final window as the model draws it (over the shade of its output with `ombra`).
Immagine quadro_del_classificatore(const std::string& nome, int porta, unsigned seme, bool ombra = false) {
    modello::classificatore c =
        nome == "unit_classifier" ? modello::unit_classifier() : modello::net_classifier();
    c.porta = NOMI[porta];
    for (int i = 0; i < 4; i++) c.tabella[i] = simulatore::bersaglio(porta, i);
    return modello::fotogramma(c, modello::punti(c, seme), ombra);
}

bool classificatore(const std::string& nome) { return nome.find("classifier") != std::string::npos; }

// Runs the program to its end: with a window on its own X server, where `primo_tasto` (if any) is
// pressed once a stepped replay waits for keys and `all_attesa` looks at the final wait that a
// key then ends;
// with `--no-window` and no display at all.
struct esito_corsa {
    bool finita = false;  // it ended by itself or by the key, in time
    int stato = -1;
    std::string uscita;
    std::string errori;
};
esito_corsa corsa_intera(const std::string& nome, std::vector<std::string> argomenti, bool finestra,
                         const std::function<void()>& all_attesa = {}, const std::string& primo_tasto = "") {
    esito_corsa e;
    if (!finestra) argomenti.push_back("--no-window");
    std::unique_ptr<Xvfb> x;
    if (finestra) x = std::make_unique<Xvfb>();
    // What is checked is the files and the frame at the final wait: a replay the keys do not drive
    // goes by with its pauses returning at once.
    Processo p(avvio{.eseguibile = programma(nome),
                     .argomenti = argomenti,
                     .senza_display = !finestra,
                     .segna_attesa = finestra,
                     .pause_nulle = finestra && primo_tasto.empty()});
    if (!primo_tasto.empty()) {
        if (!lettura::attendi_titolo(" - in pausa", 120)) return e;
        premi_tasto(primo_tasto);
    }
    if (finestra) {
        if (!p.attendi_attesa(300)) return e;
        if (all_attesa) all_attesa();
        premi_tasto();
    }
    e.finita = p.attendi(300);
    e.stato = p.stato();
    e.uscita = p.uscita();
    e.errori = p.errori();
    return e;
}

struct caso_immagine {
    const char* nome;
    int porta;
    unsigned seme;
    bool finestra;
    bool ombra = false;  // --shade
};

void PrintTo(const caso_immagine& c, std::ostream* os) { *os << c.nome << " " << NOMI[c.porta]; }

class Immagine_ : public testing::TestWithParam<caso_immagine> {};

}  // namespace

// The picture is the model's final frame, pixel for pixel; with a window it is also exactly what
// the window shows at its final wait, and a file already at the name is replaced whole.
TEST_P(Immagine_, IsTheModelsFinalFrame) {
    const caso_immagine& c = GetParam();
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    std::ofstream(png) << "un file che c'era già";
    std::vector<std::string> argomenti = {"--gate", NOMI[c.porta], "--save", png.string()};
    if (c.nome != std::string("net_trainer"))
        argomenti.insert(argomenti.end(), {"--seed", std::to_string(c.seme)});
    if (!classificatore(c.nome)) argomenti.insert(argomenti.end(), {"--pause", "0"});
    if (c.ombra) argomenti.push_back("--shade");
    Immagine atteso = classificatore(c.nome)
                          ? quadro_del_classificatore(c.nome, c.porta, c.seme, c.ombra)
                          : quadro_del_trainer(c.nome, c.porta, c.seme,
                                               epoche_del_trainer(c.nome, c.porta, c.seme), c.ombra);

    esito_corsa e = corsa_intera(c.nome, argomenti, c.finestra, [&] {
        EXPECT_EQ(differenze(cattura(), lettura::leggi_png(png.string())), "")
            << "the window at its final wait is not the picture";
    });
    ASSERT_TRUE(e.finita) << "did not reach its end: " << e.errori;
    EXPECT_TRUE(uscito_con_zero(e.stato)) << e.errori;
    EXPECT_EQ(e.errori, "");
    EXPECT_EQ(differenze(lettura::leggi_png(png.string()), atteso), "");
    EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{"quadro.png"});
}

INSTANTIATE_TEST_SUITE_P(
    File, Immagine_,
    testing::Values(caso_immagine{"unit_trainer", 1, 1, false}, caso_immagine{"unit_trainer", 3, 5, true},
                    caso_immagine{"net_trainer", 1, 0, true}, caso_immagine{"net_trainer", 4, 0, false},
                    caso_immagine{"unit_classifier", 1, 3, false},
                    caso_immagine{"unit_classifier", 2, 11, true},
                    caso_immagine{"net_classifier", 2, 2, false}, caso_immagine{"net_classifier", 0, 7, true},
                    caso_immagine{"unit_trainer", 1, 1, false, true},
                    caso_immagine{"net_trainer", 2, 0, true, true},
                    caso_immagine{"unit_classifier", 1, 3, true, true},
                    caso_immagine{"net_classifier", 2, 2, false, true}),
    [](const testing::TestParamInfo<caso_immagine>& i) {
        return std::string(i.param.nome) + "_" + NOMI[i.param.porta] +
               (i.param.finestra ? "_Window" : "_NoWindow") + (i.param.ombra ? "_Shaded" : "");
    });

namespace {

struct caso_film {
    const char* nome;
    int porta;
    unsigned seme;
    int pausa_ms;  // -1: the program's own
    bool finestra;
    bool passo_passo = false;  // --step, left at once with Escape: the film is still the whole replay
    bool ombra = false;        // --shade
};

void PrintTo(const caso_film& c, std::ostream* os) { *os << c.nome << " " << NOMI[c.porta]; }

class Film : public testing::TestWithParam<caso_film> {};

// Whether frame k of a replay at `pausa` ms a frame is in its film: at 20 ms or more every frame
// is; under it, a frame is when a multiple of 20 ms falls within its own pause, or it is the last.
bool nel_film(int k, int epoche, int pausa) {
    if (pausa >= 20 || k == epoche - 1) return true;
    long inizio = static_cast<long>(k) * pausa;
    long passo = (inizio + 19) / 20 * 20;
    return passo < inizio + pausa;
}

}  // namespace

// Every frame of the film is the replay's own frame of its epoch, in order from the start (epoch
// 0, the starting weights), for as long as its pause (20 ms for each under 20 ms); the film plays
// once.
TEST_P(Film, FramesAndDelaysAreTheReplays) {
    const caso_film& c = GetParam();
    cartella_temporanea cartella;
    fs::path gif = cartella.percorso / "ripresa.gif";
    std::vector<std::string> argomenti = {"--gate", NOMI[c.porta], "--film", gif.string()};
    if (c.nome == std::string("unit_trainer"))
        argomenti.insert(argomenti.end(), {"--seed", std::to_string(c.seme)});
    if (c.pausa_ms >= 0) argomenti.insert(argomenti.end(), {"--pause", std::to_string(c.pausa_ms)});
    if (c.passo_passo) argomenti.push_back("--step");
    if (c.ombra) argomenti.push_back("--shade");
    int pausa = c.pausa_ms >= 0 ? c.pausa_ms : (c.nome == std::string("unit_trainer") ? 100 : 10);
    // The start, then every epoch.
    int fotogrammi = epoche_del_trainer(c.nome, c.porta, c.seme) + 1;

    esito_corsa e = corsa_intera(c.nome, argomenti, c.finestra, {}, c.passo_passo ? "Escape" : "");
    ASSERT_TRUE(e.finita) << "did not reach its end: " << e.errori;
    EXPECT_TRUE(uscito_con_zero(e.stato)) << e.errori;
    lettura::film f = lettura::leggi_gif(gif.string());
    ASSERT_TRUE(f.letto) << "the film cannot be read";
    EXPECT_FALSE(f.ripete) << "the film should play once";
    std::vector<int> attesi;
    for (int k = 0; k < fotogrammi; k++)
        if (nel_film(k, fotogrammi, pausa)) attesi.push_back(k);
    ASSERT_EQ(f.fotogrammi.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); i++) {
        SCOPED_TRACE("film frame " + std::to_string(i) + ", epoch " + std::to_string(attesi[i]));
        EXPECT_EQ(f.fotogrammi[i].centesimi, pausa >= 20 ? pausa / 10 : 2);
        EXPECT_EQ(differenze(f.fotogrammi[i].quadro,
                             quadro_del_trainer(c.nome, c.porta, c.seme, attesi[i], c.ombra)),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    File, Film,
    testing::Values(caso_film{"unit_trainer", 1, 1, -1, false}, caso_film{"unit_trainer", 0, 5, 15, false},
                    caso_film{"net_trainer", 1, 0, -1, true}, caso_film{"net_trainer", 3, 0, 30, false},
                    caso_film{"unit_trainer", 4, 2, -1, true, true},
                    caso_film{"unit_trainer", 1, 1, 40, false, false, true},
                    caso_film{"net_trainer", 4, 0, 20, true, false, true}),
    [](const testing::TestParamInfo<caso_film>& i) {
        std::string pausa = i.param.pausa_ms < 0 ? "OwnPause" : "Pause" + std::to_string(i.param.pausa_ms);
        return std::string(i.param.nome) + "_" + NOMI[i.param.porta] + "_" + pausa +
               (i.param.finestra ? "_Window" : "_NoWindow") + (i.param.passo_passo ? "_Step" : "") +
               (i.param.ombra ? "_Shaded" : "");
    });

namespace {

enum class fine_anticipata { segnale, chiusura };

struct caso_interrotto {
    const char* nome;
    fine_anticipata come;
};

void PrintTo(const caso_interrotto& c, std::ostream* os) { *os << c.nome; }

class Interrotta : public testing::TestWithParam<caso_interrotto> {};

}  // namespace

// A signal or a close during the replay, before either file is complete, leaves neither of them
// nor any temporary file; the close says which files were not written and ends with status 1.
TEST_P(Interrotta, DuringTheReplayLeavesNoFile) {
    const caso_interrotto& c = GetParam();
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    fs::path gif = cartella.percorso / "ripresa.gif";
    Xvfb x;
    Processo p(avvio{.eseguibile = programma(c.nome),
                     .argomenti = {"--pause", "2000", "--save", png.string(), "--film", gif.string()},
                     .seme = 1,
                     .segna_attesa = true});
    ASSERT_TRUE(p.attendi_replay(60)) << p.errori();
    if (c.come == fine_anticipata::segnale) {
        kill(p.pid(), SIGTERM);
    } else {
        ASSERT_EQ(chiedi_chiusura(chiusura::messaggio), 1);
    }
    ASSERT_TRUE(p.attendi(20));
    if (c.come == fine_anticipata::segnale) {
        EXPECT_EQ(descrivi_stato(p.stato()), "signal Terminated");
    } else {
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
        const std::string perche = "» non scritto: il programma è finito prima che fosse completo\n";
        EXPECT_EQ(p.errori(), c.nome + std::string(": «") + png.string() + perche + c.nome + ": «" +
                                  gif.string() + perche);
    }
    EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(File, Interrotta,
                         testing::Values(caso_interrotto{"unit_trainer", fine_anticipata::segnale},
                                         caso_interrotto{"unit_trainer", fine_anticipata::chiusura},
                                         caso_interrotto{"net_trainer", fine_anticipata::segnale},
                                         caso_interrotto{"net_trainer", fine_anticipata::chiusura}),
                         [](const testing::TestParamInfo<caso_interrotto>& i) {
                             return std::string(i.param.nome) +
                                    (i.param.come == fine_anticipata::segnale ? "_Signal" : "_Close");
                         });

// A trainer that never learns its gate has no replay of its own: with --save alone it says the
// picture was not written, writes nothing, and ends with status 1.
TEST(FileSenzaRipresa, ExhaustedRunWritesNothing) {
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    Processo p(avvio{.eseguibile = programma("unit_trainer"),
                     .argomenti = {"--gate", "XOR", "--seed", "1", "--no-window", "--save", png.string()},
                     .senza_display = true});
    ASSERT_TRUE(p.attendi(120));
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
    const std::string perche =
        "» non scritto: la porta non è stata appresa, non c'è una ripresa da mostrare\n";
    EXPECT_EQ(p.errori(),
              "La porta XOR non è stata appresa in 10000 epoche\nunit_trainer: «" + png.string() + perche);
    EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{});
}

// With --film the failure is replayed: the picture is its last frame, the 10,000th epoch, and so
// is the film at --pause 0 (its one frame: no step of 20 ms falls within a frame); the stderr
// line stays and the run ends with status 0. (The film's start is that of any replay, and the
// failure's first frames are stepped through in the window.)
TEST(FileSenzaRipresa, ExhaustedRunIsFilmed) {
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    fs::path gif = cartella.percorso / "ripresa.gif";
    Processo p(avvio{.eseguibile = programma("unit_trainer"),
                     .argomenti = {"--gate", "XOR", "--seed", "1", "--no-window", "--shade", "--pause", "0",
                                   "--save", png.string(), "--film", gif.string()},
                     .senza_display = true});
    ASSERT_TRUE(p.attendi(300));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(p.errori(), "La porta XOR non è stata appresa in 10000 epoche\n");
    Immagine ultimo = quadro_del_trainer("unit_trainer", 2, 1, 10000, true);
    EXPECT_EQ(differenze(lettura::leggi_png(png.string()), ultimo), "");
    lettura::film f = lettura::leggi_gif(gif.string());
    ASSERT_TRUE(f.letto);
    ASSERT_EQ(f.fotogrammi.size(), 1u);
    EXPECT_EQ(differenze(f.fotogrammi[0].quadro, ultimo), "");
}

namespace {

// A tmpfs of a few pages mounted on a fresh folder for the test's life.
class DiscoPieno : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (mount("percettroni", cartella_.percorso.c_str(), "tmpfs", 0, "size=16k") != 0) {
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                         << "): mounting needs root or CAP_SYS_ADMIN, as in CI";
        }
        montato_ = true;
    }
    void TearDown() override {
        if (montato_) umount2(cartella_.percorso.c_str(), MNT_DETACH);
    }
    cartella_temporanea cartella_;
    bool montato_ = false;
};

}  // namespace

// A film that does not fit on the disk is not written: the run goes on to its end (its window
// and its wait), says so on stderr and ends with status 1, and nothing is left on the disk.
TEST_P(DiscoPieno, FilmThatDoesNotFitEndsWithStatusOne) {
    const bool finestra = GetParam();
    fs::path gif = cartella_.percorso / "ripresa.gif";
    esito_corsa e =
        corsa_intera("net_trainer", {"--gate", "NOR", "--pause", "1", "--film", gif.string()}, finestra);
    ASSERT_TRUE(e.finita) << "did not reach its end: " << e.errori;
    EXPECT_EQ(descrivi_stato(e.stato), "exit status 1");
    EXPECT_EQ(e.errori, "net_trainer: «" + gif.string() + "» non scritto: il disco è pieno\n");
    EXPECT_EQ(contenuto(cartella_.percorso), std::vector<std::string>{});
    EXPECT_EQ(e.uscita, simulatore::simula_net_trainer(4).testo) << "the trace is whole";
}

INSTANTIATE_TEST_SUITE_P(File, DiscoPieno, testing::Bool(), [](const testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Window" : "NoWindow");
});

// With no window a signal while the film is being written (its trace and report already out)
// ends the run by that signal and leaves nothing either.
TEST(FileSenzaFinestra, SignalWhileTheFilmIsWrittenLeavesNoFile) {
    cartella_temporanea cartella;
    fs::path gif = cartella.percorso / "ripresa.gif";
    Processo p(avvio{.eseguibile = programma("net_trainer"),
                     .argomenti = {"--gate", "XOR", "--no-window", "--film", gif.string()},
                     .senza_display = true});
    // The report is flushed just before the film's 1164 frames are drawn and written.
    ASSERT_TRUE(p.attendi_testo(RAPPORTO_RETE, 60)) << p.errori();
    kill(p.pid(), SIGTERM);
    ASSERT_TRUE(p.attendi(20));
    EXPECT_EQ(descrivi_stato(p.stato()), "signal Terminated");
    EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{});
}
