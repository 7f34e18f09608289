// The menu entries, run as a desktop runs them: each Exec line, the entry's own and each action's,
// through percettroni-terminal, with a stand-in terminal on PATH that records how it was asked
// to open and runs its command on a pseudo-terminal (script(1)). The terminal stays open after
// the program ends, its last line saying how to close it, until Enter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
namespace fs = std::filesystem;

namespace {

const std::string SCRIVANIA = PERCETTRONI_SORGENTI "/pacchetto/scrivania";
const std::string TERMINALE = SCRIVANIA + "/percettroni-terminal";
const std::string ULTIMA_RIGA = "Premi Invio per chiudere questa finestra.\n";
// The terminal echoes the Enter that closes it.
const std::string FINE = ULTIMA_RIGA + "\n";
const std::string GEOMETRIA = "110x40-0-0";
// Ctrl+C as a terminal's keyboard sends it.
const char ETX = '\x03';

// The actions of each entry after its six gates': --step, and a step of the README's lesson
// each, with the lesson's own command.
const std::map<std::string, std::vector<std::string>> AZIONI_IN_PIU = {
    {"unit_trainer",
     {"unit_trainer --step", "unit_trainer --gate OR --seed 1 --step --shade",
      "unit_trainer --gate XOR --seed 1 --step --shade", "unit_trainer --gate OR --seed 1 --rate 0.01"}},
    {"net_trainer",
     {"net_trainer --step", "net_trainer --gate XOR --view hidden --step",
      "net_trainer --gate XOR --seed 7 --step"}},
    {"unit_classifier", {}},
    {"net_classifier", {"net_classifier --gate XOR --shade"}},
};

// The Exec lines of a .desktop file, the entry's first and then each action's, split into words
// (the entries use neither quotes nor field codes).
std::vector<std::vector<std::string>> righe_exec(const std::string& voce) {
    std::vector<std::vector<std::string>> comandi;
    for (const std::string& riga : righe(leggi_file(SCRIVANIA + "/" + voce))) {
        if (riga.rfind("Exec=", 0) != 0) continue;
        EXPECT_EQ(riga.find_first_of("%\"'\\"), std::string::npos) << riga;
        std::istringstream parole(riga.substr(5));
        std::vector<std::string> comando;
        for (std::string parola; parole >> parola;) comando.push_back(parola);
        comandi.push_back(comando);
    }
    return comandi;
}

void scrivi_eseguibile(const fs::path& percorso, const std::string& testo) {
    std::ofstream(percorso) << testo;
    fs::permissions(percorso, fs::perms::owner_all);
}

// A desktop's surroundings: a PATH of its own (the stand-in terminals, the programs, and the few
// tools that percettroni-terminal and the stand-ins use), the file where a terminal records its
// arguments, and the keyboard of the pseudo-terminal, a FIFO held open here so that no end of
// file reaches it until the test sends Enter.
class Scrivania {
  public:
    Scrivania() {
        for (const char* cartella : {"terminali", "programmi", "strumenti"})
            fs::create_directory(tmp_.percorso / cartella);
        for (const char* strumento : {"readlink", "basename", "script"})
            fs::create_symlink(fs::path("/usr/bin") / strumento, tmp_.percorso / "strumenti" / strumento);
        fs::create_symlink(TERMINALE, tmp_.percorso / "strumenti/percettroni-terminal");
        mkfifo(tastiera().c_str(), 0600);
        // Read and write, so that opening it waits for no one.
        fd_tastiera_ = open(tastiera().c_str(), O_RDWR);
    }
    ~Scrivania() { close(fd_tastiera_); }
    Scrivania(const Scrivania&) = delete;
    Scrivania& operator=(const Scrivania&) = delete;

