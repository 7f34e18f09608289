// The command line of the four programs run for real: bad input stops a program before its
// window with one line and status 2; --help and --version; --no-window prints what the window's
// run prints, with no display at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
using namespace std::string_literals;

namespace {

// The files a case may name as @/NAME (@ alone is the folder itself); a case gets those it names.
struct file_di_prova {
    // Also the text searched for in a case's arguments to decide whether the file is written, so a
    // name contained in another name would bring both files into the folder.
    const char* nome;
    // A function rather than a string, so the text is built only for a case that names the file;
    // the entries that simulate a whole training run cost nothing to the others. Lambdas fit here
    // because they capture nothing and so convert to a plain function pointer.
    std::string (*testo)();
};
// From here on the name means the array and hides the type of the same name, which is why the loop
// over it declares its element with auto.
const file_di_prova file_di_prova[] = {
    {"vuoto.txt", [] { return std::string(); }},
    {"rete.txt", [] { return RAPPORTO_RETE_INTERO; }},
    {"unita.txt", [] { return RAPPORTO_UNITA_INTERO; }},
    {"appunti.txt", [] { return std::string("appunti della lezione\n"); }},
    {"interrotto.txt", [] { return RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("pout.bias")); }},
    {"nan.txt", [] { return std::string("\nPercettrone:\n\t W1: 0.042967, W2: nan, bias: -0.019373\n"); }},
    {"infinito.txt",
     [] { return std::string("\nPercettroni 1, 2 e out:\n\np_ext_1.w1 = 1.581975;\np_ext_1.w2 = -inf;\n"); }},
    // The reviewer's files: a NUL inside a value, a control character or a hex float before or
    // as one, escape sequences that would retitle and clear a terminal, a decimal comma.
    {"nul.txt",
     [] {
         return "Percettrone:\n\t W1: 0\0"
                "055040, W2: 0.1, bias: 0.2\n"s;
     }},
    {"ff.txt", [] { return std::string("Percettrone:\n\t W1: \f0.5, W2: 0.1, bias: 0.2\n"); }},
    {"vt.txt", [] { return std::string("Percettrone:\n\t W1: 0.5, W2: \v0.1, bias: 0.2\n"); }},
    {"cr.txt", [] { return std::string("Percettrone:\n\t W1: 0.5, W2: 0.1, bias: \r0.2\n"); }},
    {"esadecimale.txt", [] { return std::string("Percettrone:\n\t W1: 0x1p3, W2: 0.1, bias: 0.2\n"); }},
    {"fughe.txt",
     [] { return std::string("Percettrone:\n\t W1: 0.5, W2: 0.1, bias: \x1b]0;pwned\a\x1b[2J\n"); }},
    {"virgola.txt", [] { return sostituisci(RAPPORTO_RETE_INTERO, "-0.152495", "-0,101339"); }},
    {"due_numeri.txt", [] { return std::string("Percettrone:\n\t W1: 0.5 0.6, W2: 0.1, bias: 0.2\n"); }},
    // Copies cut short: inside epoch 538 of net_trainer's XOR run, inside the unit's last value.
    {"tronca.txt",
     [] {
         // The cut falls 200 characters after the newline that precedes the heading of epoch 538.
         // That newline and the heading take 11 of them, so some 189 characters of the epoch
         // remain and 537 is the last whole epoch, the number that TraceCutShort expects in its
         // message. The heading must be in the trace: without it find returns npos, the sum wraps
         // to 199 and the copy holds only the start of the run.
         std::string t = simulatore::simula_net_trainer(2).testo;
         return t.substr(0, t.find("\nEpoca 538\n") + 200);
     }},
    {"valore_tronco.txt", [] { return RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.size() - 3); }},
    {"seguito.txt", [] { return RAPPORTO_UNITA_INTERO + "$ \n"; }},
    // A run of unit_trainer on XOR: 10000 epochs and no report.
    {"non_appresa.txt", [] { return simulatore::simula_unit_trainer(2, 1).testo; }},
};

// A FIFO that nobody ever writes, held open for writing by the test: a program that reads it
// waits for ever, so one that does not end read it.
class FifoMuta {
  public:
    // Opening for reading and writing does not wait for a partner on Linux, as opening one end
    // alone would. Because a write end stays open, a program that opens the FIFO gets through and
    // then blocks in read, instead of seeing an end of file. O_CLOEXEC keeps the descriptor out of
    // the programs started by the test. If mkfifo or open fails, the object is still built, but
    // pronta() is false.
    explicit FifoMuta(const std::string& percorso) {
        if (mkfifo(percorso.c_str(), 0600) == 0) scrittura_ = open(percorso.c_str(), O_RDWR | O_CLOEXEC);
    }
    // Closing the last write end gives any reader an end of file, so the object has to outlive the
    // program under test. The FIFO itself is not unlinked here and stays in its folder.
    ~FifoMuta() {
        if (scrittura_ >= 0) close(scrittura_);
    }
    // A copy would close the same descriptor a second time, perhaps after its number had been
    // given to another file.
    FifoMuta(const FifoMuta&) = delete;
    FifoMuta& operator=(const FifoMuta&) = delete;
    // To be asserted before the program starts: without the FIFO, a program that reads its weights
    // too early would not block and the case would prove nothing.
    bool pronta() const { return scrittura_ >= 0; }

  private:
    // Owned by the object; -1 means that nothing is open and nothing is to be closed.
    int scrittura_ = -1;
};

