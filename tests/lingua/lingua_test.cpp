// The messages the programs choose, in the user's language: English under an English locale,
// Italian under an Italian one, and the programs' own Italian under C or a locale the system does
// not have; the trace on stdout the same byte for byte in every one of them.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "simulatore.h"
#include "supporto.h"

// Last: Xlib's macros (None, Bool, ...) would clash with GoogleTest's names.
#include <X11/Xlib.h>

using namespace supporto;
namespace fs = std::filesystem;

namespace {

// Which catalogue a locale reads: the English one, the Italian one, or none.
enum class catalogo { inglese, italiano, nessuno };

// A locale a run is started in.
struct lingua {
    const char* nome;  // of the test
    const char* lang;
    catalogo legge;
    bool latin1 = false;  // its character set is ISO-8859-1, that of the messages too
};

const lingua lingue[] = {
    {"English", "en_US.UTF-8", catalogo::inglese},
    {"Italian", "it_IT.UTF-8", catalogo::italiano},
    {"C", "C", catalogo::nessuno},
    {"Unknown", "xx_XX", catalogo::nessuno},
    {"EnglishLatin1", "en_US.ISO-8859-1", catalogo::inglese, true},
    {"ItalianLatin1", "it_IT.ISO-8859-1", catalogo::italiano, true},
};

// A UTF-8 text in ISO-8859-1, each character it lacks as iconv writes it nearest (‘ as ').
std::string in_latin1(const std::string& utf8) {
    iconv_t verso = iconv_open("ISO-8859-1//TRANSLIT", "UTF-8");
    std::string fuori(utf8.size() * 4, '\0');
    char* dentro = const_cast<char*>(utf8.data());
    size_t restano = utf8.size();
    char* scritto = fuori.data();
    size_t spazio = fuori.size();
    iconv(verso, &dentro, &restano, &scritto, &spazio);
    iconv_close(verso);
    fuori.resize(fuori.size() - spazio);
    return fuori;
}

// How a case's program meets its display.
enum class scena {
    senza_display,  // DISPLAY unset
    display_perso,  // the X server stopped at the final key wait
    titolo          // the window's title read at the first frame of --step
};

// One message and the run that shows it.
struct caso {
    const char* nome;  // of the test
    const char* programma;
    bool variante;  // a test-only build (test-bin) rather than a shipped program
    std::vector<std::string> argomenti;
    scena come;
    std::string italiano;                // the message as the programs write it: stderr, or the title
    std::string inglese;                 // and in English
    bool su_stdout = false;              // --help: the message is the whole stdout
    std::string (*traccia)() = nullptr;  // the stdout of the run (none when absent)
    destino stdout_a = destino::file;
    std::string senza_catalogo = "";      // the message with no catalogue, where not `italiano`
    std::string (*ingresso)() = nullptr;  // its standard input (none when absent)
};

// The first seed whose unit is not right within its first epoch.
unsigned seme_lento() {
    for (unsigned seme = 1;; seme++)
        if (!simulatore::simula_unit_trainer(0, seme, 1).convergente) return seme;
}

const std::string AIUTO_IT =
    "Uso: unit_trainer [OPZIONE]...\n"
    "Un percettrone impara una porta logica; poi la finestra ripercorre la sua retta epoca per epoca.\n"
    "\n"
    "  --gate=PORTA     la porta: AND, OR, XOR, NAND, NOR, XNOR,\n"
    "                   in maiuscole o minuscole (senza opzione: AND)\n"
    "  --view=VISTA     la vista della finestra: plane, il piano degli ingressi;\n"
    "                   curve, la curva dell'errore epoca per epoca (con --step\n"
    "                   il tasto V passa alla vista seguente; senza opzione: plane)\n"
    "  --seed=N         il seme dei numeri casuali, da 0 a 4294967295\n"
    "                   (senza opzione: l'ora corrente)\n"
    "  --pause=MS       la pausa di ogni fotogramma della ripresa, da 0 a 10000\n"
    "                   millisecondi (senza opzione: 100)\n"
    "  --step           la ripresa si guida coi tasti: Destra o Spazio avanti,\n"
    "                   Sinistra indietro, PagGiù e PagSu un decimo della ripresa,\n"
    "                   Inizio e Fine la prima e l'ultima epoca, P avvia e ferma,\n"
    "                   Invio o Esc lascia la ripresa sull'ultima epoca; parte\n"
    "                   dai pesi iniziali (epoca 0) e ripercorre anche una porta\n"
    "                   non appresa\n"
    "  --rate=R         il tasso di apprendimento di ogni percettrone, da 0.001\n"
    "                   a 100 (senza opzione: 0.2)\n"
    "  --shade          colora il piano secondo l'uscita calcolata in ogni punto:\n"
    "                   verde dove la previsione è 1, rosso dove è 0, più chiaro\n"
    "                   vicino a 0.5\n"
    "  --explain        ogni quadro si spiega: un anello attorno ai campioni\n"
    "                   sbagliati, quanti sono giusti, i pesi, le tacche degli\n"
    "                   assi e, con --shade, la legenda delle tinte\n"
    "  --no-window      solo la traccia, senza finestra e senza tasto finale\n"
    "  --save=FILE      scrive in FILE, come PNG, il quadro finale della finestra\n"
    "  --film=FILE      scrive in FILE, come GIF animata, l'intera ripresa al suo passo\n"
    "  --zoom=Z         ingrandisce Z volte la finestra e i file, da 1 a 4 (anche\n"
    "                   1.5); fit: quanto lo schermo consente (senza opzione: 1)\n"
    "  --help           mostra questo aiuto ed esce\n"
    "  --version        mostra la versione ed esce\n"
    "\n"
    "Stato di uscita: 0 alla fine; 1 se la finestra non si apre o va persa, o se\n"
    "parte dell'uscita o un file chiesto non si è potuto scrivere; 2 per opzioni\n"
    "sbagliate; 128 + n se il segnale n termina il programma.\n";

const std::string AIUTO_EN =
    "Usage: unit_trainer [OPTION]...\n"
    "A perceptron learns a logic gate; then the window replays its line epoch by epoch.\n"
    "\n"
    "  --gate=GATE      the gate: AND, OR, XOR, NAND, NOR, XNOR,\n"
    "                   in upper or lower case (default: AND)\n"
    "  --view=VIEW      what the window shows: plane, the plane of the inputs;\n"
    "                   curve, the error curve epoch by epoch (with --step the\n"
    "                   V key moves to the next view; default: plane)\n"
    "  --seed=N         the seed of the random numbers, from 0 to 4294967295\n"
    "                   (default: the current time)\n"
    "  --pause=MS       the pause of each frame of the replay, from 0 to 10000\n"
    "                   milliseconds (default: 100)\n"
    "  --step           the keys drive the replay: Right or Space forward,\n"
    "                   Left back, Page Down and Page Up a tenth of the replay,\n"
    "                   Home and End the first and the last epoch, P plays and\n"
    "                   pauses, Enter or Esc leaves the replay on the last epoch;\n"
    "                   it starts from the starting weights (epoch 0) and also\n"
    "                   replays a gate that was not learnt\n"
    "  --rate=R         the learning rate of every unit, from 0.001 to 100\n"
    "                   (default: 0.2)\n"
    "  --shade          tint the plane by the output computed at each point:\n"
    "                   green where the prediction is 1, red where it is 0,\n"
    "                   paler near 0.5\n"
    "  --explain        every frame explains itself: a ring round each sample\n"
    "                   predicted wrong, how many are right, the weights, the\n"
    "                   axes' ticks and, with --shade, the legend of the tints\n"
    "  --no-window      the trace alone, with no window and no final key\n"
    "  --save=FILE      write the window's final picture to FILE, as a PNG\n"
    "  --film=FILE      write the whole replay at its pace to FILE, as an animated GIF\n"
    "  --zoom=Z         enlarge the window and the files Z times, from 1 to 4\n"
    "                   (1.5 too); fit: as far as the screen allows (default: 1)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 at the end; 1 if the window does not open or is lost, or if\n"
    "part of the output or a file asked for could not be written; 2 for wrong\n"
    "options; 128 + n if signal n ends the program.\n";

std::string traccia_xor() { return simulatore::simula_unit_trainer(2, 1).testo; }
std::string traccia_lenta() { return simulatore::simula_unit_trainer(0, seme_lento(), 1).testo; }
std::string traccia_rete() { return simulatore::simula_net_trainer(0).testo; }
// net_trainer's XOR output cut inside its epoch 538; unit_trainer's report with a line after it.
std::string rete_tronca() {
    std::string t = simulatore::simula_net_trainer(2).testo;
    return t.substr(0, t.find("\nEpoca 538\n") + 200);
}
std::string rapporto_seguito() { return "Percettrone:\n\t W1: 0.5, W2: 0.1, bias: 0.2\nfine\n"; }

const caso casi[] = {
    {"Help", "unit_trainer", false, {"--help"}, scena::senza_display, AIUTO_IT, AIUTO_EN, true},
    {"UnknownOption",
     "unit_trainer",
     false,
     {"--colour"},
     scena::senza_display,
     "unit_trainer: opzione non riconosciuta: «--colour» (le opzioni sono elencate da «unit_trainer "
     "--help»)\n",
     "unit_trainer: unrecognised option: ‘--colour’ (the options are listed by ‘unit_trainer --help’)\n"},
    {"OptionOfOtherPrograms",
     "unit_classifier",
     false,
     {"--film", "f.gif"},
     scena::senza_display,
     "unit_classifier: «--film» è un'opzione di unit_trainer e net_trainer\n",
     "unit_classifier: --film is an option of unit_trainer and net_trainer\n"},
    {"OptionOfTheClassifiers",
     "net_trainer",
     false,
     {"--weights=run.txt"},
     scena::senza_display,
     "net_trainer: «--weights» è un'opzione di unit_classifier e net_classifier\n",
     "net_trainer: --weights is an option of unit_classifier and net_classifier\n"},
    {"BadZoom",
     "net_classifier",
     false,
     {"--zoom", "5"},
     scena::senza_display,
     "net_classifier: zoom non valido: «5» (un numero da 1 a 4, o fit)\n",
     "net_classifier: invalid zoom: ‘5’ (a number from 1 to 4, or fit)\n"},
    {"BadSeed",
     "unit_classifier",
     false,
     {"--seed=12a"},
     scena::senza_display,
     "unit_classifier: seme non valido: «12a» (un intero da 0 a 4294967295)\n",
     "unit_classifier: invalid seed: ‘12a’ (a whole number from 0 to 4294967295)\n"},
    {"UnexpectedArgument",
     "net_trainer",
     false,
     {"--gate", "OR", "XOR"},
     scena::senza_display,
     "net_trainer: argomento inatteso: «XOR» (una porta si sceglie con --gate XOR)\n",
     "net_trainer: unexpected argument: ‘XOR’ (a gate is chosen with --gate XOR)\n"},
    {"ExhaustedRun",
     "unit_trainer",
     false,
     {"--gate", "XOR", "--seed", "1", "--no-window"},
     scena::senza_display,
     "La porta XOR non è stata appresa in 10000 epoche; nessuna ripresa: la mostrano --step e --film\n",
     "The gate XOR was not learnt in 10000 epochs; no replay: --step and --film show one\n",
     false,
     traccia_xor},
    // The singular of the same message.
    {"ExhaustedRunOfOneEpoch",
     "unit_trainer_max_1",
     true,
     {"--seed", std::to_string(seme_lento()), "--no-window"},
     scena::senza_display,
     "La porta AND non è stata appresa in 1 epoca; nessuna ripresa: la mostrano --step e --film\n",
     "The gate AND was not learnt in 1 epoch; no replay: --step and --film show one\n",
     false,
     traccia_lenta},
    {"EmptyWeights",
     "net_classifier",
     false,
     {"--weights", "/dev/null"},
     scena::senza_display,
     "net_classifier: --weights «/dev/null»: è vuoto; vi va l'uscita di net_trainer, per esempio "
     "«net_trainer > "
     "run.txt»\n",
     "net_classifier: --weights ‘/dev/null’: is empty; it should hold the output of net_trainer, for example "
     "‘net_trainer > run.txt’\n"},
    {"FileNotWritable",
     "unit_trainer",
     false,
     {"--save", "/manca/x.png"},
     scena::senza_display,
     "unit_trainer: impossibile scrivere «/manca/x.png»: la cartella non esiste\n",
     "unit_trainer: cannot write ‘/manca/x.png’: the folder does not exist\n"},
    {"CutCopy",
     "net_classifier",
     false,
     {"--weights", "-"},
     scena::senza_display,
     "net_classifier: --weights - (lo standard input): si interrompe all'epoca 537 senza rapporto: è una "
     "copia incompleta?\n",
     "net_classifier: --weights - (standard input): stops at epoch 537 without a report: is it an incomplete "
     "copy?\n",
     false,
     nullptr,
     destino::file,
     "",
     rete_tronca},
    {"TextAfterTheReport",
     "unit_classifier",
     false,
     {"--weights", "-"},
     scena::senza_display,
     "unit_classifier: --weights - (lo standard input): riga 3: dopo il rapporto segue «fine», ma il "
     "rapporto di unit_trainer chiude la sua uscita\n",
     "unit_classifier: --weights - (standard input): line 3: ‘fine’ follows the report, but the report of "
     "unit_trainer ends its output\n",
     false,
     nullptr,
     destino::file,
     "",
     rapporto_seguito},
    {"NoDisplay",
     "net_classifier",
     false,
     {},
     scena::senza_display,
     "net_classifier: nessun display X (DISPLAY non è impostata); con --no-window il programma gira senza "
     "finestra\n",
     "net_classifier: no X display (DISPLAY is not set); with --no-window the program runs without a "
     "window\n"},
    {"LostDisplay",
     "net_trainer",
     false,
     {},
     scena::display_perso,
     "Connessione al display X persa\n",
     "Connection to the X display lost\n",
     false,
     traccia_rete},
    // Lost output: the words around the reason as GNU programs write them, and the reason in the
    // C library's own words for the language.
    {"LostOutput",
     "unit_classifier",
     false,
     {"--no-window", "--seed", "1"},
     scena::senza_display,
     "unit_classifier: errore di scrittura: Spazio esaurito sul device\n",
     "unit_classifier: write error: No space left on device\n",
     false,
     nullptr,
     destino::piena,
     "unit_classifier: write error: No space left on device\n"},
    {"StepTitle",
     "net_trainer",
     false,
     {"--step"},
     scena::titolo,
     "net_trainer - epoca 0/1 - in pausa",
     "net_trainer - epoch 0/1 - paused",
     false,
     traccia_rete},
};

// The title of the top-level window named after `programma`, once it has a state after the
// name, within `secondi` (empty when none shows).
std::string titolo_di(const std::string& programma, double secondi) {
    double limite = adesso() + secondi;
    std::string trovato;
    while (trovato.empty() && adesso() < limite) {
        Display* d = XOpenDisplay(nullptr);
        Window radice, padre, *figli = nullptr;
        unsigned n = 0;
        if (d != nullptr && XQueryTree(d, DefaultRootWindow(d), &radice, &padre, &figli, &n) != 0) {
            for (unsigned i = 0; i < n && trovato.empty(); i++) {
                char* nome = nullptr;
                if (XFetchName(d, figli[i], &nome) != 0 && nome != nullptr) {
                    std::string t = nome;
                    if (t.rfind(programma + " - ", 0) == 0) trovato = t;
                    XFree(nome);
                }
            }
            if (figli != nullptr) XFree(figli);
        }
        if (d != nullptr) XCloseDisplay(d);
        if (trovato.empty()) dormi(0.02);
    }
    return trovato;
}

void PrintTo(const caso& c, std::ostream* os) { *os << c.nome; }
void PrintTo(const lingua& l, std::ostream* os) { *os << l.lang; }

class Messaggi : public testing::TestWithParam<std::tuple<caso, lingua>> {};

}  // namespace