    // A stand-in terminal by this name: it records its name and arguments, then runs what
    // follows -e, -x or -- on a pseudo-terminal whose output is its stdout.
    void terminale(const std::string& nome) {
        scrivi_eseguibile(
            tmp_.percorso / "terminali" / nome,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$(basename \"$0\")\" \"$@\" > " +
                tra_apici(registro()) +
                "\n"
                "while [ $# -gt 0 ]; do case $1 in -e|-x|--) shift; break ;; esac; shift; done\n"
                "comando=$(printf \"'%s' \" \"$@\")\n"
                "SHELL=/bin/sh exec script -qfec \"$comando\" /dev/null\n");
    }
    // x-terminal-emulator, the alternative that names the system's terminal.
    void terminale_di_sistema(const std::string& nome) {
        terminale(nome);
        fs::create_symlink(nome, tmp_.percorso / "terminali/x-terminal-emulator");
    }
    // A stand-in program by this name: it prints its name and arguments, a line on stderr, and
    // ends with status 3.
    void programma_finto(const std::string& nome) {
        scrivi_eseguibile(tmp_.percorso / "programmi" / nome,
                          "#!/bin/sh\necho \"$(basename \"$0\")\" \"$@\"\necho 'sullo stderr' >&2\nexit 3\n");
    }
    // The program of this build by this name.
    void programma_vero(const std::string& nome) {
        fs::create_symlink(programma(nome), tmp_.percorso / "programmi" / nome);
    }
    std::vector<std::string> ambiente() const {
        return {"PATH=" + (tmp_.percorso / "terminali").string() + ":" +
                (tmp_.percorso / "programmi").string() + ":" + (tmp_.percorso / "strumenti").string()};
    }
    // The Exec line started as a menu starts it, without a terminal.
    avvio comando(const std::vector<std::string>& exec, std::vector<std::string> extra = {}) const {
        std::vector<std::string> argomenti(exec.begin() + 1, exec.end());
        std::vector<std::string> env = ambiente();
        env.insert(env.end(), extra.begin(), extra.end());
        EXPECT_EQ(exec.front(), "percettroni-terminal");
        return avvio{.eseguibile = (tmp_.percorso / "strumenti/percettroni-terminal").string(),
                     .argomenti = argomenti,
                     .ingresso = tastiera(),
                     .ambiente = env};
    }
    // The terminal's name and arguments, one a line.
    std::vector<std::string> registrato() const { return righe(leggi_file(registro())); }
    // Types on the terminal's keyboard.
    void premi(char tasto) const { ASSERT_EQ(write(fd_tastiera_, &tasto, 1), 1); }

  private:
    std::string registro() const { return (tmp_.percorso / "terminale.txt").string(); }
    std::string tastiera() const { return (tmp_.percorso / "tastiera").string(); }
    cartella_temporanea tmp_;
    int fd_tastiera_ = -1;
};

// The text as written, without the carriage returns that a terminal adds to each newline.
std::string senza_ritorni(std::string testo) {
    testo.erase(std::remove(testo.begin(), testo.end(), '\r'), testo.end());
    return testo;
}

// Waits for the last line, sees that the terminal stays open, sends Enter; its exit status.
int chiudi_dopo_ultima_riga(Processo& p, const Scrivania& s, double secondi) {
    EXPECT_TRUE(p.attendi_testo(ULTIMA_RIGA.substr(0, ULTIMA_RIGA.size() - 1), secondi)) << p.uscita();
    EXPECT_FALSE(p.attendi(0.3)) << "the terminal closed by itself";
    s.premi('\n');
    EXPECT_TRUE(p.attendi(10));
    return WIFEXITED(p.stato()) ? WEXITSTATUS(p.stato()) : -1;
}

class Voce : public testing::TestWithParam<const char*> {};

}  // namespace

// Every Exec line of the entry: the terminal opens 110 columns wide in the bottom right corner,
// runs the program with the line's arguments, shows what it printed on stdout and stderr, then
// the line that says how to close it, and stays open until Enter; the status is the program's.
TEST_P(Voce, EveryExecLineKeepsItsTerminalOpen) {
    std::string nome = GetParam();
    std::vector<std::vector<std::string>> comandi = righe_exec(nome + ".desktop");
    ASSERT_EQ(comandi.size(), 7u + AZIONI_IN_PIU.at(nome).size()) << "the entry, its six gates, its lessons";
    for (const std::vector<std::string>& exec : comandi) {
        SCOPED_TRACE(testing::PrintToString(exec));
        Scrivania s;
        s.terminale_di_sistema("xterm");
        s.programma_finto(nome);
        Processo p(s.comando(exec));
        EXPECT_EQ(chiudi_dopo_ultima_riga(p, s, 20), 3);
        std::vector<std::string> attesi = {"xterm", "-geometry", GEOMETRIA, "-e", TERMINALE};
        attesi.insert(attesi.end(), exec.begin() + 1, exec.end());
        EXPECT_EQ(s.registrato(), attesi);
        std::string riga = exec[1];
        for (size_t i = 2; i < exec.size(); i++) riga += " " + exec[i];
        EXPECT_EQ(senza_ritorni(p.uscita()), riga + "\nsullo stderr\n\n" + FINE);
    }
}

INSTANTIATE_TEST_SUITE_P(Voci, Voce,
                         testing::Values("unit_trainer", "net_trainer", "unit_classifier", "net_classifier"));

namespace {

// Which terminal opens, and how, by what the machine has.
struct caso_terminale {
    const char* nome;
    const char* di_sistema;           // what x-terminal-emulator resolves to ("": none)
    std::vector<std::string> altri;   // other terminals on PATH
    std::vector<std::string> attesi;  // the terminal's name and arguments before the command
};

void PrintTo(const caso_terminale& c, std::ostream* os) { *os << c.nome; }

const caso_terminale casi_terminale[] = {
    // Debian's wrapper of a terminal: the terminal itself, which takes a size.
    {"GnomeTerminal",
     "gnome-terminal.wrapper",
     {"gnome-terminal"},
     {"gnome-terminal", "--geometry=" + GEOMETRIA, "--"}},
    {"Xfce4Terminal",
     "xfce4-terminal.wrapper",
     {"xfce4-terminal"},
     {"xfce4-terminal", "--geometry=" + GEOMETRIA, "-x"}},
    {"Urxvt", "urxvt", {}, {"urxvt", "-geometry", GEOMETRIA, "-e"}},
    // A terminal whose command line is not known: the alternative's own -e, at its own size.
    {"UnknownTerminal", "kitty", {"xterm"}, {"x-terminal-emulator", "-e"}},
    // No alternative: the first known terminal found.
    {"NoSystemTerminal", "", {"xterm", "mate-terminal"}, {"mate-terminal", "--geometry=" + GEOMETRIA, "-x"}},
};

class Terminale : public testing::TestWithParam<caso_terminale> {};

}  // namespace

TEST_P(Terminale, OpensTheOneFoundWithTheSizeItTakes) {
    const caso_terminale& c = GetParam();
    Scrivania s;
    if (*c.di_sistema != '\0') s.terminale_di_sistema(c.di_sistema);
    for (const std::string& altro : c.altri) s.terminale(altro);
    s.programma_finto("net_trainer");
    Processo p(s.comando({"percettroni-terminal", "net_trainer", "--gate", "OR"}));
    EXPECT_EQ(chiudi_dopo_ultima_riga(p, s, 20), 3);
    std::vector<std::string> attesi = c.attesi;
    for (const char* parola : {TERMINALE.c_str(), "net_trainer", "--gate", "OR"}) attesi.push_back(parola);
    EXPECT_EQ(s.registrato(), attesi);
    EXPECT_EQ(senza_ritorni(p.uscita()), "net_trainer --gate OR\nsullo stderr\n\n" + FINE);
}

INSTANTIATE_TEST_SUITE_P(Terminali, Terminale, testing::ValuesIn(casi_terminale),
                         [](const testing::TestParamInfo<caso_terminale>& info) { return info.param.nome; });

// With no terminal at all the program still runs, its window on the screen, with nothing to keep.
TEST(Terminale, NoneFoundRunsTheProgramAlone) {
    Scrivania s;
    s.programma_finto("unit_classifier");
    Processo p(s.comando({"percettroni-terminal", "unit_classifier"}));
    ASSERT_TRUE(p.attendi(20));
    EXPECT_EQ(WEXITSTATUS(p.stato()), 3);
    EXPECT_EQ(p.uscita(), "unit_classifier\n");
    EXPECT_EQ(p.errori(), "sullo stderr\n");
}

// The programs themselves, from their entries: the XOR action of unit_trainer, which ends by
// itself after 10,000 epochs with a line on stderr, and unit_classifier's entry, which ends with
// a key in its window. Each terminal holds the program's whole trace, then its message, then the
// last line.
TEST(Menu, RealProgramsLeaveTheirWholeTraceAndMessage) {
    const unsigned seme = 11;
    Xvfb x;
    {
        Scrivania s;
        s.terminale_di_sistema("xterm");
        s.programma_vero("unit_trainer");
        std::vector<std::vector<std::string>> comandi = righe_exec("unit_trainer.desktop");
        auto xor_ =
            std::find(comandi.begin(), comandi.end(),
                      std::vector<std::string>{"percettroni-terminal", "unit_trainer", "--gate", "XOR"});
        ASSERT_NE(xor_, comandi.end());
        Processo p(s.comando(*xor_, con_seme(seme)));
        EXPECT_EQ(chiudi_dopo_ultima_riga(p, s, 120), 0);
        EXPECT_EQ(senza_ritorni(p.uscita()), simulatore::simula_unit_trainer(2, seme).testo +
                                                 "La porta XOR non è stata appresa in 10000 epoche; nessuna "
                                                 "ripresa: la mostrano --step e --film\n\n" +
                                                 FINE);
    }
    {
        Scrivania s;
        s.terminale_di_sistema("xterm");
        s.programma_vero("unit_classifier");
        Processo p(s.comando(righe_exec("unit_classifier.desktop").front(), con_seme(seme)));
        ASSERT_TRUE(p.attendi_testo("Inputs: ", 20)) << p.uscita();
        ASSERT_TRUE(attendi_finestra());
        // Its last point is out before the key wait.
        std::string ultima = modello::riga(modello::punti(modello::unit_classifier(), seme).back());
        ASSERT_TRUE(p.attendi_testo(ultima.substr(0, ultima.size() - 1), 60));
        premi_tasto();
        EXPECT_EQ(chiudi_dopo_ultima_riga(p, s, 20), 0);
        std::string atteso;
        for (const modello::punto_classificato& punto : modello::punti(modello::unit_classifier(), seme))
            atteso += modello::riga(punto);
        EXPECT_EQ(senza_ritorni(p.uscita()), atteso + "\n" + FINE);
    }
}

// Ctrl+C in the terminal ends the program (status 130, SIGINT's), not the terminal: the last line
// still comes, and Enter closes it.
TEST(Menu, CtrlCEndsTheProgramAndTheTerminalStays) {
    Xvfb x;
    Scrivania s;
    s.terminale_di_sistema("xterm");
    s.programma_vero("unit_classifier");
    Processo p(s.comando({"percettroni-terminal", "unit_classifier"}));
    ASSERT_TRUE(p.attendi_testo("Inputs: ", 20)) << p.uscita();
    ASSERT_TRUE(attendi_finestra());
    s.premi(ETX);
    EXPECT_EQ(chiudi_dopo_ultima_riga(p, s, 20), 130);
    // The terminal echoes Ctrl+C as ^C where the trace stood, maybe within a line (the program
    // writes its stdout in blocks); the newline before the last line ends that line.
    std::string uscita = senza_ritorni(p.uscita());
    EXPECT_TRUE(uscita.ends_with("^C\n" + FINE))
        << uscita.substr(uscita.size() - std::min<size_t>(uscita.size(), 200));
}

namespace {

// The words of an Exec line after the terminal, as one command.
std::string comando_di(const std::vector<std::string>& exec) {
    std::string c = exec.at(1);
    for (size_t i = 2; i < exec.size(); i++) c += " " + exec[i];
    return c;
}

}  // namespace

// The menu gives the lesson: the plain entry of each program (net_classifier's on the scene of
// XOR, the gate its weights compute), an action per gate, --step for each trainer, and one
// action per step of the lesson, whose command the lesson's page gives word for word, as a line
// of its own that the reader types (what it gives follows in a comment).
TEST(Menu, ActionsAreTheGatesStepAndTheLessonsCommands) {
    std::string lezione = "\n";
    for (const std::string& riga : righe(leggi_file(PERCETTRONI_SORGENTI "/docs/LESSON.md"))) {
        std::string comando = riga.substr(0, riga.find("  #"));
        lezione += comando.substr(0, comando.find_last_not_of(' ') + 1) + "\n";
    }
    for (const auto& [nome, lezioni] : AZIONI_IN_PIU) {
        SCOPED_TRACE(nome);
        std::vector<std::vector<std::string>> comandi = righe_exec(nome + ".desktop");
        ASSERT_EQ(comandi.size(), 7u + lezioni.size());
        EXPECT_EQ(comando_di(comandi[0]), nome == "net_classifier" ? "net_classifier --gate XOR" : nome);
        const char* porte[] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};
        for (size_t i = 0; i < 6; i++) EXPECT_EQ(comando_di(comandi[i + 1]), nome + " --gate " + porte[i]);
        for (size_t i = 0; i < lezioni.size(); i++) {
            EXPECT_EQ(comando_di(comandi[i + 7]), lezioni[i]);
            if (lezioni[i] != nome + " --step") {
                EXPECT_NE(lezione.find("\n" + lezioni[i] + "\n"), std::string::npos) << lezioni[i];
            }
        }
    }
}

