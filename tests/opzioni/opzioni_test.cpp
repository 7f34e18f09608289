// The command line of the four programs run for real: bad input stops a program before its
// window with one line and status 2; --help and --version; --no-window prints what the window's
// run prints, with no display at all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "aiuti.h"
#include "avvio.h"
#include "simulatore.h"
#include "rapporti.h"
#include "supporto.h"

using namespace supporto;
using riga_comando::comando;
using riga_comando::Programma;

namespace {

// The files a case may name as @/NAME (@ alone is the folder itself).
struct file_di_prova {
    const char* nome;
    std::string testo;
};
const file_di_prova file_di_prova[] = {
    {"vuoto.txt", ""},
    {"rete.txt", RAPPORTO_RETE_INTERO},
    {"unita.txt", RAPPORTO_UNITA_INTERO},
    {"traccia.txt", "\nEpoca 0\n\t\t\t\t\t\tW1: 0.100000\n"},
    {"interrotto.txt", RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("pout.bias"))},
    {"nan.txt", "\nPercettrone:\n\t W1: 0.042967, W2: nan, bias: -0.019373\n"},
    {"infinito.txt", "\nPercettroni 1, 2 e out:\n\np_ext_1.w1 = 1.581975;\np_ext_1.w2 = -inf;\n"},
};

struct caso_errato {
    const char* nome;  // of the test
    const char* programma;
    std::vector<std::string> argomenti;
    std::string riga;           // the line on stderr, after "PROGRAM: "
    std::string ingresso = "";  // @/NAME for standard input
};

void PrintTo(const caso_errato& c, std::ostream* os) { *os << c.nome; }

const std::string PORTE = "(le porte sono AND, OR, XOR, NAND, NOR, XNOR, in maiuscole o minuscole)";