TEST_P(Messaggi, InTheUsersLanguageWithTheSameTrace) {
    const auto& [c, l] = GetParam();
    const std::string& in_utf8 = l.legge == catalogo::inglese ? c.inglese
                                 : l.legge == catalogo::nessuno && !c.senza_catalogo.empty()
                                     ? c.senza_catalogo
                                     : c.italiano;
    const std::string atteso = l.latin1 ? in_latin1(in_utf8) : in_utf8;
    std::optional<Xvfb> server;
    if (c.come != scena::senza_display) server.emplace();
    cartella_temporanea cartella;
    std::string ingresso;
    if (c.ingresso != nullptr) {
        ingresso = (cartella.percorso / "ingresso.txt").string();
        std::ofstream(ingresso) << c.ingresso();
    }
    Processo p(avvio{.eseguibile = c.variante ? variante(c.programma) : programma(c.programma),
                     .argomenti = c.argomenti,
                     .ingresso = ingresso,
                     .senza_display = c.come == scena::senza_display,
                     .ambiente = in_lingua(l.lang),
                     .stdout_a = c.stdout_a,
                     .segna_attesa = c.come == scena::display_perso});
    if (c.come == scena::display_perso) {
        ASSERT_TRUE(p.attendi_attesa(60)) << p.errori();
        server.reset();
    }
    if (c.come == scena::titolo) {
        EXPECT_EQ(titolo_di(c.programma, 20), atteso) << p.errori();
        p.uccidi();
    }
    ASSERT_TRUE(p.attendi(60)) << "still running";
    std::string errori = c.su_stdout || c.come == scena::titolo ? "" : atteso;
    EXPECT_EQ(p.errori(), errori);
    std::string uscita = c.su_stdout ? atteso : c.traccia != nullptr ? c.traccia() : "";
    EXPECT_EQ(p.uscita(), uscita);
}