// Each entry's own line and each action beyond the gates' starts the real program with options
// it takes: its window opens, with no refusal on stderr (a wrong option would stop it before the
// window, with a line that names the program), until the test ends it.
TEST(Menu, EveryLessonActionStartsTheRealProgram) {
    for (const auto& [nome, lezioni] : AZIONI_IN_PIU) {
        std::vector<std::string> comandi = {comando_di(righe_exec(nome + ".desktop").front())};
        comandi.insert(comandi.end(), lezioni.begin(), lezioni.end());
        for (const std::string& comando : comandi) {
            SCOPED_TRACE(comando);
            std::istringstream parole(comando);
            std::vector<std::string> argomenti;
            for (std::string parola; parole >> parola;) argomenti.push_back(parola);
            argomenti.erase(argomenti.begin());
            Xvfb x;
            Processo p(avvio{.eseguibile = programma(nome), .argomenti = argomenti});
            ASSERT_TRUE(attendi_finestra()) << p.errori();
            kill(p.pid(), SIGTERM);
            ASSERT_TRUE(p.attendi(20));
            EXPECT_EQ(descrivi_stato(p.stato()), "signal Terminated");
            // A refusal names the program; a failure's own line (--seed 7) may have come.
            EXPECT_EQ(p.errori().find(nome + ":"), std::string::npos) << p.errori();
        }
    }
}

