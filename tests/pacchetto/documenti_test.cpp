// The documentation says what the programs do, to the letter: every command of the README and
// of the lesson, in its ```sh blocks, is run and gives what its comment says ("# 21 epochs",
// "# not learnt", "# V: plane, curve"); every link of the pages resolves in the source tree; the
// README's options and keys are those of --help and of the manual pages; and the README's two
// ways to get the programs work as written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comandi.h"
#include "supporto.h"

using namespace supporto;
using namespace comandi;

namespace {

const fs::path SORGENTI = PERCETTRONI_SORGENTI;
const std::vector<std::string> PROGRAMMI = {"unit_trainer", "net_trainer", "unit_classifier",
                                            "net_classifier"};

bool e_programma(const std::string& parola) {
    return std::find(PROGRAMMI.begin(), PROGRAMMI.end(), parola) != PROGRAMMI.end();
}

std::vector<std::string> parole(const std::string& testo) {
    std::vector<std::string> p;
    std::istringstream s(testo);
    for (std::string w; s >> w;) p.push_back(w);
    return p;
}

std::string spazi_tolti(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The texts in backticks, "`--help`, `--version`" giving --help and --version.
std::vector<std::string> codici(const std::string& testo) {
    std::vector<std::string> trovati;
    for (size_t da = testo.find('`'); da != std::string::npos; da = testo.find('`', da + 1)) {
        size_t fine = testo.find('`', da + 1);
        if (fine == std::string::npos) break;
        trovati.push_back(testo.substr(da + 1, fine - da - 1));
        da = fine;
    }
    return trovati;
}

// A line of a page's ```sh block: the command, and the comment after it (what it gives).
struct comando {
    std::string testo;
    std::string commento;
    int riga;
};

std::vector<comando> comandi_della_pagina(const std::string& pagina) {
    std::vector<comando> trovati;
    bool dentro = false;
    int n = 0;
    for (const std::string& riga : righe(leggi_file((SORGENTI / pagina).string()))) {
        n++;
        if (riga.rfind("```", 0) == 0) {
            dentro = !dentro && riga == "```sh";
            continue;
        }
        if (!dentro || spazi_tolti(riga).empty()) continue;
        size_t cancelletto = riga.find(" #");
        comando c{spazi_tolti(riga.substr(0, cancelletto)), "", n};
        if (cancelletto != std::string::npos) c.commento = spazi_tolti(riga.substr(cancelletto + 2));
        trovati.push_back(c);
    }
    return trovati;
}

// The commands of the README's "Get it": the build packages, the package and the source tree.
bool di_installazione(const comando& c) {
    for (const char* inizio : {"sudo ", "cmake ", "(cd ", "./run.sh"})
        if (c.testo.rfind(inizio, 0) == 0) return true;
    return false;
}

// What a page's language prints where the texts differ.
struct lingua {
    std::string lang;
    std::string non_appresa;                   // the not-learnt line, with %s for the gate
    std::map<std::string, std::string> viste;  // a view's name in the title ("" for the plane)
    std::string fine;                          // the title's word once the replay is left
};

const lingua INGLESE{"en_US.UTF-8",
                     "The gate %s was not learnt in 10000 epochs",
                     {{"plane", ""},
                      {"hidden", " - hidden plane"},
                      {"planes", " - planes"},
                      {"units", " - units"},
                      {"curve", " - error curve"}},
                     " - end"};
const lingua ITALIANO{"it_IT.UTF-8",
                      "La porta %s non è stata appresa in 10000 epoche",
                      {{"plane", ""},
                       {"hidden", " - piano nascosto"},
                       {"planes", " - piani"},
                       {"units", " - unità"},
                       {"curve", " - curva dell'errore"}},
                      " - fine"};

// What the comment says a command gives: "21 epochs", "not learnt", "status 1", "V: plane, curve"
// (the views that V passes through from the first one), in either language, joined by ";".
struct attese {
    std::optional<int> epoche;
    bool non_appresa = false;
    int stato = 0;
    std::vector<std::string> viste;
};

// std::regex is kept out of these tests: g++ 12 warns of its internals under the sanitizers.
attese leggi_attese(const comando& c) {
    attese a;
    std::stringstream s(c.commento);
    const std::set<std::string> parole_epoche = {"epoch", "epochs", "epoca", "epoche"};
    for (std::string voce; std::getline(s, voce, ';');) {
        voce = spazi_tolti(voce);
        if (voce.empty()) continue;
        std::vector<std::string> w = parole(voce);
        bool numero = w.size() == 2 && std::all_of(w[1].begin(), w[1].end(), ::isdigit);
        if (w.size() == 2 && std::all_of(w[0].begin(), w[0].end(), ::isdigit) && parole_epoche.count(w[1])) {
            a.epoche = std::stoi(w[0]);
        } else if (voce == "not learnt" || voce == "non appresa") {
            a.non_appresa = true;
        } else if (numero && (w[0] == "status" || w[0] == "stato")) {
            a.stato = std::stoi(w[1]);
        } else if (voce.rfind("V: ", 0) == 0) {
            std::stringstream v(voce.substr(3));
            for (std::string nome; std::getline(v, nome, ',');) a.viste.push_back(spazi_tolti(nome));
        } else {
            ADD_FAILURE() << "line " << c.riga << ": what is \"" << voce << "\"?";
        }
    }
    return a;
}

// The value after `opzione` in each of the command's words, and the file after ">".
std::vector<std::string> file_scritti(const std::string& testo) {
    std::vector<std::string> file;
    std::vector<std::string> w = parole(testo);
    for (size_t i = 0; i + 1 < w.size(); i++)
        if (w[i] == "--save" || w[i] == "--film" || w[i] == ">") file.push_back(w[i + 1]);
    return file;
}

std::string gate_di(const std::string& testo) {
    std::vector<std::string> w = parole(testo);
    auto g = std::find(w.begin(), w.end(), "--gate");
    return g != w.end() && g + 1 != w.end() ? *(g + 1) : "AND";
}

// The command with --no-window after each program that has none: the same bytes on stdout,
// with no window and no key to wait for.
std::string senza_finestra(const std::string& testo) {
    std::string fuori;
    std::stringstream s(testo);
    for (std::string pezzo; std::getline(s, pezzo, '|');) {
        std::vector<std::string> w = parole(pezzo);
        if (!w.empty() && e_programma(w[0]) && pezzo.find("--no-window") == std::string::npos)
            pezzo.insert(pezzo.find(w[0]) + w[0].size(), " --no-window");
        fuori += (fuori.empty() ? "" : "|") + pezzo;
    }
    return fuori;
}

// The window's title as xdotool reads it ("" while there is none).
std::string titolo(const std::string& programma) {
    std::string t = esegui_comunque("xdotool search --name '^" + programma + " ' getwindowname 2>/dev/null");
    return t.substr(0, t.find('\n'));
}

std::string attendi_titolo(const std::string& programma,
                           const std::function<bool(const std::string&)>& pronto, double secondi = 60) {
    double limite = adesso() + secondi;
    std::string t = titolo(programma);
    while (!pronto(t) && adesso() < limite) {
        dormi(0.05);
        t = titolo(programma);
    }
    return t;
}

// The view a --step title names ("" when it is none of them).
std::string vista_del_titolo(const lingua& l, const std::string& programma, const std::string& t) {
    for (const auto& [vista, parola] : l.viste)
        if (t.rfind(programma + parola + " - ", 0) == 0 &&
            (!parola.empty() || t.find(" - epoc") == programma.size()))
            return vista;
    return "";
}

struct pagina {
    const char* file;
    const lingua* parlata;
};

void PrintTo(const pagina& p, std::ostream* os) { *os << p.file; }

class PaginaDocumentata : public testing::TestWithParam<pagina> {};

// A --step command in a window: it waits on the start, V passes through the views the comment
// names and back to the first, Enter leaves the replay and a key ends it. Its stdout in `uscita`.
void guida_il_passo(const comando& c, const attese& a, const lingua& l,
                    const std::vector<std::string>& ambiente, const fs::path& cartella, std::string* uscita,
                    std::string* errori, int* stato) {
    std::string programma = parole(c.testo)[0];
    Processo p(avvio{.eseguibile = "/bin/bash",
                     .argomenti = {"-c", "cd " + tra_apici(cartella) + " && exec " + c.testo},
                     .ambiente = ambiente});
    std::string t =
        attendi_titolo(programma, [](const std::string& s) { return s.find(" 0/") != std::string::npos; });
    ASSERT_NE(t.find(" 0/"), std::string::npos)
        << "line " << c.riga << ": no replay at its start: " << t << "\n"
        << p.errori();
    for (size_t i = 0; i < a.viste.size(); i++) {
        EXPECT_EQ(vista_del_titolo(l, programma, t), a.viste[i]) << "line " << c.riga << ": " << t;
        premi_tasto("v");
        const std::string& dopo = a.viste[(i + 1) % a.viste.size()];
        t = attendi_titolo(
            programma, [&](const std::string& s) { return vista_del_titolo(l, programma, s) == dopo; }, 10);
    }
    if (!a.viste.empty()) {
        EXPECT_EQ(vista_del_titolo(l, programma, t), a.viste[0]) << "line " << c.riga << ": " << t;
    }
    premi_tasto("Return");
    t = attendi_titolo(
        programma, [&](const std::string& s) { return s.find(l.fine) != std::string::npos; }, 10);
    EXPECT_NE(t.find(l.fine), std::string::npos) << "line " << c.riga << ": " << t;
    premi_tasto("space");
    ASSERT_TRUE(p.attendi(30)) << "line " << c.riga << ": still running";
    *uscita = p.uscita();
    *errori = p.errori();
    *stato = WIFEXITED(p.stato()) ? WEXITSTATUS(p.stato()) : 128 + WTERMSIG(p.stato());
}

}  // namespace

// Every command of the page, in its order and in one folder (the lesson's run.txt passes from
// step 3 to step 4), in the page's language: its exit status, the epochs it needed, the gate it
// did not learn, the views V passes through and the files it writes are what its comment says.
TEST_P(PaginaDocumentata, CommandsGiveWhatTheTextSays) {
    const lingua& l = *GetParam().parlata;
    cartella_temporanea tmp;
    std::string bin = fs::path(programma("unit_trainer")).parent_path().string();
    std::vector<std::string> ambiente = in_lingua(l.lang);
    ambiente.push_back("PATH=" + bin + ":" + getenv("PATH"));
    std::optional<Xvfb> x;
    int eseguiti = 0;
    for (const comando& c : comandi_della_pagina(GetParam().file)) {
        if (di_installazione(c)) continue;
        std::vector<std::string> w = parole(c.testo);
        ASSERT_TRUE(e_programma(w[0])) << "line " << c.riga << ": " << c.testo;
        attese a = leggi_attese(c);
        std::string uscita, errori;
        int stato = -1;
        if (c.testo.find("--step") != std::string::npos) {
            if (!x) x.emplace();
            guida_il_passo(c, a, l, ambiente, tmp.percorso, &uscita, &errori, &stato);
            if (HasFatalFailure()) return;
        } else {
            EXPECT_TRUE(a.viste.empty()) << "line " << c.riga << ": V without --step";
            std::string prefisso;
            for (const std::string& v : ambiente) prefisso += tra_apici(v) + " ";
            // In a subshell, whose own stderr alone esegui_comunque takes.
            esegui_comunque("(cd " + tra_apici(tmp.percorso) + " && env -u DISPLAY " + prefisso + "bash -c " +
                                tra_apici(senza_finestra(c.testo)) + " >.uscita 2>.errori)",
                            &stato);
            stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
            uscita = leggi_file((tmp.percorso / ".uscita").string());
            errori = leggi_file((tmp.percorso / ".errori").string());
        }
        eseguiti++;
        SCOPED_TRACE("line " + std::to_string(c.riga) + ": " + c.testo);
        EXPECT_EQ(stato, a.stato) << errori;
        // The trace goes where the command sends it: to the terminal or to the file after ">".
        std::vector<std::string> scritti = file_scritti(c.testo);
        for (size_t i = 0; i + 1 < w.size(); i++)
            if (w[i] == ">") uscita = leggi_file((tmp.percorso / w[i + 1]).string());
        std::string conteggio = "\nEpoche necessarie: ";
        if (a.epoche) {
            EXPECT_NE(uscita.find(conteggio + std::to_string(*a.epoche) + "\n"), std::string::npos);
        }
        if (a.non_appresa || uscita.find("\nEpoca 0\n") != std::string::npos) {
            char riga[200];
            snprintf(riga, sizeof riga, l.non_appresa.c_str(), gate_di(c.testo).c_str());
            EXPECT_EQ(errori.find(riga) != std::string::npos, a.non_appresa) << errori;
            EXPECT_EQ(uscita.find(conteggio) == std::string::npos, a.non_appresa);
        }
        for (const std::string& nome : scritti) {
            std::string dati = leggi_file((tmp.percorso / nome).string());
            std::string estensione = fs::path(nome).extension().string();
            if (estensione == ".png") {
                EXPECT_EQ(dati.substr(1, 3), "PNG") << nome;
            }
            if (estensione == ".gif") {
                EXPECT_EQ(dati.substr(0, 6), "GIF89a") << nome;
            }
            EXPECT_FALSE(dati.empty()) << nome;
        }
    }
    EXPECT_GT(eseguiti, 0) << "no ```sh block with a command";
}

// A command that the README's tables of the lesson name inline is one of the lesson's own, so
// that it too is run and checked above.
TEST(Documenti, InlineCommandsAreTheLessons) {
    std::set<std::string> della_lezione;
    for (const char* file : {"docs/LESSON.md", "docs/LEZIONE.md", "README.md"})
        for (const comando& c : comandi_della_pagina(file)) della_lezione.insert(c.testo);
    for (const char* file : {"README.md", "docs/LESSON.md", "docs/LEZIONE.md"})
        for (const std::string& testo : codici(leggi_file((SORGENTI / file).string()))) {
            std::vector<std::string> w = parole(testo);
            if (w.size() < 2 || !e_programma(w[0]) || w[1].rfind("--", 0) != 0) continue;
            EXPECT_EQ(della_lezione.count(testo), 1u) << file << ": `" << testo << "`";
        }
}

// The table of what the hidden units become, made again by its script from all its 1,806 runs
// of this build's net_trainer (some ten seconds in parallel), is the committed one, in
// docs/nascoste.md and between the README's markers.
TEST(Documenti, HiddenUnitsTableIsTheScripts) {
    cartella_temporanea tmp;
    fs::path tabella = tmp.percorso / "nascoste.md";
    fs::path build = fs::path(programma("net_trainer")).parent_path().parent_path();
    const char* asan = getenv("ASAN_OPTIONS");
    int stato = -1;
    std::string errori = esegui_comunque("PERCETTRONI_BUILD_DOCS=" + tra_apici(build.string()) +
                                             " ASAN_OPTIONS=" + tra_apici(asan ? asan : "") + " " +
                                             tra_apici((SORGENTI / "scripts/tabelle.sh").string()) +
                                             " nascoste " + tra_apici(tabella.string()) + " >/dev/null",
                                         &stato);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << errori;
    std::string fatta = leggi_file(tabella.string());
    ASSERT_NE(fatta.find("| XOR | x1 AND NOT x2, NOT x1 | 286 |"), std::string::npos) << fatta;
    EXPECT_EQ(fatta, leggi_file((SORGENTI / "docs/nascoste.md").string()));
    EXPECT_NE(leggi_file((SORGENTI / "README.md").string())
                  .find("<!-- nascoste -->\n" + fatta + "<!-- /nascoste -->\n"),
              std::string::npos)
        << "the README's table is not docs/nascoste.md";
}

INSTANTIATE_TEST_SUITE_P(Documenti, PaginaDocumentata,
                         testing::Values(pagina{"README.md", &INGLESE}, pagina{"docs/LESSON.md", &INGLESE},
                                         pagina{"docs/LEZIONE.md", &ITALIANO}),
                         [](const testing::TestParamInfo<pagina>& info) {
                             std::string nome = fs::path(info.param.file).stem().string();
                             return nome;
                         });

namespace {

// A heading's anchor as the Markdown renderers write it: lower case, spaces as hyphens, and
// every other character but letters, digits, hyphens and underscores left out.
std::string ancora(const std::string& titolo) {
    std::string a;
    for (unsigned char c : titolo) {
        if (c == ' ') {
            a += '-';
        } else if (std::isalnum(c) != 0 || c == '-' || c == '_' || c >= 0x80) {
            a += static_cast<char>(std::tolower(c));
        }
    }
    return a;
}

std::set<std::string> ancore(const fs::path& pagina) {
    std::set<std::string> trovate;
    bool codice = false;
    for (const std::string& riga : righe(leggi_file(pagina.string()))) {
        if (riga.rfind("```", 0) == 0) codice = !codice;
        if (codice || riga.rfind('#', 0) != 0) continue;
        trovate.insert(ancora(spazi_tolti(riga.substr(riga.find_first_not_of('#')))));
    }
    return trovate;
}

// The pages of the source tree: the README and every page under docs/.
std::vector<fs::path> pagine() {
    std::vector<fs::path> p = {SORGENTI / "README.md"};
    for (const fs::directory_entry& voce : fs::recursive_directory_iterator(SORGENTI / "docs"))
        if (voce.path().extension() == ".md") p.push_back(voce.path());
    return p;
}

}  // namespace

// Each relative link of the pages reaches a file of the source tree, and its #anchor, or a link
// within the page, a heading of that page.
TEST(Documenti, LinksResolveInTheSourceTree) {
    for (const fs::path& pagina : pagine()) {
        std::string testo = leggi_file(pagina.string());
        std::vector<std::string> bersagli = collegamenti(testo);
        for (const std::string& interno : tra(testo, "](#", ')')) bersagli.push_back("#" + interno);
        for (const std::string& bersaglio : bersagli) {
            size_t diesis = bersaglio.find('#');
            fs::path file =
                bersaglio.rfind('#', 0) == 0 ? pagina : pagina.parent_path() / bersaglio.substr(0, diesis);
            EXPECT_TRUE(fs::is_regular_file(file)) << pagina << ": " << bersaglio;
            if (diesis != std::string::npos && fs::is_regular_file(file)) {
                EXPECT_EQ(ancore(file).count(bersaglio.substr(diesis + 1)), 1u)
                    << pagina << ": " << bersaglio;
            }
        }
    }
}

namespace {

// The cells of a Markdown table's rows, after its first row whose first cell is `intestazione`.
std::vector<std::vector<std::string>> tabella(const std::string& testo, const std::string& intestazione) {
    std::vector<std::vector<std::string>> celle;
    bool dentro = false;
    for (const std::string& riga : righe(testo)) {
        if (riga.rfind("|", 0) != 0) {
            if (dentro && !celle.empty()) break;
            continue;
        }
        std::vector<std::string> r;
        std::stringstream s(riga.substr(1));
        for (std::string cella; std::getline(s, cella, '|');) r.push_back(spazi_tolti(cella));
        if (!dentro) {
            dentro = r[0] == intestazione;
            continue;
        }
        if (r[0].rfind("---", 0) != 0) celle.push_back(r);
    }
    return celle;
}

// The first line of each .TP entry of a manual page's section (".SH OPTIONS").
std::vector<std::string> voci_del_manuale(const std::string& programma, const std::string& sezione) {
    std::vector<std::string> voci;
    bool dentro = false, voce = false;
    for (const std::string& riga : righe(leggi_file((SORGENTI / "man" / (programma + ".1")).string()))) {
        if (riga.rfind(".SH", 0) == 0) dentro = riga == sezione;
        if (dentro && voce) voci.push_back(riga);
        voce = dentro && riga == ".TP";
    }
    return voci;
}

// The options that a manual page's OPTIONS section names, each in its .TP entry (\-\-no\-window).
std::set<std::string> opzioni_del_manuale(const std::string& programma) {
    std::set<std::string> o;
    for (std::string riga : voci_del_manuale(programma, ".SH OPTIONS")) {
        for (size_t i; (i = riga.find("\\-")) != std::string::npos;) riga.erase(i, 1);
        for (size_t i = riga.find("--"); i != std::string::npos; i = riga.find("--", i + 2))
            o.insert(riga.substr(i, riga.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", i + 2) - i));
    }
    return o;
}

// The options that --help lists, each at the start of one of its lines.
std::set<std::string> opzioni_dell_aiuto(const std::string& testo) {
    std::set<std::string> o;
    for (const std::string& riga : righe(testo))
        if (riga.rfind("  --", 0) == 0) o.insert(riga.substr(2, riga.find_first_of(" =", 2) - 2));
    return o;
}

// The arguments of a request line, `.BR "Page Down" ", " "Page Up"` giving Page Down, ", " and
// Page Up.
std::vector<std::string> argomenti_groff(const std::string& riga) {
    std::vector<std::string> a;
    size_t i = riga.find(' ');
    while (i != std::string::npos && i < riga.size()) {
        i = riga.find_first_not_of(' ', i);
        if (i == std::string::npos) break;
        size_t fine = riga[i] == '"' ? riga.find('"', i + 1) : riga.find(' ', i);
        if (riga[i] == '"') {
            a.push_back(riga.substr(i + 1, fine - i - 1));
            i = fine == std::string::npos ? fine : fine + 1;
        } else {
            a.push_back(riga.substr(i, fine - i));
            i = fine;
        }
    }
    return a;
}

// The keys of a manual page's KEYS section, from its .TP entries (.BR "Page Down" ", " "Page Up").
std::set<std::string> tasti_del_manuale(const std::string& programma) {
    std::set<std::string> t;
    for (const std::string& riga : voci_del_manuale(programma, ".SH KEYS"))
        for (const std::string& nome : argomenti_groff(riga))
            if (nome != ", ") t.insert(nome);
    return t;
}

// Whether `parola` stands in the text as a word of its own, not inside a longer one.
bool intera(const std::string& testo, const std::string& parola) {
    auto lettera = [&](size_t i) {
        return i < testo.size() && std::isalnum(static_cast<unsigned char>(testo[i]));
    };
    for (size_t i = testo.find(parola); i != std::string::npos; i = testo.find(parola, i + 1))
        if ((i == 0 || !lettera(i - 1)) && !lettera(i + parola.size())) return true;
    return false;
}

}  // namespace

// The README's table of options gives each program the options that its --help lists and its
// manual page describes; its table of keys, those of the manual page's KEYS and of --help.
TEST(Documenti, OptionsAndKeysAgreeWithHelpAndManualPages) {
    std::string readme = leggi_file((SORGENTI / "README.md").string());
    std::vector<std::vector<std::string>> opzioni = tabella(readme, "Option");
    ASSERT_FALSE(opzioni.empty());
    // Each key with what its row says it does, which names the programs it is for, if not both.
    std::map<std::string, std::string> tasti_e_usi;
    for (const std::vector<std::string>& r : tabella(readme, "Key")) {
        // "Page Down / Page Up", "Right arrow, Space": the names between commas and slashes.
        std::string nome;
        for (char c : r[0] + ",") {
            if (c != ',' && c != '/') {
                nome += c;
                continue;
            }
            nome = spazi_tolti(nome);
            if (nome.size() > 6 && nome.substr(nome.size() - 6) == " arrow") nome.resize(nome.size() - 6);
            tasti_e_usi[nome] = r[1];
            nome.clear();
        }
    }
    for (const std::string& nome : PROGRAMMI) {
        std::set<std::string> dal_readme;
        for (const std::vector<std::string>& r : opzioni)
            if (r[1] == "all four" || r[1].find("`" + nome + "`") != std::string::npos)
                for (const std::string& o : codici(r[0])) dal_readme.insert(o.substr(0, o.find(' ')));
        Processo aiuto(avvio{
            .eseguibile = programma(nome), .argomenti = {"--help"}, .ambiente = in_lingua("en_US.UTF-8")});
        ASSERT_TRUE(aiuto.attendi(10));
        std::string testo = aiuto.uscita();
        EXPECT_EQ(dal_readme, opzioni_dell_aiuto(testo)) << nome;
        EXPECT_EQ(dal_readme, opzioni_del_manuale(nome)) << nome;
        if (!dal_readme.count("--step")) continue;
        std::set<std::string> tasti;
        for (const auto& [tasto, uso] : tasti_e_usi) {
            bool di_alcuni = false;
            for (const std::string& altro : PROGRAMMI)
                di_alcuni |= uso.find("`" + altro + "`") != std::string::npos;
            if (!di_alcuni || uso.find("`" + nome + "`") != std::string::npos) tasti.insert(tasto);
        }
        EXPECT_EQ(tasti, tasti_del_manuale(nome)) << nome;
        // --help names each key in a few words of its own, Escape as Esc.
        for (std::string tasto : tasti) {
            if (tasto == "Escape") tasto = "Esc";
            EXPECT_TRUE(intera(testo, tasto)) << nome << ": " << tasto;
        }
    }
}

// The README's two ways to get the programs, run as written in a copy of the source tree: its
// apt-get line names the build packages the scripts install; its commands build a package, the
// one its apt line installs (unpacked here, as dpkg would), whose program runs; and ./run.sh
// builds and starts the program it names, which ends on a key.
TEST(Documenti, ReadmeWaysToGetItWork) {
    std::vector<comando> installazione;
    for (const comando& c : comandi_della_pagina("README.md"))
        if (di_installazione(c)) installazione.push_back(c);
    ASSERT_FALSE(installazione.empty());
    cartella_temporanea tmp;
    fs::path copia = tmp.percorso / "percettroni";
    esegui("mkdir " + tra_apici(copia) + " && cd " + tra_apici(SORGENTI) +
           " && tar -c --exclude='./build*' --exclude=./.git . | tar -x -C " + tra_apici(copia));
    std::string build = esegui("bash -c 'source " + tra_apici(SORGENTI / "scripts/pacchetti.sh") +
                               " && echo ${PACCHETTI_BUILD[@]}'");
    bool pacchetti = false, deb = false, run = false;
    for (const comando& c : installazione) {
        SCOPED_TRACE("line " + std::to_string(c.riga) + ": " + c.testo);
        std::vector<std::string> w = parole(c.testo);
        if (c.testo.rfind("sudo apt-get install ", 0) == 0) {
            std::vector<std::string> attesi = parole(build);
            std::vector<std::string> nominati(w.begin() + 3, w.end());
            std::sort(attesi.begin(), attesi.end());
            std::sort(nominati.begin(), nominati.end());
            EXPECT_EQ(nominati, attesi);
            pacchetti = true;
        } else if (c.testo.rfind("sudo apt install ./", 0) == 0) {
            ASSERT_EQ(w.size(), 4u);
            fs::path pacchetto = copia / w[3];
            ASSERT_TRUE(fs::is_regular_file(pacchetto)) << "not built";
            fs::path radice = tmp.percorso / "radice";
            esegui("dpkg -x " + tra_apici(pacchetto) + " " + tra_apici(radice));
            Processo p(avvio{.eseguibile = (radice / "usr/bin/unit_trainer").string(),
                             .argomenti = {"--gate", "OR", "--seed", "1", "--no-window"}});
            ASSERT_TRUE(p.attendi(30));
            EXPECT_NE(p.uscita().find("\nEpoche necessarie: 21\n"), std::string::npos);
            deb = true;
        } else if (c.testo.rfind("./run.sh", 0) == 0) {
            Xvfb x;
            Processo p(avvio{.eseguibile = "/bin/bash",
                             .argomenti = {"-c", "cd " + tra_apici(copia) + " && " + c.testo}});
            ASSERT_TRUE(attendi_finestra(600)) << p.errori();
            premi_tasto();
            ASSERT_TRUE(p.attendi(30)) << p.errori();
            EXPECT_TRUE(WIFEXITED(p.stato()) && WEXITSTATUS(p.stato()) == 0) << p.errori();
            EXPECT_EQ(p.uscita().rfind("\nEpoca 0\n", 0), 0u);
            run = true;
        } else {
            // The build of the package: cmake and cpack, each as the README writes it.
            esegui("cd " + tra_apici(copia) + " && unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS && " + c.testo);
        }
    }
    EXPECT_TRUE(pacchetti && deb && run);
}