INSTANTIATE_TEST_SUITE_P(Lingue, Messaggi,
                         testing::Combine(testing::ValuesIn(casi), testing::ValuesIn(lingue)),
                         [](const testing::TestParamInfo<std::tuple<caso, lingua>>& i) {
                             return std::string(std::get<0>(i.param).nome) + "_" + std::get<1>(i.param).nome;
                         });

// An install, moved after it was made to a folder of another name, finds its catalogues beside
// its programs: the messages of an English locale are English, of an Italian one Italian.
TEST(Installazione, FindsItsCataloguesWhereverItLies) {
    cartella_temporanea tmp;
    fs::path fatta = tmp.percorso / "prefisso";
    int stato = 0;
    std::string rapporto = esegui_comunque(std::string(PERCETTRONI_CMAKE) + " --install " +
                                               tra_apici(PERCETTRONI_BUILD) + " --prefix " + tra_apici(fatta),
                                           &stato);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << rapporto;
    for (const char* l : {"en", "it"})
        EXPECT_TRUE(fs::is_regular_file(fatta / "share/locale" / l / "LC_MESSAGES/percettroni.mo")) << l;
    fs::path spostata = tmp.percorso / "altrove" / "percettroni";
    fs::create_directories(spostata.parent_path());
    fs::rename(fatta, spostata);

    for (const auto& [lang, atteso] :
         {std::pair<std::string, std::string>{"en_US.UTF-8",
                                              "net_trainer: unrecognised option: ‘--colour’ (the options are "
                                              "listed by ‘net_trainer --help’)\n"},
          {"it_IT.UTF-8",
           "net_trainer: opzione non riconosciuta: «--colour» (le opzioni sono elencate da «net_trainer "
           "--help»)\n"}}) {
        Processo p(avvio{.eseguibile = (spostata / "bin/net_trainer").string(),
                         .argomenti = {"--colour"},
                         .senza_display = true,
                         .ambiente = in_lingua(lang)});
        ASSERT_TRUE(p.attendi(20));
        EXPECT_EQ(p.errori(), atteso) << lang;
    }
}