// One refused command line. An @ in the arguments, in the expected line and in the standard input
// is replaced by the path of the case's temporary folder through con_cartella, so the table can
// name files whose real path is known only at run time.
struct caso_errato {
    const char* nome;  // of the test
    // Used twice: to find the executable and, as it stands, as the prefix of the expected line.
    const char* programma;
    // Naming a test file in here, even inside a longer path or after an equals sign, is what makes
    // the test write it; a name missing from file_di_prova, such as @/manca.txt, stays absent from
    // the folder.
    std::vector<std::string> argomenti;
    std::string riga;           // the line on stderr, after "PROGRAM: "
    std::string ingresso = "";  // @/NAME for standard input
};

// GoogleTest finds this through the type's namespace and uses it to show the parameter in its
// messages; otherwise it would print the raw bytes of the struct.
void PrintTo(const caso_errato& c, std::ostream* os) { *os << c.nome; }

// This string and the ones below must stay above errati: the objects of one source file that need
// code to build them are built in the order of their definitions, and the initialisers of errati
// read these. PORTE starts without a blank, so its users put one before it.
const std::string PORTE = "(le porte sono AND, OR, XOR, NAND, NOR, XNOR, in maiuscole o minuscole)";
// Starts with a blank, as it follows the closing quote directly: "«nan»" + NUMERO reads «nan» non
// è un numero scritto come nel rapporto, and so on.
const std::string NUMERO =
    " non è un numero scritto come nel rapporto (cifre, un punto, cifre, e un meno se negativo: per esempio "
    "-0.070448)";

// The refusal of an option that the program does not take.
std::string sconosciuta(const std::string& opzione, const std::string& programma) {
    // For instance -g given to net_classifier yields: opzione non riconosciuta: «-g» (le opzioni
    // sono elencate da «net_classifier --help»). The program's name and its colon are put in front
    // later, by the test.
    return "opzione non riconosciuta: «" + opzione + "» (le opzioni sono elencate da «" + programma +
           " --help»)";
}

// The refusal of an option that two other programs take, naming them.
std::string altrui(const std::string& opzione, const std::string& programmi) {
    // With --rate and ALLENATORI this gives: «--rate» è un'opzione di unit_trainer e net_trainer.
    // The option is the bare name even when the case passes a value with it, as in --rate=1.
    return "«" + opzione + "» è un'opzione di " + programmi;
}
// The pair to name for --rate, --pause, --step and --film; CLASSIFICATORI is the pair for
// --weights.
const std::string ALLENATORI = "unit_trainer e net_trainer";
const std::string CLASSIFICATORI = "unit_classifier e net_classifier";
// Like NUMERO it carries its own leading blank.
const std::string ZOOM = " (un numero da 1 a 4, o fit)";

