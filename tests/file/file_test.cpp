// The pictures and films the programs write: every frame the independent model's, exact, with a
// window and without one; the window's own pixels at the final wait equal the picture; a film's
// frames and delays at the replay's pace; and no file, whole or in part, from a run that ends
// before it is written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <algorithm>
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
// is, and with no pause at all; under 20 ms, a frame is when a multiple of 20 ms falls within its
// own pause, or it is the last.
bool nel_film(int k, int epoche, int pausa) {
    if (pausa == 0 || pausa >= 20 || k == epoche - 1) return true;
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
                    caso_film{"unit_trainer", 1, 1, 0, false}, caso_film{"net_trainer", 1, 0, 0, true},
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

namespace {

struct caso_senza_anonimi {
    const char* nome;
    bool passo_passo;  // closed as --step waits on the replay's first frame, else at the final wait
};

void PrintTo(const caso_senza_anonimi& c, std::ostream* os) { *os << c.nome; }

class SenzaFileAnonimi : public testing::TestWithParam<caso_senza_anonimi> {};

}  // namespace

// Where the file system has no unnamed files (FAT, NFS) the bytes go to hidden files beside the
// targets. A close while --step waits, before either file is complete, removes them with the
// rest: the folder is left empty, and the run says which files were not written (status 1). At
// the final wait the two files are complete, and a close leaves them and nothing else (status 0).
TEST_P(SenzaFileAnonimi, CloseInAKeyWaitLeavesNoHiddenFile) {
    const caso_senza_anonimi& c = GetParam();
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    fs::path gif = cartella.percorso / "ripresa.gif";
    std::vector<std::string> argomenti = {"--pause", "0", "--save", png.string(), "--film", gif.string()};
    if (c.passo_passo) argomenti.push_back("--step");
    Xvfb x;
    Processo p(avvio{.eseguibile = programma(c.nome),
                     .argomenti = argomenti,
                     .ambiente = con_precarica({}, precaricata("senza_file_anonimi")),
                     .seme = 1,
                     .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(60)) << p.errori();
    std::vector<std::string> prima = contenuto(cartella.percorso);
    std::sort(prima.begin(), prima.end());
    if (c.passo_passo) {
        ASSERT_EQ(prima.size(), 2u);
        EXPECT_EQ(prima[0].rfind(".quadro.png.", 0), 0u) << prima[0];
        EXPECT_EQ(prima[1].rfind(".ripresa.gif.", 0), 0u) << prima[1];
    } else {
        ASSERT_EQ(prima, (std::vector<std::string>{"quadro.png", "ripresa.gif"}));
    }
    ASSERT_EQ(chiedi_chiusura(chiusura::messaggio), 1);
    ASSERT_TRUE(p.attendi(20));
    if (c.passo_passo) {
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
        const std::string perche = "» non scritto: il programma è finito prima che fosse completo\n";
        EXPECT_EQ(p.errori(), c.nome + std::string(": «") + png.string() + perche + c.nome + ": «" +
                                  gif.string() + perche);
        EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{});
    } else {
        EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
        EXPECT_EQ(p.errori(), "");
        std::vector<std::string> dopo = contenuto(cartella.percorso);
        std::sort(dopo.begin(), dopo.end());
        EXPECT_EQ(dopo, prima);
    }
}

INSTANTIATE_TEST_SUITE_P(File, SenzaFileAnonimi,
                         testing::Values(caso_senza_anonimi{"unit_trainer", true},
                                         caso_senza_anonimi{"net_trainer", true},
                                         caso_senza_anonimi{"net_trainer", false}),
                         [](const testing::TestParamInfo<caso_senza_anonimi>& i) {
                             return std::string(i.param.nome) +
                                    (i.param.passo_passo ? "_StepWait" : "_FinalWait");
                         });

// A trainer that never learns its gate has no replay of its own: with --save alone it writes the
// frame of its last epoch, where it gave up (at the zoom asked for), keeps its stderr line, which
// names the options that replay it, and ends by itself with status 0, with a window or without.
TEST(FileSenzaRipresa, ExhaustedRunSavesItsLastEpoch) {
    struct caso {
        bool finestra;
        std::vector<std::string> zoom;
        int larghezza, altezza;
    };
    for (const caso& c : {caso{false, {}, 800, 600}, caso{true, {"--zoom", "2"}, 1600, 1200}}) {
        SCOPED_TRACE(c.finestra ? "window" : "no window");
        cartella_temporanea cartella;
        fs::path png = cartella.percorso / "quadro.png";
        std::vector<std::string> argomenti = {"--gate", "XOR", "--seed", "1", "--save", png.string()};
        argomenti.insert(argomenti.end(), c.zoom.begin(), c.zoom.end());
        if (!c.finestra) argomenti.push_back("--no-window");
        // The 1024x768 screen is smaller than the window at zoom 2, which opens all the same.
        std::unique_ptr<Xvfb> x;
        if (c.finestra) x = std::make_unique<Xvfb>();
        Processo p(avvio{
            .eseguibile = programma("unit_trainer"), .argomenti = argomenti, .senza_display = !c.finestra});
        ASSERT_TRUE(p.attendi(120));
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0");
        EXPECT_EQ(p.errori(),
                  "La porta XOR non è stata appresa in 10000 epoche; nessuna ripresa: la mostrano --step e "
                  "--film\n");
        EXPECT_EQ(p.uscita(), simulatore::simula_unit_trainer(2, 1).testo);
        Immagine ultimo =
            modello::ingrandita(quadro_del_trainer("unit_trainer", 2, 1, 10000), c.larghezza, c.altezza);
        EXPECT_EQ(differenze(lettura::leggi_png(png.string()), ultimo), "");
        EXPECT_EQ(contenuto(cartella.percorso), std::vector<std::string>{"quadro.png"});
    }
}

// With --film the failure is replayed: the picture is its last frame, the 10,000th epoch, and so
// is the film's last one, of 10,001 at --pause 0 (the start and every epoch, 20 ms each); the
// stderr line stays and the run ends with status 0. (The film's start is that of any replay, and the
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
    lettura::film f = lettura::leggi_gif(gif.string(), true);
    ASSERT_TRUE(f.letto);
    ASSERT_EQ(f.fotogrammi.size(), 10001u);
    for (const lettura::fotogramma_gif& g : f.fotogrammi) ASSERT_EQ(g.centesimi, 2);
    EXPECT_EQ(differenze(f.fotogrammi.back().quadro, ultimo), "");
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

namespace {

struct caso_vista_film {
    const char* nome;
    const char* vista;
    bool ombra;
};

void PrintTo(const caso_vista_film& c, std::ostream* os) { *os << c.nome; }

class FilmDiOgniVista : public testing::TestWithParam<caso_vista_film> {};

}  // namespace

// A film in every view, shaded or not, from a network's random start (whose frames need colour
// tables of their own): the run ends with status 0 and nothing on stderr, and the film reads back.
// Under the sanitizers' build, every byte that giflib gave the writer is freed too.
TEST_P(FilmDiOgniVista, EndsCleanAndReadsBack) {
    const caso_vista_film& c = GetParam();
    cartella_temporanea cartella;
    fs::path gif = cartella.percorso / "ripresa.gif";
    std::vector<std::string> argomenti = {"--seed", "2",     "--no-window", "--pause",   "20",
                                          "--view", c.vista, "--film",      gif.string()};
    if (c.ombra) argomenti.push_back("--shade");
    Processo p(avvio{.eseguibile = programma("net_trainer"), .argomenti = argomenti, .senza_display = true});
    ASSERT_TRUE(p.attendi(300));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(p.errori(), "");
    lettura::film f = lettura::leggi_gif(gif.string());
    EXPECT_TRUE(f.letto);
    EXPECT_FALSE(f.fotogrammi.empty());
}

INSTANTIATE_TEST_SUITE_P(
    File, FilmDiOgniVista,
    testing::Values(caso_vista_film{"Plane", "plane", false}, caso_vista_film{"PlaneShaded", "plane", true},
                    caso_vista_film{"Hidden", "hidden", false},
                    caso_vista_film{"HiddenShaded", "hidden", true}, caso_vista_film{"Curve", "curve", false},
                    caso_vista_film{"CurveShaded", "curve", true}),
    [](const testing::TestParamInfo<caso_vista_film>& i) { return std::string(i.param.nome); });

namespace {

// A window at a zoom (--zoom), on a screen of its own.
struct caso_zoom {
    const char* nome;
    const char* caso;
    int porta;
    unsigned seme;
    std::string zoom;
    schermo s;
    int larghezza, altezza;  // the window's size that the zoom gives on that screen
    // The work area a window manager would leave (_NET_WORKAREA: x, y, width, height), if any.
    std::vector<long> area = {};
};

void PrintTo(const caso_zoom& c, std::ostream* os) { *os << c.caso; }

const caso_zoom casi_zoom[] = {
    {"unit_classifier", "UnitClassifierAt1_5", 1, 3, "1.5", {1920, 1080}, 1200, 900},
    {"net_trainer", "NetTrainerAt2", 1, 0, "2", {1920, 1200}, 1600, 1200},
    {"unit_trainer", "UnitTrainerAt1_37", 3, 5, "1.37", {1920, 1080}, 1096, 822},
    {"unit_trainer", "UnitTrainerFitOn1920x1080", 1, 1, "fit", {1920, 1080}, 1440, 1080},
    {"net_classifier", "NetClassifierFitOn1024x768", 2, 2, "fit", {1024, 768}, 1024, 768},
    {"unit_classifier", "FitInTheWorkArea", 2, 11, "fit", {1920, 1080}, 933, 700, {0, 24, 1000, 700}},
    {"net_classifier", "NetClassifierAt1", 0, 7, "1", {1024, 768}, 800, 600},
};

class Zoom : public testing::TestWithParam<caso_zoom> {};

}  // namespace

// At a zoom the window is that much larger and shows every frame scaled, each pixel of the frame
// the block of the window's pixels whose centres fall in it (a classifier's points, shown one at a
// time, as well); the picture it saves is the same; `fit` takes the largest zoom at which the
// window fits the work area, or the screen.
TEST_P(Zoom, WindowIsTheModelsFrameScaled) {
    const caso_zoom& c = GetParam();
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    std::vector<std::string> argomenti = {"--gate", NOMI[c.porta], "--zoom", c.zoom, "--save", png.string()};
    if (c.nome != std::string("net_trainer"))
        argomenti.insert(argomenti.end(), {"--seed", std::to_string(c.seme)});
    if (!classificatore(c.nome)) argomenti.insert(argomenti.end(), {"--pause", "0"});
    Immagine atteso = modello::ingrandita(
        classificatore(c.nome)
            ? quadro_del_classificatore(c.nome, c.porta, c.seme)
            : quadro_del_trainer(c.nome, c.porta, c.seme, epoche_del_trainer(c.nome, c.porta, c.seme)),
        c.larghezza, c.altezza);

    Xvfb x(c.s);
    if (!c.area.empty()) {
        ASSERT_TRUE(lettura::segna_area_di_lavoro(c.area));
    }
    Processo p(avvio{.eseguibile = programma(c.nome), .argomenti = argomenti, .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(120)) << p.errori();
    Immagine finestra = attendi_immagine([&](const Immagine& im) { return differenze(im, atteso).empty(); },
                                         10, c.larghezza, c.altezza);
    EXPECT_EQ(differenze(finestra, atteso), "");
    // Nothing of the window beyond its size.
    Immagine oltre = cattura(std::min(c.s.larghezza, c.larghezza + 1), std::min(c.s.altezza, c.altezza + 1));
    if (c.larghezza < c.s.larghezza) {
        EXPECT_EQ(oltre.at(c.larghezza, 0), NERO);
    }
    if (c.altezza < c.s.altezza) {
        EXPECT_EQ(oltre.at(0, c.altezza), NERO);
    }
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(p.errori(), "");
    EXPECT_EQ(differenze(lettura::leggi_png(png.string()), atteso), "");
}

INSTANTIATE_TEST_SUITE_P(File, Zoom, testing::ValuesIn(casi_zoom),
                         [](const testing::TestParamInfo<caso_zoom>& i) {
                             return std::string(i.param.caso);
                         });

// Without a window the files are at the zoom asked for (fit, with no screen to fit, gives 1):
// every frame of the film and the picture are the model's, scaled.
TEST(FileIngrandito, FilmAndPictureWithoutAWindow) {
    struct caso {
        std::string zoom;
        int larghezza, altezza;
    };
    simulatore::corsa_unita corsa = simulatore::simula_unit_trainer(1, 1);
    for (const caso& c : {caso{"1.5", 1200, 900}, caso{"fit", 800, 600}}) {
        SCOPED_TRACE("zoom " + c.zoom);
        cartella_temporanea cartella;
        fs::path png = cartella.percorso / "quadro.png";
        fs::path gif = cartella.percorso / "ripresa.gif";
        esito_corsa e = corsa_intera(
            "unit_trainer",
            {"--gate", "OR", "--seed", "1", "--zoom", c.zoom, "--save", png.string(), "--film", gif.string()},
            false);
        ASSERT_TRUE(e.finita) << e.errori;
        EXPECT_TRUE(uscito_con_zero(e.stato)) << e.errori;
        EXPECT_EQ(e.uscita, corsa.testo);
        lettura::film f = lettura::leggi_gif(gif.string());
        ASSERT_TRUE(f.letto);
        ASSERT_EQ(f.fotogrammi.size(), static_cast<size_t>(corsa.epoche + 1));
        for (int k = 0; k <= corsa.epoche; k++) {
            SCOPED_TRACE("epoch " + std::to_string(k));
            EXPECT_EQ(differenze(f.fotogrammi[static_cast<size_t>(k)].quadro,
                                 modello::ingrandita(quadro_del_trainer("unit_trainer", 1, 1, k), c.larghezza,
                                                     c.altezza)),
                      "");
        }
        EXPECT_EQ(differenze(lettura::leggi_png(png.string()),
                             modello::ingrandita(quadro_del_trainer("unit_trainer", 1, 1, corsa.epoche),
                                                 c.larghezza, c.altezza)),
                  "");
    }
}

// On a screen smaller than the frame `fit` is 1: the window is 800x600 (larger than the screen,
// which the window manager would place), and so is its picture, the model's frame.
TEST(FileIngrandito, FitOnAScreenSmallerThanTheFrameIsOne) {
    cartella_temporanea cartella;
    fs::path png = cartella.percorso / "quadro.png";
    Xvfb x(schermo{640, 480});
    Processo p(avvio{.eseguibile = programma("unit_classifier"),
                     .argomenti = {"--gate", "OR", "--seed", "3", "--zoom", "fit", "--save", png.string()},
                     .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(120)) << p.errori();
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato())) << p.errori();
    EXPECT_EQ(
        differenze(lettura::leggi_png(png.string()), quadro_del_classificatore("unit_classifier", 1, 3)), "");
}