namespace {

// A catalogue whose every translation is the same hostile text: twenty places, places past the
// last piece and before the first, printf's conversions that write and read (%n, %d), a lone %.
const std::string OSTILE =
    "[%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s] %n %d %99$s %2$s %%";

// The template of the sources' messages made into that catalogue, as a .po file: each msgstr the
// hostile text (with the newline that ends its msgid, which msgfmt asks of a translation).
std::string catalogo_ostile(const std::string& modello) {
    std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    std::vector<std::string> r = righe(modello);
    size_t i = 0;
    while (i < r.size() && !r[i].empty()) i++;  // the template's own header
    bool a_capo = false;
    for (; i < r.size(); i++) {
        if (r[i].starts_with("msgstr")) {
            po += r[i].substr(0, r[i].find(' ')) + " \"" + OSTILE + (a_capo ? "\\n" : "") + "\"\n";
            while (i + 1 < r.size() && r[i + 1].starts_with("\"")) i++;
            continue;
        }
        if (r[i].starts_with("msgid ") || (r[i].starts_with("\"") && !r[i].starts_with("\"\""))) {
            a_capo = r[i].ends_with("\\n\"");
        }
        po += r[i] + "\n";
    }
    return po;
}

// One run under the hostile catalogue: its status, and stderr where it is known exactly.
struct corsa_ostile {
    const char* programma;
    std::vector<std::string> argomenti;
    int stato;
    std::string errori = "-";  // "-": any line, as long as nothing crashed
    destino stdout_a = destino::file;
};

}  // namespace