// The numeric cases sit just past a limit: 4294967296 is one above the largest seed, 10001 one
// above the longest pause, 0.0009 just below the lowest rate, 4.01 just above the largest zoom.
// The cut at 60 characters counts the whole value: 70 x's leave 60 and an ellipsis, while a slash
// with 300 a's leaves the slash and 59. That path has a single component of 300 characters, over
// the 255 that Linux file systems commonly accept. Each line is compared whole, so a changed
// message has to be changed here too.
const caso_errato errati[] = {
    {"UnknownOption", "unit_trainer", {"--colour"}, sconosciuta("--colour", "unit_trainer")},
    {"ShortOption", "net_classifier", {"-g", "AND"}, sconosciuta("-g", "net_classifier")},
    {"AmbiguousAbbreviation",
     "unit_trainer",
     {"--s"},
     "opzione ambigua: «--s» (può essere --seed, --step, --shade, --save)"},
    {"UnknownGate", "unit_classifier", {"--gate", "xand"}, "porta sconosciuta: «xand» " + PORTE},
    {"GateCode", "net_trainer", {"--gate=2"}, "porta sconosciuta: «2» " + PORTE},
    {"GateMissing", "unit_trainer", {"--gate"}, "l'opzione --gate vuole un valore: --gate=PORTA"},
    {"WeightsFileMissing",
     "net_classifier",
     {"--weights"},
     "l'opzione --weights vuole un valore: --weights=FILE"},
    // A repeated option is checked each time, whichever comes last.
    {"BadGateBeforeAGoodOne",
     "net_trainer",
     {"--gate", "FOO", "--gate", "OR"},
     "porta sconosciuta: «FOO» " + PORTE},
    {"BadGateAfterAGoodOne",
     "net_trainer",
     {"--gate", "OR", "--gate", "FOO"},
     "porta sconosciuta: «FOO» " + PORTE},
    {"MissingWeightsBeforeGoodOnes",
     "unit_classifier",
     {"--weights", "/manca/u.txt", "--weights", "@/unita.txt"},
     "--weights «/manca/u.txt»: il file non esiste"},
    {"EmptyWeightsAfterGoodOnes",
     "unit_classifier",
     {"--weights", "@/unita.txt", "--weights", "@/vuoto.txt"},
     "--weights «@/vuoto.txt»: è vuoto; vi va l'uscita di unit_trainer, per esempio «unit_trainer > "
     "run.txt»"},
    // User data in a message is escaped, so it can neither split the line nor drive the terminal,
    // and cut after 60 characters.
    {"NewlineInAnArgument", "unit_trainer", {"--gate", "OR\nAND"}, "porta sconosciuta: «OR\\nAND» " + PORTE},
    {"EscapeInAnArgument",
     "unit_classifier",
     {"--seed", "\x1b[2J"},
     "seme non valido: «\\x1b[2J» (un intero da 0 a 4294967295)"},
    {"LongArgument",
     "net_trainer",
     {"--gate", std::string(70, 'x')},
     "porta sconosciuta: «" + std::string(60, 'x') + "…» " + PORTE},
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
    {"RateOfAClassifier", "net_classifier", {"--rate", "1"}, altrui("--rate", ALLENATORI)},
    {"RateOfTheOtherClassifier", "unit_classifier", {"--rate=1"}, altrui("--rate", ALLENATORI)},
    {"ShadeWithAValue",
     "unit_trainer",
     {"--shade=1"},
     "l'opzione --shade non vuole valori: si scrive --shade da sola"},
    {"PauseNotANumber",
     "net_trainer",
     {"--pause", "1s"},
     "pausa non valida: «1s» (millisecondi, un intero da 0 a 10000)"},
    {"PauseTooLong",
     "unit_trainer",
     {"--pause=10001"},
     "pausa non valida: «10001» (millisecondi, un intero da 0 a 10000)"},
    {"PauseOfAClassifier", "unit_classifier", {"--pause", "5"}, altrui("--pause", ALLENATORI)},
    {"PauseOfTheOtherClassifier", "net_classifier", {"--pause=5"}, altrui("--pause", ALLENATORI)},
    // The weights are read only once every option is known to be right: a wrong one after them
    // is said at once, with nothing read from stdin or the file (a FIFO nobody writes).
    {"BadOptionAfterWeightsFromStdin",
     "net_classifier",
     {"--weights", "-", "--colour"},
     sconosciuta("--colour", "net_classifier"),
     "@/muta"},
    {"BadOptionAfterWeightsFromAFifo",
     "unit_classifier",
     {"--weights", "@/muta", "--seed", "x"},
     "seme non valido: «x» (un intero da 0 a 4294967295)"},
    {"WeightsOfATrainer", "unit_trainer", {"--weights", "@/unita.txt"}, altrui("--weights", CLASSIFICATORI)},
    {"WeightsOfTheOtherTrainer", "net_trainer", {"--weights=-"}, altrui("--weights", CLASSIFICATORI)},
    {"StepWithoutWindow",
     "net_trainer",
     {"--step", "--no-window"},
     "--step e --no-window non vanno insieme: senza finestra non c'è ripresa da guidare"},
    {"StepOfAClassifier", "unit_classifier", {"--step"}, altrui("--step", ALLENATORI)},
    {"StepOfTheOtherClassifier", "net_classifier", {"--step"}, altrui("--step", ALLENATORI)},
    // Only a whole name is another program's: an abbreviation of it is no option anywhere.
    {"AbbreviatedStepOfAClassifier", "net_classifier", {"--ste"}, sconosciuta("--ste", "net_classifier")},
    {"ZoomBelowOne", "unit_trainer", {"--zoom", "0.5"}, "zoom non valido: «0.5»" + ZOOM},
    {"ZoomAboveFour", "net_classifier", {"--zoom=4.01"}, "zoom non valido: «4.01»" + ZOOM},
    {"ZoomNotANumber", "unit_classifier", {"--zoom", "big"}, "zoom non valido: «big»" + ZOOM},
    {"ZoomWithADecimalComma", "net_trainer", {"--zoom", "1,5"}, "zoom non valido: «1,5»" + ZOOM},
    {"ZoomNotFinite", "unit_trainer", {"--zoom", "inf"}, "zoom non valido: «inf»" + ZOOM},
    {"ZoomFitInCapitals", "unit_trainer", {"--zoom", "FIT"}, "zoom non valido: «FIT»" + ZOOM},
    {"ZoomMissing", "net_classifier", {"--zoom"}, "l'opzione --zoom vuole un valore: --zoom=Z"},
    {"UnknownView",
     "net_trainer",
     {"--view", "diagonal"},
     "vista sconosciuta: «diagonal» (le viste di net_trainer sono plane, hidden, planes, units, curve)"},
    {"ViewInAnyCase",
     "net_classifier",
     {"--view=Hidden"},
     "vista sconosciuta: «Hidden» (le viste di net_classifier sono plane, hidden, planes, units)"},
    {"HiddenOfOneUnit",
     "unit_trainer",
     {"--view", "hidden"},
     "vista sconosciuta: «hidden» (le viste di unit_trainer sono plane, curve)"},
    {"PlanesOfOneUnit",
     "unit_classifier",
     {"--view=planes"},
     "vista sconosciuta: «planes» (la vista di unit_classifier è plane)"},
    {"PlanesOfUnitTrainer",
     "unit_trainer",
     {"--view", "planes"},
     "vista sconosciuta: «planes» (le viste di unit_trainer sono plane, curve)"},
    {"CurveOfAClassifier",
     "net_classifier",
     {"--view=curve"},
     "vista sconosciuta: «curve» (le viste di net_classifier sono plane, hidden, planes, units)"},
    {"OnlyThePlane",
     "unit_classifier",
     {"--view", "hidden"},
     "vista sconosciuta: «hidden» (la vista di unit_classifier è plane)"},
    {"ViewEscaped",
     "unit_trainer",
     {"--view", "curve\n\x1b[2J"},
     "vista sconosciuta: «curve\\n\\x1b[2J» (le viste di unit_trainer sono plane, curve)"},
    {"ViewMissing", "net_trainer", {"--view"}, "l'opzione --view vuole un valore: --view=VISTA"},
    {"NoWindowWithAValue",
     "net_classifier",
     {"--no-window=yes"},
     "l'opzione --no-window non vuole valori: si scrive --no-window da sola"},
    {"GateAsAnArgument",
     "unit_classifier",
     {"--seed", "3", "or"},
     "argomento inatteso: «or» (una porta si sceglie con --gate OR)"},
    {"Argument",
     "net_trainer",
     {"adesso"},
     "argomento inatteso: «adesso» (il programma vuole solo opzioni, elencate da «net_trainer --help»)"},
    {"WeightsMissing",
     "unit_classifier",
     {"--weights", "@/manca.txt"},
     "--weights «@/manca.txt»: il file non esiste"},
    {"WeightsDirectory", "net_classifier", {"--weights=@"}, "--weights «@»: è una cartella, non un file"},
    {"WeightsBelowAFile",
     "net_classifier",
     {"--weights", "@/rete.txt/x"},
     "--weights «@/rete.txt/x»: una parte del percorso non è una cartella"},
    {"WeightsSymlinkLoop",
     "unit_classifier",
     {"--weights", "@/ciclo"},
     "--weights «@/ciclo»: il percorso gira in tondo fra collegamenti simbolici"},
    {"WeightsSocket",
     "unit_classifier",
     {"--weights", "@/presa"},
     "--weights «@/presa»: dietro il file non c'è un dispositivo che si possa leggere"},
    {"WeightsNameTooLong",
     "net_classifier",
     {"--weights", "/" + std::string(300, 'a')},
     "--weights «/" + std::string(59, 'a') + "…»: il percorso è troppo lungo"},
    {"WeightsEmpty",
     "net_classifier",
     {"--gate", "XOR", "--seed", "3", "--weights", "@/vuoto.txt"},
     "--weights «@/vuoto.txt»: è vuoto; vi va l'uscita di net_trainer, per esempio «net_trainer > run.txt»"},
    {"WeightsStdinEmpty",
     "unit_classifier",
     {"--weights", "-"},
     "--weights - (lo standard input): è vuoto; vi va l'uscita di unit_trainer, per esempio «unit_trainer > "
     "run.txt»",
     "@/vuoto.txt"},
    {"NoReport",
     "unit_classifier",
     {"--weights", "@/appunti.txt"},
     "--weights «@/appunti.txt»: non c'è il rapporto di unit_trainer (la riga «Percettrone:» e i pesi che la "
     "seguono)"},
    {"NetTrainersReport",
     "unit_classifier",
     {"--weights", "@/rete.txt"},
     "--weights «@/rete.txt»: è l'uscita di net_trainer, che va a net_classifier; qui serve quella di "
     "unit_trainer"},
    {"UnitTrainersReport",
     "net_classifier",
     {"--weights", "@/unita.txt"},
     "--weights «@/unita.txt»: è l'uscita di unit_trainer, che va a unit_classifier; qui serve quella di "
     "net_trainer"},
    {"RunThatDidNotLearn",
     "unit_classifier",
     {"--weights", "@/non_appresa.txt"},
     "--weights «@/non_appresa.txt»: è un'esecuzione di unit_trainer che non ha appreso la sua porta in "
     "10000 "
     "epoche, quindi non ha pesi; serve quella di un'esecuzione che l'abbia appresa"},
    {"TraceCutShort",
     "net_classifier",
     {"--weights", "@/tronca.txt"},
     "--weights «@/tronca.txt»: si interrompe all'epoca 537 senza rapporto: è una copia incompleta?"},
    {"ValueCutShort",
     "unit_classifier",
     {"--weights", "@/valore_tronco.txt"},
     "--weights «@/valore_tronco.txt»: riga 3: «W1: 0.042967, W2: 0.029020, bias: -0.0193» si interrompe a "
     "metà: è una copia incompleta?"},
    {"TextAfterTheReport",
     "unit_classifier",
     {"--weights", "@/seguito.txt"},
     "--weights «@/seguito.txt»: riga 4: dopo il rapporto segue «$», ma il rapporto di unit_trainer chiude "
     "la "
     "sua uscita"},
    {"ReportCutShort",
     "net_classifier",
     {"--weights", "-"},
     "--weights - (lo standard input): finisce alla riga 13, a metà del rapporto di net_trainer, prima di "
     "«pout.bias = …;»",
     "@/interrotto.txt"},
    // A picture or a film that could not be written: refused before anything starts.
    {"SaveInNoFolder",
     "unit_classifier",
     {"--save", "@/manca/quadro.png"},
     "impossibile scrivere «@/manca/quadro.png»: la cartella non esiste"},
    {"SaveOnAFolder",
     "net_classifier",
     {"--save=@"},
     "impossibile scrivere «@»: è una cartella, non un file"},
    {"SaveOnAFolderWithSlash",
     "unit_trainer",
     {"--no-window", "--save", "@/"},
     "impossibile scrivere «@/»: è una cartella, non un file"},
    {"SaveUnderAFile",
     "net_trainer",
     {"--save", "@/vuoto.txt/quadro.png"},
     "impossibile scrivere «@/vuoto.txt/quadro.png»: una parte del percorso non è una cartella"},
    {"SaveEmptyPath", "unit_trainer", {"--save="}, "impossibile scrivere «»: la cartella non esiste"},
    {"FilmInNoFolder",
     "net_trainer",
     {"--save", "@/quadro.png", "--film", "@/manca/film.gif"},
     "impossibile scrivere «@/manca/film.gif»: la cartella non esiste"},
    {"SaveOnASocket",
     "unit_trainer",
     {"--save", "@/presa"},
     "impossibile scrivere «@/presa»: è un socket, in cui non si scrive come in un file"},
    {"SaveAndFilmOnOneFile",
     "net_trainer",
     {"--save", "@/x.gif", "--film", "@/x.gif"},
     "--save e --film nominano lo stesso file, «@/x.gif»: il quadro e la ripresa vanno in due file"},
    {"SaveAndFilmOnOneFileThroughALink",
     "unit_trainer",
     {"--film", "@/rete.txt", "--save", "@/collegamento"},
     "--save e --film nominano lo stesso file, «@/rete.txt»: il quadro e la ripresa vanno in due file"},
    {"FilmOfAClassifier", "net_classifier", {"--film", "@/film.gif"}, altrui("--film", ALLENATORI)},
    {"FilmOfTheOtherClassifier", "unit_classifier", {"--film=@/film.gif"}, altrui("--film", ALLENATORI)},
    {"ValueNotANumber",
     "unit_classifier",
     {"--weights", "@/nan.txt"},
     "--weights «@/nan.txt»: riga 3: «nan»" + NUMERO},
    {"ValueInfinite",
     "net_classifier",
     {"--weights", "@/infinito.txt"},
     "--weights «@/infinito.txt»: riga 5: «-inf»" + NUMERO},
    {"NulInsideAValue",
     "unit_classifier",
     {"--weights", "@/nul.txt"},
     "--weights «@/nul.txt»: riga 2: «0\\x00055040»" + NUMERO},
    {"FormFeedBeforeAValue",
     "unit_classifier",
     {"--weights", "@/ff.txt"},
     "--weights «@/ff.txt»: riga 2: «\\x0c0.5»" + NUMERO},
    {"VerticalTabBeforeAValue",
     "unit_classifier",
     {"--weights", "@/vt.txt"},
     "--weights «@/vt.txt»: riga 2: «\\x0b0.1»" + NUMERO},
    {"CarriageReturnBeforeAValue",
     "unit_classifier",
     {"--weights", "@/cr.txt"},
     "--weights «@/cr.txt»: riga 2: «\\r0.2»" + NUMERO},
    {"HexFloat",
     "unit_classifier",
     {"--weights", "@/esadecimale.txt"},
     "--weights «@/esadecimale.txt»: riga 2: «0x1p3»" + NUMERO},
    {"SecondNumberOnTheLine",
     "unit_classifier",
     {"--weights", "@/due_numeri.txt"},
     "--weights «@/due_numeri.txt»: riga 2: «0.5 0.6»" + NUMERO},
    {"EscapeSequencesInAValue",
     "unit_classifier",
     {"--weights", "@/fughe.txt"},
     "--weights «@/fughe.txt»: riga 2: «\\x1b]0;pwned\\x07\\x1b[2J»" + NUMERO},
    {"DecimalComma",
     "net_classifier",
     {"--weights", "@/virgola.txt"},
     "--weights «@/virgola.txt»: riga 14: «-0,101339»" + NUMERO},
};