const caso_errato errati[] = {
    {"UnknownOption", "unit_trainer", {"--colour"}, "opzione non riconosciuta: «--colour»"},
    {"ShortOption", "net_classifier", {"-g", "AND"}, "opzione non riconosciuta: «-g»"},
    {"AmbiguousAbbreviation",
     "unit_trainer",
     {"--s"},
     "opzione ambigua: «--s» (--seed, --step, --shade, --save)"},
    {"UnknownGate", "unit_classifier", {"--gate", "xand"}, "porta sconosciuta: «xand» " + PORTE},
    {"GateCode", "net_trainer", {"--gate=2"}, "porta sconosciuta: «2» " + PORTE},
    {"GateMissing", "unit_trainer", {"--gate"}, "l'opzione --gate vuole un valore"},
    {"SeedNotANumber",
     "unit_trainer",
     {"--seed=12a"},
     "seme non valido: «12a» (un intero da 0 a 4294967295)"},
    {"SeedNegative",
     "unit_classifier",
     {"--seed", "-1"},
     "seme non valido: «-1» (un intero da 0 a 4294967295)"},
    {"SeedTooLarge",
     "net_classifier",
     {"--seed", "4294967296"},
     "seme non valido: «4294967296» (un intero da 0 a 4294967295)"},
    {"SeedEmpty", "unit_trainer", {"--seed="}, "seme non valido: «» (un intero da 0 a 4294967295)"},
    {"RateNotANumber",
     "net_trainer",
     {"--rate", "0,5"},
     "tasso non valido: «0,5» (un numero da 0.001 a 100)"},
    {"RateTooSmall",
     "unit_trainer",
     {"--rate=0.0009"},
     "tasso non valido: «0.0009» (un numero da 0.001 a 100)"},
    {"RateTooLarge",
     "net_trainer",
     {"--rate", "100.5"},
     "tasso non valido: «100.5» (un numero da 0.001 a 100)"},
    {"RateNotFinite",
     "unit_trainer",
     {"--rate", "nan"},
     "tasso non valido: «nan» (un numero da 0.001 a 100)"},
    {"RateWithBlank", "unit_trainer", {"--rate", " 1"}, "tasso non valido: « 1» (un numero da 0.001 a 100)"},
    {"RateEscaped",
     "unit_trainer",
     {"--rate", "1\x1b[2J"},
     "tasso non valido: «1\\x1b[2J» (un numero da 0.001 a 100)"},
    {"RateOfAClassifier", "net_classifier", {"--rate", "1"}, "opzione non riconosciuta: «--rate»"},
    {"ShadeWithAValue", "unit_trainer", {"--shade=1"}, "l'opzione --shade non vuole valori"},
    {"PauseNotANumber",
     "net_trainer",
     {"--pause", "1s"},
     "pausa non valida: «1s» (millisecondi, un intero da 0 a 10000)"},
    {"PauseTooLong",
     "unit_trainer",
     {"--pause=10001"},
     "pausa non valida: «10001» (millisecondi, un intero da 0 a 10000)"},
    {"PauseOfAClassifier", "unit_classifier", {"--pause", "5"}, "opzione non riconosciuta: «--pause»"},
    {"WeightsOfATrainer",
     "unit_trainer",
     {"--weights", "@/unita.txt"},
     "opzione non riconosciuta: «--weights»"},
    {"StepWithoutWindow",
     "net_trainer",
     {"--step", "--no-window"},
     "--step e --no-window non vanno insieme: senza finestra non c'è ripresa da guidare"},
    {"StepOfAClassifier", "unit_classifier", {"--step"}, "opzione non riconosciuta: «--step»"},
    {"NoWindowWithAValue", "net_classifier", {"--no-window=yes"}, "l'opzione --no-window non vuole valori"},
    {"Argument",
     "unit_classifier",
     {"--seed", "3", "OR"},
     "argomento inatteso: «OR» (il programma vuole solo opzioni)"},
    {"WeightsMissing",
     "unit_classifier",
     {"--weights", "@/manca.txt"},
     "impossibile leggere i pesi dal file @/manca.txt: il file non esiste"},
    {"WeightsUnreadable",
     "net_classifier",
     {"--weights=@"},
     "impossibile leggere i pesi dal file @: è una cartella"},
    {"WeightsEmpty",
     "net_classifier",
     {"--gate", "XOR", "--seed", "3", "--weights", "@/vuoto.txt"},
     "il file @/vuoto.txt è vuoto: nessun peso da leggere"},
    {"WeightsStdinEmpty",
     "unit_classifier",
     {"--weights", "-"},
     "lo standard input è vuoto: nessun peso da leggere",
     "@/vuoto.txt"},
    {"NoReport",
     "unit_classifier",
     {"--weights", "@/traccia.txt"},
     "nessun rapporto di unit_trainer nel file @/traccia.txt (manca la riga «Percettrone:»)"},
    {"OtherTrainersReport",
     "unit_classifier",
     {"--weights", "@/rete.txt"},
     "nessun rapporto di unit_trainer nel file @/rete.txt (manca la riga «Percettrone:»)"},
    {"ReportCutShort",
     "net_classifier",
     {"--weights", "-"},
     "il rapporto di net_trainer nello standard input si interrompe alla riga 14, che dovrebbe essere "
     "«pout.bias = …;»",
     "@/interrotto.txt"},
    // A picture or a film that could not be written: refused before anything starts.
    {"SaveInNoFolder",
     "unit_classifier",
     {"--save", "@/manca/quadro.png"},
     "impossibile scrivere «@/manca/quadro.png»: No such file or directory"},
    {"SaveOnAFolder", "net_classifier", {"--save=@"}, "impossibile scrivere «@»: Is a directory"},
    {"SaveOnAFolderWithSlash",
     "unit_trainer",
     {"--no-window", "--save", "@/"},
     "impossibile scrivere «@/»: Is a directory"},
    {"SaveUnderAFile",
     "net_trainer",
     {"--save", "@/vuoto.txt/quadro.png"},
     "impossibile scrivere «@/vuoto.txt/quadro.png»: Not a directory"},
    {"SaveEmptyPath", "unit_trainer", {"--save="}, "impossibile scrivere «»: No such file or directory"},
    {"FilmInNoFolder",
     "net_trainer",
     {"--save", "@/quadro.png", "--film", "@/manca/film.gif"},
     "impossibile scrivere «@/manca/film.gif»: No such file or directory"},
    {"FilmOfAClassifier", "net_classifier", {"--film", "@/film.gif"}, "opzione non riconosciuta: «--film»"},
    {"ValueNotANumber",
     "unit_classifier",
     {"--weights", "@/nan.txt"},
     "valore non valido alla riga 3 del rapporto di unit_trainer nel file @/nan.txt: «nan» non è un numero "
     "finito"},
    {"ValueInfinite",
     "net_classifier",
     {"--weights", "@/infinito.txt"},
     "valore non valido alla riga 5 del rapporto di net_trainer nel file @/infinito.txt: «-inf» non è un "
     "numero finito"},
};