// A catalogue reached through LANGUAGE, which may hold a relative path, gives each message with
// the places its translation has, filled by position from the pieces there are, and crashes
// nothing: no translation is ever a printf format.
TEST(CatalogoOstile, EveryMessageWithThePlacesItHas) {
    cartella_temporanea tmp;
    std::string d = tmp.percorso.string();
    fs::create_directories(tmp.percorso / "ostile/LC_MESSAGES");
    std::ofstream(d + "/ostile.po") << catalogo_ostile(
        leggi_file(PERCETTRONI_SORGENTI "/po/percettroni.pot"));
    int stato = 0;
    std::string detto = esegui_comunque("msgfmt -o " + tra_apici(d + "/ostile/LC_MESSAGES/percettroni.mo") +
                                            " " + tra_apici(d + "/ostile.po"),
                                        &stato);
    ASSERT_EQ(stato, 0) << detto;
    std::string su;
    for (int k = 0; k < 40; k++) su += "../";
    std::vector<std::string> ambiente = in_lingua("en_US.UTF-8");
    ambiente.push_back("LANGUAGE=" + su + d.substr(1) + "/ostile");
    const std::string porte = "AND, OR, XOR, NAND, NOR, XNOR";
    const corsa_ostile corse[] = {
        {"unit_trainer",
         {"--gate", "foo"},
         2,
         "unit_trainer: [foo|" + porte + "||||||||||||||||||] %n %d  " + porte + " %\n"},
        {"unit_trainer",
         {"--gate", "XOR", "--seed", "1", "--no-window"},
         0,
         "[XOR|10000||||||||||||||||||] %n %d  10000 %\n"},
        {"unit_trainer", {"--help"}, 0},
        {"net_trainer", {"-ñ"}, 2},
        {"unit_classifier", {"--seed", "x"}, 2},
        {"net_classifier", {"--weights", "/dev/null"}, 2},
        {"net_classifier", {"--weights", "/manca.txt"}, 2},
        {"unit_trainer", {"--save", "/manca/x.png"}, 2},
        {"unit_trainer", {"--save", "/dev/full", "--seed", "1", "--no-window"}, 1},
        {"unit_classifier", {"--seed", "1", "--no-window"}, 1, "-", destino::piena},
        {"net_classifier", {}, 1},
    };
    for (const corsa_ostile& c : corse) {
        SCOPED_TRACE(std::string(c.programma) + " " + (c.argomenti.empty() ? "" : c.argomenti[0]));
        Processo p(avvio{.eseguibile = programma(c.programma),
                         .argomenti = c.argomenti,
                         .senza_display = true,
                         .ambiente = ambiente,
                         .stdout_a = c.stdout_a});
        ASSERT_TRUE(p.attendi(120)) << "still running";
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status " + std::to_string(c.stato)) << p.errori();
        if (c.errori != "-") {
            EXPECT_EQ(p.errori(), c.errori);
        }
        EXPECT_EQ(p.errori().find("Sanitizer"), std::string::npos) << p.errori();
        EXPECT_EQ(p.errori().find("runtime error"), std::string::npos) << p.errori();
    }
}