// Adds nothing to its base; it gives the suite its name and ties it to the type of its parameter.
class InputErrato : public testing::TestWithParam<caso_errato> {};

}  // namespace

// One line that says what is wrong (and what to do), status 2, nothing on stdout, and no window
// ever created on the display that the program could have used.
TEST_P(InputErrato, OneLineStatusTwoNoWindow) {
    // The folder is filled first, then the display and the window watcher are set up, and only
    // then does the program start, so that it finds everything in place and nothing it does goes
    // unobserved.
    const caso_errato& c = GetParam();
    cartella_temporanea cartella;
    for (const auto& f : file_di_prova) {
        // Standard input is a single path and is compared whole, unlike the arguments below.
        bool nominato = c.ingresso == std::string("@/") + f.nome;
        // A search inside the argument, because the name may follow an option and an equals sign
        // or be followed by more path: @/rete.txt/x needs rete.txt to exist as a plain file, or
        // the refusal would be about a missing file instead.
        for (const std::string& a : c.argomenti) nominato = nominato || a.find(f.nome) != std::string::npos;
        if (nominato) riga_comando::scrivi_file(cartella, f.nome, f.testo());
    }
    // A symbolic link to itself, and a socket, which cannot be opened as a file.
    std::filesystem::create_symlink("ciclo", cartella.percorso / "ciclo");
    // The target is relative, so it is resolved from the link's own folder. It dangles in the
    // cases that do not name rete.txt, which creating a link allows.
    // SaveAndFilmOnOneFileThroughALink names both, two different paths that lead to one file.
    std::filesystem::create_symlink("rete.txt", cartella.percorso / "collegamento");
    // Nobody listens on it: the case needs only the entry in the folder, which bind creates and
    // which open refuses on Linux.
    int presa = socket(AF_UNIX, SOCK_STREAM, 0);
    // The braces set the whole structure to zero, and the path copied in below relies on that for
    // its terminator.
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    std::string nome_presa = (cartella.percorso / "presa").string();
    // Strictly less, so that at least one zero byte is left after the path. The field is short,
    // 108 bytes on Linux, so a deep temporary folder stops the case here instead of binding a
    // shortened name.
    ASSERT_LT(nome_presa.size(), sizeof indirizzo.sun_path);
    // string::copy writes the characters alone, without a final zero.
    nome_presa.copy(indirizzo.sun_path, nome_presa.size());
    // Creates the socket's entry in the folder; were it to fail, the cases on @/presa would meet a
    // missing file and get a different message.
    ASSERT_EQ(bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
    // Made in every case, though only those with @/muta use it. It is declared before the program
    // and so destroyed after it: a reader would wait for as long as the program is watched, rather
    // than be released by an end of file.
    FifoMuta muta((cartella.percorso / "muta").string());
    ASSERT_TRUE(muta.pronta());
    // The text that takes the place of @ in the arguments, in the standard input and in the
    // expected line.
    std::string radice = cartella.percorso.string();
    // The fourth member, which other tests set to true to run without a display, is left at its
    // default here: a window must be possible for its absence to mean something.
    comando k{programma(c.programma), {}, con_cartella(c.ingresso, radice)};
    // Arguments are added one by one and not joined into a string, so the newline, the escape
    // character and the blank that some cases contain belong to a single argument.
    for (const std::string& a : c.argomenti) k.argomenti.push_back(con_cartella(a, radice));

    // Comes before the watcher and the program, which both need the display, and is destroyed
    // after them.
    Xvfb x;
    // Has to be watching before the program starts, or a window created early would be missed in
    // the count.
    riga_comando::Osservatore finestre;
    Programma p(k);
    // A program that reads the silent FIFO would wait without end; the time limit turns that into
    // a failure of the case. The output and the status are looked at only after the end.
    ASSERT_TRUE(p.processo().attendi(20)) << "still running";
    // The display was there to be used, so zero means that the refusal came before any window.
    EXPECT_EQ(finestre.finestre_create(), 0);
    // The exit status below has a meaning only for a program that ended by itself; one killed by a
    // signal is reported here with its raw status.
    ASSERT_TRUE(WIFEXITED(p.processo().stato())) << p.processo().stato();
    EXPECT_EQ(WEXITSTATUS(p.processo().stato()), 2);
    EXPECT_EQ(p.processo().uscita(), "");
    std::string nome = c.programma;
    // Equality, not a search: a second line, a missing newline or a raw control character would
    // fail. The folder's path is put into the expected text as it was into the arguments, so that
    // --weights=@ and «@» show the same path.
    EXPECT_EQ(p.processo().errori(), nome + ": " + con_cartella(c.riga, radice) + "\n");
    close(presa);
}

// A closed standard input is said to be closed, in the same one line.
TEST(InputChiuso, ClosedStandardInput) {
    // Receives the wait status, not the exit code, hence the macros below. This test goes through
    // a shell because it needs <&-, which closes standard input altogether, where an empty file or
    // /dev/null would only be at its end.
    int stato = 0;
    // In a subshell, so that only stderr reaches what esegui_comunque reads.
    // Built forwards: a prefix put in front of a temporary trips g++ 12's -Wrestrict at -O3.
    std::string comando = std::string("(")
                              .append(programma("unit_classifier"))
                              .append(" --no-window --weights - <&- 2>&1 >/dev/null)");
    // The order of the redirections matters: 2>&1 first sends stderr where stdout goes, to the
    // reader of this call, and then stdout alone is moved to /dev/null. The other way round both
    // would be lost and the result would be empty.
    std::string errori = esegui_comunque(comando, &stato);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 2);
    EXPECT_EQ(errori, "unit_classifier: --weights - (lo standard input): è chiuso\n");
}