// percettroni-terminal answers --help and --version as the programs do, in the user's language,
// with status 0 and nothing run; the copy the build makes, as installed, carries the version.
TEST(Terminale, HelpAndVersion) {
    const std::string costruito = PERCETTRONI_TERMINALE_COSTRUITO;
    struct caso {
        std::string opzione, lang, atteso;
    };
    const caso casi[] = {
        {"--help", "it_IT.UTF-8",
         "Uso: percettroni-terminal PROGRAMMA [ARGOMENTO]...\n"
         "Avvia PROGRAMMA in un terminale che resta aperto quando il programma finisce.\n\n"
         "  --help           mostra questo aiuto ed esce\n"
         "  --version        mostra la versione ed esce\n\n"
         "Stato di uscita: quello del programma; 2 se manca il programma.\n"},
        {"--help", "en_US.UTF-8",
         "Usage: percettroni-terminal PROGRAM [ARGUMENT]...\n"
         "Starts PROGRAM in a terminal that stays open when the program ends.\n\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n\n"
         "Exit status: the program's; 2 if the program is missing.\n"},
        {"--version", "it_IT.UTF-8",
         "percettroni-terminal (percettroni) 1.0.0\nLicenza MIT (Expat): software libero, senza alcuna "
         "garanzia.\n"},
        {"--version", "en_US.UTF-8",
         "percettroni-terminal (percettroni) 1.0.0\nMIT License (Expat): free software, without any "
         "warranty.\n"},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.opzione + " " + c.lang);
        Processo p(avvio{.eseguibile = costruito, .argomenti = {c.opzione}, .ambiente = in_lingua(c.lang)});
        ASSERT_TRUE(p.attendi(20));
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0");
        EXPECT_EQ(p.uscita(), c.atteso);
        EXPECT_EQ(p.errori(), "");
    }
}