std::string con_cartella(std::string testo, const std::string& cartella) {
    for (size_t p = testo.find('@'); p != std::string::npos; p = testo.find('@', p + cartella.size()))
        testo.replace(p, 1, cartella);
    return testo;
}

class InputErrato : public testing::TestWithParam<caso_errato> {};

}  // namespace

// One line that says what is wrong and one that points to --help, status 2, nothing on stdout,
// and no window ever created on the display that the program could have used.
TEST_P(InputErrato, OneLineStatusTwoNoWindow) {
    const caso_errato& c = GetParam();
    cartella_temporanea cartella;
    for (const auto& f : file_di_prova) riga_comando::scrivi_file(cartella, f.nome, f.testo);
    std::string radice = cartella.percorso.string();
    comando k{programma(c.programma), {}, con_cartella(c.ingresso, radice)};
    for (const std::string& a : c.argomenti) k.argomenti.push_back(con_cartella(a, radice));

    Xvfb x;
    riga_comando::Osservatore finestre;
    Programma p(k);
    ASSERT_TRUE(p.processo().attendi(20)) << "still running";
    EXPECT_EQ(finestre.finestre_create(), 0);
    ASSERT_TRUE(WIFEXITED(p.processo().stato())) << p.processo().stato();
    EXPECT_EQ(WEXITSTATUS(p.processo().stato()), 2);
    EXPECT_EQ(p.processo().uscita(), "");
    std::string nome = c.programma;
    EXPECT_EQ(p.processo().errori(), nome + ": " + con_cartella(c.riga, radice) + "\nUsare «" + nome +
                                         " --help» per le istruzioni.\n");
}

INSTANTIATE_TEST_SUITE_P(Opzioni, InputErrato, testing::ValuesIn(errati),
                         [](const testing::TestParamInfo<caso_errato>& i) {
                             return std::string(i.param.nome);
                         });

namespace {

struct caso_aiuto {
    const char* programma;
    std::vector<std::string> presenti;  // the options --help lists
    std::vector<std::string> assenti;   // and those the program does not take
    std::string porta;                  // its gate without --gate
};

void PrintTo(const caso_aiuto& c, std::ostream* os) { *os << c.programma; }

class Aiuto : public testing::TestWithParam<caso_aiuto> {};

// Runs the program with one argument and no display; its wait status.
int esegui_senza_display(const std::string& nome, const std::string& argomento, std::string* uscita,
                         std::string* errori) {
    Programma p({programma(nome), {argomento}, "", true});
    if (!p.processo().attendi(20)) return -1;
    *uscita = p.processo().uscita();
    *errori = p.processo().errori();
    return p.processo().stato();
}

}  // namespace

// --help: the usage and the program's own options on stdout, status 0, no display needed.
TEST_P(Aiuto, HelpListsTheProgramsOptions) {
    const caso_aiuto& c = GetParam();
    std::string uscita, errori;
    int stato = esegui_senza_display(c.programma, "--help", &uscita, &errori);
    EXPECT_TRUE(uscito_con_zero(stato));
    EXPECT_EQ(errori, "");
    EXPECT_EQ(uscita.rfind("Uso: " + std::string(c.programma) + " [OPZIONE]...\n", 0), 0u) << uscita;
    for (const std::string& o : c.presenti) EXPECT_NE(uscita.find("\n  " + o), std::string::npos) << o;
    for (const std::string& o : c.assenti) EXPECT_EQ(uscita.find(o), std::string::npos) << o;
    EXPECT_NE(uscita.find("(senza opzione: " + c.porta + ")"), std::string::npos) << uscita;
}