// Makes one test for each row of errati, so a new row needs no other change unless it names a new
// file.
INSTANTIATE_TEST_SUITE_P(Opzioni, InputErrato, testing::ValuesIn(errati),
                         [](const testing::TestParamInfo<caso_errato>& i) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores, so the same holds for the first column of the table. A
                             // single case can then be run by its name, for example
                             // Opzioni/InputErrato.OneLineStatusTwoNoWindow/GateCode.
                             return std::string(i.param.nome);
                         });

namespace {

// What the help of one program must and must not say; the version test uses the same rows but only
// their program.
struct caso_aiuto {
    const char* programma;
    // Each is looked for after a newline and two blanks, so it must be written as it opens its
    // line in the help, with the name of its value: --gate=PORTA, not a mention in the middle of a
    // sentence.
    std::vector<std::string> presenti;  // the options --help lists
    // Looked for anywhere in the text, so an entry may be any word and not just an option: hidden
    // and curve keep out views that the program lacks.
    std::vector<std::string> assenti;   // and those the program does not take
    // Expected in the text as (senza opzione: AND), or OR for unit_classifier.
    std::string porta;                  // its gate without --gate
};

// Shows the program's name in GoogleTest's messages in place of the bytes of the struct.
void PrintTo(const caso_aiuto& c, std::ostream* os) { *os << c.programma; }

// Shared by the help test and the version test, so that each row of the instantiation below runs
// both.
class Aiuto : public testing::TestWithParam<caso_aiuto> {};

// Runs the program with one argument and no display; its wait status.
int esegui_senza_display(const std::string& nome, const std::string& argomento, std::string* uscita,
                         std::string* errori) {
    // The empty string leaves standard input at /dev/null and the final true takes the display
    // away.
    Programma p({programma(nome), {argomento}, "", true});
    // If the program does not end in time, both strings keep what they held, which is nothing for
    // the callers here; their checks on the beginning of the output then fail as well.
    if (!p.processo().attendi(20)) return -1;
    *uscita = p.processo().uscita();
    *errori = p.processo().errori();
    return p.processo().stato();
}

}  // namespace

// --help: the usage and the program's own options on stdout, status 0, no display needed.
TEST_P(Aiuto, HelpListsTheProgramsOptions) {
    // The four checks on the text are expectations and not assertions, so one run reports all the
    // options that are missing or out of place.
    const caso_aiuto& c = GetParam();
    std::string uscita, errori;
    int stato = esegui_senza_display(c.programma, "--help", &uscita, &errori);
    EXPECT_TRUE(uscito_con_zero(stato));
    EXPECT_EQ(errori, "");
    // rfind with position 0 can match only at the very beginning, so comparing its result with 0
    // is a test for a prefix; more text may follow.
    EXPECT_EQ(uscita.rfind("Uso: " + std::string(c.programma) + " [OPZIONE]...\n", 0), 0u) << uscita;
    // The newline and the two blanks tie the match to the start of an option's own line.
    for (const std::string& o : c.presenti) EXPECT_NE(uscita.find("\n  " + o), std::string::npos) << o;
    // No such prefix here: the word must not occur at all, not even inside an explanation.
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
    // Only the first line is fixed, with its newline, so 1.0.01 would not pass; lines after it are
    // left free. The version is written out here and has to change together with the programs'
    // own.
    EXPECT_EQ(uscita.rfind(std::string(c.programma) + " (percettroni) 1.0.0\n", 0), 0u) << uscita;
}