// --version: the program, the package and its version, status 0.
TEST_P(Aiuto, VersionNamesProgramAndPackage) {
    const caso_aiuto& c = GetParam();
    std::string uscita, errori;
    int stato = esegui_senza_display(c.programma, "--version", &uscita, &errori);
    EXPECT_TRUE(uscito_con_zero(stato));
    EXPECT_EQ(errori, "");
    EXPECT_EQ(uscita.rfind(std::string(c.programma) + " (percettroni) 1.0.0\n", 0), 0u) << uscita;
}

INSTANTIATE_TEST_SUITE_P(
    Opzioni, Aiuto,
    testing::Values(caso_aiuto{"unit_trainer",
                               {"--gate=PORTA", "--seed=N", "--pause=MS", "--step", "--rate=R", "--shade",
                                "--no-window", "--save=FILE", "--film=FILE", "--help", "--version"},
                               {"--weights", "pesi fissi"},
                               "AND"},
                    caso_aiuto{"net_trainer",
                               {"--gate=PORTA", "--seed=N", "--pause=MS", "--step", "--rate=R", "--shade",
                                "--no-window", "--save=FILE", "--film=FILE", "--help", "--version"},
                               {"--weights", "l'ora corrente"},
                               "AND"},
                    caso_aiuto{"unit_classifier",
                               {"--gate=PORTA", "--seed=N", "--weights=FILE", "--shade", "--no-window",
                                "--save=FILE", "--help", "--version"},
                               {"--pause", "--rate", "--step", "--film"},
                               "OR"},
                    caso_aiuto{"net_classifier",
                               {"--gate=PORTA", "--seed=N", "--weights=FILE", "--shade", "--no-window",
                                "--save=FILE", "--help", "--version"},
                               {"--pause", "--rate", "--step", "--film"},
                               "AND"}),
    [](const testing::TestParamInfo<caso_aiuto>& i) { return std::string(i.param.programma); });

namespace {

struct caso_finestra {
    const char* programma;
    std::vector<std::string> argomenti;
};

void PrintTo(const caso_finestra& c, std::ostream* os) { *os << c.programma; }

class SenzaFinestra : public testing::TestWithParam<caso_finestra> {};

// The first seed whose unit is right from its first epoch: a replay of one frame.
std::string seme_breve() {
    for (unsigned seme = 1;; seme++)
        if (simulatore::simula_unit_trainer(0, seme).epoche == 1) return std::to_string(seme);
}

}  // namespace

// With --no-window and no DISPLAY at all: the program ends by itself with status 0 and nothing
// on stderr, and its stdout is, byte for byte, that of the same run in a window ended by a key.
TEST_P(SenzaFinestra, SameStdoutAsTheWindowedRun) {
    const caso_finestra& c = GetParam();
    std::vector<std::string> argomenti = c.argomenti;
    if (std::string(c.programma) == "unit_trainer") argomenti = {"--seed", seme_breve()};

    std::vector<std::string> senza = argomenti;
    senza.push_back("--no-window");
    Programma solo_testo({programma(c.programma), senza, "", true});
    ASSERT_TRUE(solo_testo.processo().attendi(120)) << "--no-window must end by itself";
    EXPECT_TRUE(uscito_con_zero(solo_testo.processo().stato())) << solo_testo.processo().errori();
    EXPECT_EQ(solo_testo.processo().errori(), "");
    std::string testo = solo_testo.processo().uscita();
    ASSERT_FALSE(testo.empty());

    Xvfb x;
    Programma con_finestra(programma(c.programma), argomenti);
    Processo& p = con_finestra.processo();
    // Everything is written by the flush before the key wait; a key then ends the run.
    ASSERT_TRUE(attendi_byte(p, testo.size(), 120)) << p.errori();
    ASSERT_TRUE(p.vivo()) << "the windowed run waits for a key";
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    EXPECT_TRUE(stesso_testo(p.uscita(), testo));
}

INSTANTIATE_TEST_SUITE_P(Opzioni, SenzaFinestra,
                         testing::Values(caso_finestra{"unit_trainer", {}}, caso_finestra{"net_trainer", {}},
                                         caso_finestra{"unit_classifier", {"--seed", "7"}},
                                         caso_finestra{"net_classifier", {"--seed=7"}}),
                         [](const testing::TestParamInfo<caso_finestra>& i) {
                             return std::string(i.param.programma);
                         });