// The rows follow what each program accepts: the trainers have --pause, --step, --rate and --film
// but not --weights, the classifiers the reverse. Only unit_classifier starts from OR. The
// program's name serves as the name of the test, so a program can have just one row.
INSTANTIATE_TEST_SUITE_P(
    Opzioni, Aiuto,
    testing::Values(
        caso_aiuto{"unit_trainer",
                   {"--gate=PORTA", "--view=VISTA", "--seed=N", "--pause=MS", "--step", "--rate=R", "--shade",
                    "--no-window", "--save=FILE", "--film=FILE", "--zoom=Z", "--help", "--version"},
                   {"--weights", "hidden", "pesi fissi"},
                   "AND"},
        caso_aiuto{"net_trainer",
                   {"--gate=PORTA", "--view=VISTA", "--seed=N", "--pause=MS", "--step", "--rate=R", "--shade",
                    "--no-window", "--save=FILE", "--film=FILE", "--zoom=Z", "--help", "--version"},
                   {"--weights", "l'ora corrente"},
                   "AND"},
        caso_aiuto{"unit_classifier",
                   {"--gate=PORTA", "--view=VISTA", "--seed=N", "--weights=FILE", "--shade", "--no-window",
                    "--save=FILE", "--zoom=Z", "--help", "--version"},
                   {"--pause", "--rate", "--step", "--film", "hidden", "curve"},
                   "OR"},
        caso_aiuto{"net_classifier",
                   {"--gate=PORTA", "--view=VISTA", "--seed=N", "--weights=FILE", "--shade", "--no-window",
                    "--save=FILE", "--zoom=Z", "--help", "--version"},
                   {"--pause", "--rate", "--step", "--film", "curve"},
                   "AND"}),
    [](const testing::TestParamInfo<caso_aiuto>& i) { return std::string(i.param.programma); });

namespace {

// --help or --version after --weights, the weights a FIFO nobody writes.
struct caso_prima_dei_pesi {
    const char* programma;
    // The last one must be the option that asks for the answer, as PrintTo shows it in messages;
    // the list cannot be empty.
    std::vector<std::string> argomenti;  // "@/muta" names the FIFO
    // Also decides the name of the test: empty means that the FIFO is reached by its path,
    // otherwise through standard input.
    std::string ingresso;                // the same for standard input ("" keeps /dev/null)
    // Compared as a prefix, including the newline that ends the first line.
    std::string inizio;                  // how stdout begins
};

void PrintTo(const caso_prima_dei_pesi& c, std::ostream* os) {
    *os << c.programma << " " << c.argomenti.back();
}

// Kept apart from Aiuto because its cases need a FIFO and more than one argument.
class AiutoPrimaDeiPesi : public testing::TestWithParam<caso_prima_dei_pesi> {};

}  // namespace

// The answer comes at once: the weights are never read for it.
TEST_P(AiutoPrimaDeiPesi, AnswersWithoutReadingTheWeights) {
    const caso_prima_dei_pesi& c = GetParam();
    cartella_temporanea cartella;
    // Stays open until the program has ended, since it is destroyed after it; a program that
    // turned to the weights first would find neither data nor an end of file.
    FifoMuta muta((cartella.percorso / "muta").string());
    ASSERT_TRUE(muta.pronta());
    std::string radice = cartella.percorso.string();
    // Without a display, so the answer can depend neither on the weights nor on a window.
    comando k{programma(c.programma), {}, con_cartella(c.ingresso, radice), true};
    // Replaces @ in both spellings, as a separate argument and after --weights=.
    for (const std::string& a : c.argomenti) k.argomenti.push_back(con_cartella(a, radice));
    Programma p(k);
    // This is the real check: reading the FIFO does not return, so an end in time shows that the
    // answer did not wait for it.
    ASSERT_TRUE(p.processo().attendi(20)) << "still running: the weights were read first";
    EXPECT_TRUE(uscito_con_zero(p.processo().stato()));
    EXPECT_EQ(p.processo().errori(), "");
    EXPECT_EQ(p.processo().uscita().rfind(c.inizio, 0), 0u) << p.processo().uscita();
}

// One case for each way to the weights, standard input and a path, which also covers both
// classifiers and both options that only print.
INSTANTIATE_TEST_SUITE_P(Opzioni, AiutoPrimaDeiPesi,
                         testing::Values(caso_prima_dei_pesi{"net_classifier",
                                                             {"--weights", "-", "--help"},
                                                             "@/muta",
                                                             "Uso: net_classifier [OPZIONE]...\n"},
                                         caso_prima_dei_pesi{"unit_classifier",
                                                             {"--weights=@/muta", "--version"},
                                                             "",
                                                             "unit_classifier (percettroni) 1.0.0\n"}),
                         [](const testing::TestParamInfo<caso_prima_dei_pesi>& i) {
                             // Gives net_classifier_Stdin and unit_classifier_Fifo.
                             return std::string(i.param.programma) +
                                    (i.param.ingresso.empty() ? "_Fifo" : "_Stdin");
                         });

namespace {

// A run to be made twice, once with --no-window added and once in a window.
struct caso_finestra {
    const char* programma;
    // Without --no-window, which the test adds to its own copy. The list of unit_trainer is
    // replaced by the test, so what is written there has no effect.
    std::vector<std::string> argomenti;
};

void PrintTo(const caso_finestra& c, std::ostream* os) { *os << c.programma; }

// Empty, as the test builds its own folderless runs and needs a display for the second one only.
class SenzaFinestra : public testing::TestWithParam<caso_finestra> {};

// The first seed whose unit is right from its first epoch: a replay of one frame.
std::string seme_breve() {
    // Asks the simulator and not the program, trying seeds from 1 upwards with no upper bound, so
    // it ends only because some seed gives a run of one epoch. Gate 0 has to be the one that
    // unit_trainer learns without --gate, since the test passes it the seed alone.
    for (unsigned seme = 1;; seme++)
        if (simulatore::simula_unit_trainer(0, seme).epoche == 1) return std::to_string(seme);
}

}  // namespace

// With --no-window and no DISPLAY at all: the program ends by itself with status 0 and nothing
// on stderr, and its stdout is, byte for byte, that of the same run in a window ended by a key.
TEST_P(SenzaFinestra, SameStdoutAsTheWindowedRun) {
    // The parameter is constant and shared, so the arguments are copied before they are changed.
    const caso_finestra& c = GetParam();
    std::vector<std::string> argomenti = c.argomenti;
    // A run of one epoch keeps the replay in the window short; the other programs keep the
    // arguments of their row.
    if (std::string(c.programma) == "unit_trainer") argomenti = {"--seed", seme_breve()};

    // A second copy, so that --no-window does not reach the windowed run.
    std::vector<std::string> senza = argomenti;
    senza.push_back("--no-window");
    // This run comes first because the length of its output tells the other one how many bytes to
    // wait for.
    Programma solo_testo({programma(c.programma), senza, "", true});
    ASSERT_TRUE(solo_testo.processo().attendi(120)) << "--no-window must end by itself";
    EXPECT_TRUE(uscito_con_zero(solo_testo.processo().stato())) << solo_testo.processo().errori();
    EXPECT_EQ(solo_testo.processo().errori(), "");
    std::string testo = solo_testo.processo().uscita();
    // With an empty text the wait below would be for zero bytes and two silent programs would
    // compare equal.
    ASSERT_FALSE(testo.empty());

    // Started only now: the first run had no need of it.
    Xvfb x;
    // Given no request to do without the display, so the program opens its window on the one
    // above.
    Programma con_finestra(programma(c.programma), argomenti);
    Processo& p = con_finestra.processo();
    // Everything is written by the flush before the key wait; a key then ends the run.
    ASSERT_TRUE(attendi_byte(p, testo.size(), 120)) << p.errori();
    // With all its text written the program must still be running; one that closed its window by
    // itself would fail here and not be taken for one ended by the key.
    ASSERT_TRUE(p.vivo()) << "the windowed run waits for a key";
    // Sent only after the whole text has arrived, so it answers the final wait and not some
    // earlier moment of the run.
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
    // Compared after the end, so that text printed after the key counts too; the wait above looked
    // only at the number of bytes.
    EXPECT_TRUE(stesso_testo(p.uscita(), testo));
}

// The classifiers get a fixed seed, so that both runs draw the same points and can be compared,
// once as two arguments and once with an equals sign.
INSTANTIATE_TEST_SUITE_P(Opzioni, SenzaFinestra,
                         testing::Values(caso_finestra{"unit_trainer", {}}, caso_finestra{"net_trainer", {}},
                                         caso_finestra{"unit_classifier", {"--seed", "7"}},
                                         caso_finestra{"net_classifier", {"--seed=7"}}),
                         [](const testing::TestParamInfo<caso_finestra>& i) {
                             // Enough for a unique name as long as each program appears once.
                             return std::string(i.param.programma);
                         });
