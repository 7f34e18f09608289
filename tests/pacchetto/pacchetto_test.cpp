#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "comandi.h"
#include "supporto.h"

using namespace supporto;
using namespace comandi;

namespace {

const std::vector<std::string> programmi = {"unit_trainer", "net_trainer", "unit_classifier",
                                            "net_classifier"};

// The package names of a Depends field: "a (>= 1), b | c" gives a, b, c.
std::vector<std::string> nomi_dipendenze(const std::string& campo) {
    std::vector<std::string> nomi;
    std::string voce;
    std::istringstream s(campo);
    while (s >> voce) {
        if (voce.back() == ',') voce.pop_back();
        // Version bounds, "(>= 2.34)", and the bar between alternatives are not names.
        if (voce.front() == '(' || voce.back() == ')' || voce == "|") continue;
        nomi.push_back(voce);
    }
    return nomi;
}

// The lines of lintian's report that carry an error or a warning tag ("E: ...", "W: ...").
std::vector<std::string> errori_e_avvisi(const std::string& rapporto) {
    std::vector<std::string> trovate;
    for (const std::string& riga : righe(rapporto))
        if (riga.rfind("E: ", 0) == 0 || riga.rfind("W: ", 0) == 0) trovate.push_back(riga);
    return trovate;
}

}  // namespace

TEST(Pacchetto, DebNeedsItsRuntimeLibrariesAndItsProgramRuns) {
    cartella_temporanea tmp;
    fs::path deb = crea_pacchetto(tmp.percorso);
    ASSERT_FALSE(deb.empty()) << "cpack made no .deb";

    std::string dipendenze = esegui("dpkg-deb -f " + tra_apici(deb) + " Depends");
    std::vector<std::string> nomi = nomi_dipendenze(dipendenze);
    // Read off the programs: Allegro, and the libraries that write the pictures and films.
    for (const char* libreria : {"liballegro4.4", "libpng16-16", "libgif7"})
        EXPECT_NE(std::find(nomi.begin(), nomi.end(), libreria), nomi.end()) << dipendenze;
    for (const std::string& nome : nomi) EXPECT_EQ(nome.find("-dev"), std::string::npos) << dipendenze;

    fs::path radice = tmp.percorso / "radice";
    esegui("dpkg -x " + tra_apici(deb) + " " + tra_apici(radice));
    for (const std::string& nome : programmi) {
        EXPECT_TRUE(fs::is_regular_file(radice / "usr/bin" / nome)) << nome;
        EXPECT_TRUE(fs::is_regular_file(radice / "usr/share/man/man1" / (nome + ".1.gz"))) << nome;
    }
    fs::path doc = radice / "usr/share/doc/percettroni";
    for (const char* nome : {"README.md", "copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(doc / nome)) << nome;
    for (const char* lingua : {"en", "it"})
        EXPECT_TRUE(fs::is_regular_file(radice / "usr/share/locale" / lingua / "LC_MESSAGES/percettroni.mo"))
            << lingua;
    // Read offline, the README's pictures and pages must be there beside it, and those of every
    // page it links to: the lesson in both languages and the reference pages among them.
    std::vector<std::string> collegati = collegamenti(leggi_file((doc / "README.md").string()));
    // The gallery's pictures are HTML, so that their width can be set.
    EXPECT_NE(std::find(collegati.begin(), collegati.end(), "docs/porte/net_trainer_XOR.png"),
              collegati.end());
    for (const char* pagina : {"docs/LESSON.md", "docs/LEZIONE.md", "docs/REFERENCE.md", "docs/PACKAGING.md",
                               "docs/CONTRIBUTING.md"})
        EXPECT_NE(std::find(collegati.begin(), collegati.end(), pagina), collegati.end()) << pagina;
    for (const fs::directory_entry& voce : fs::recursive_directory_iterator(doc)) {
        if (voce.path().extension() != ".md") continue;
        for (const std::string& bersaglio : collegamenti(leggi_file(voce.path().string()))) {
            fs::path file = voce.path().parent_path() / bersaglio.substr(0, bersaglio.find('#'));
            EXPECT_TRUE(fs::is_regular_file(file)) << voce.path() << ": " << bersaglio;
        }
    }
    // Each file or folder of the source tree that it names and the package lacks, its note says
    // is in the source tree.
    std::string readme = leggi_file((doc / "README.md").string());
    size_t fine_nota = readme.find("\n\n");
    ASSERT_EQ(readme.rfind("> **This copy comes with the percettroni package.**", 0), 0u);
    std::string nota = readme.substr(0, fine_nota);
    for (const std::string& nome : tra(readme.substr(fine_nota), "`", '`')) {
        std::string percorso = nome.substr(0, nome.find(' '));
        if (percorso.rfind("./", 0) == 0) percorso = percorso.substr(2);
        std::string cima = percorso.substr(0, percorso.find('/'));
        if (percorso.empty() || percorso[0] == '/' || cima.rfind("build", 0) == 0 ||
            !fs::exists(fs::path(PERCETTRONI_SORGENTI) / percorso) || fs::exists(doc / percorso))
            continue;
        bool detto = nota.find("`" + cima + "`") != std::string::npos ||
                     nota.find("`" + cima + "/`") != std::string::npos ||
                     nota.find("`./" + cima + "`") != std::string::npos;
        EXPECT_TRUE(detto) << nome;
    }

    Xvfb x;
    Processo p((radice / "usr/bin/unit_classifier").string());
    // Its trace reaches the file in one piece when it flushes before the key wait.
    for (int i = 0; i < 300 && righe(p.uscita()).size() < 10000 && p.vivo(); i++) p.attendi(0.1);
    ASSERT_EQ(righe(p.uscita()).size(), 10000u) << p.errori();
    premi_tasto();
    ASSERT_TRUE(p.attendi(10));
    EXPECT_TRUE(WIFEXITED(p.stato()));
    EXPECT_EQ(WEXITSTATUS(p.stato()), 0);

    // Unpacked away from /usr, its programs still find the package's catalogues beside them.
    Processo inglese(avvio{.eseguibile = (radice / "usr/bin/unit_classifier").string(),
                           .argomenti = {"--seed=x"},
                           .senza_display = true,
                           .ambiente = in_lingua("en_US.UTF-8")});
    ASSERT_TRUE(inglese.attendi(10));
    EXPECT_EQ(inglese.errori(), "unit_classifier: invalid seed: ‘x’ (a whole number from 0 to 4294967295)\n");
}

// The desktop menu: an entry per program, valid, in a terminal that it opens itself, matched to its window by
// the WM_CLASS it carries (its name), with an action per gate; the icon each names, in every size its folder
// says; the AppStream description, valid and naming the four entries.
TEST(Pacchetto, MenuEntriesIconAndMetainfoAreValid) {
    cartella_temporanea tmp;
    fs::path deb = crea_pacchetto(tmp.percorso);
    ASSERT_FALSE(deb.empty()) << "cpack made no .deb";
    fs::path radice = tmp.percorso / "radice";
    esegui("dpkg -x " + tra_apici(deb) + " " + tra_apici(radice));
    fs::path dati = radice / "usr/share";

    fs::path metainfo = dati / "metainfo/org.example.percettroni.metainfo.xml";
    esegui("appstreamcli validate --pedantic " + tra_apici(metainfo));
    std::string descrizione = leggi_file(metainfo.string());
    EXPECT_NE(descrizione.find("<summary xml:lang=\"it\">"), std::string::npos);
    for (const std::string& nome : programmi) {
        fs::path voce = dati / "applications" / (nome + ".desktop");
        // Hints (two main categories, Education and Science) are not failures.
        esegui("desktop-file-validate --no-hints " + tra_apici(voce));
        std::vector<std::string> campi = righe(leggi_file(voce.string()));
        // Through the terminal that stays open (tests/scrivania runs these lines).
        // net_classifier's own weights compute XOR: its plain entry draws that gate's scene.
        std::string proprio = nome == "net_classifier" ? " --gate XOR" : "";
        std::vector<std::string> attesi = {"Exec=percettroni-terminal " + nome + proprio, "Terminal=false",
                                           "Icon=percettroni", "StartupWMClass=" + nome,
                                           "Categories=Education;Science;ArtificialIntelligence;"};
        // The gates' actions first, then --step and the lesson's steps (tests/scrivania).
        auto azioni = [](const std::string& c) {
            return c.rfind("Actions=AND;OR;XOR;NAND;NOR;XNOR;", 0) == 0;
        };
        EXPECT_NE(std::find_if(campi.begin(), campi.end(), azioni), campi.end()) << nome;
        // One desktop action per gate, which starts the program with that gate.
        for (const char* porta : {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"}) {
            attesi.push_back(std::string("[Desktop Action ") + porta + "]");
            attesi.push_back("Exec=percettroni-terminal " + nome + " --gate " + porta);
        }
        for (const std::string& campo : attesi)
            EXPECT_NE(std::find(campi.begin(), campi.end(), campo), campi.end()) << nome << ": " << campo;
        // The menu's words in Italian too (English is each key's own).
        for (const char* chiave : {"GenericName", "Comment", "Keywords"}) {
            auto tradotta = [&](const std::string& c) {
                return c.rfind(std::string(chiave) + "[it]=", 0) == 0;
            };
            EXPECT_NE(std::find_if(campi.begin(), campi.end(), tradotta), campi.end())
                << nome << ": " << chiave;
        }
        EXPECT_NE(descrizione.find(">" + nome + ".desktop<"), std::string::npos) << nome;
    }
    for (const char* lato : {"48", "128", "256"}) {
        fs::path icona = dati / "icons/hicolor" / (std::string(lato) + "x" + lato) / "apps/percettroni.png";
        EXPECT_NE(
            esegui("file -b " + tra_apici(icona)).find(std::string("PNG image data, ") + lato + " x " + lato),
            std::string::npos)
            << icona;
    }
    EXPECT_TRUE(fs::is_regular_file(dati / "icons/hicolor/scalable/apps/percettroni.svg"));
    // The entries' terminal, a command with a page of its own.
    fs::path terminale = radice / "usr/bin/percettroni-terminal";
    EXPECT_EQ(fs::status(terminale).permissions() & fs::perms::others_exec, fs::perms::others_exec);
    EXPECT_TRUE(fs::is_regular_file(dati / "man/man1/percettroni-terminal.1.gz"));
}

// Debian's own checks: lintian with every tag it has, and hardening-check on each program.
TEST(Pacchetto, LintianFindsNoErrorOrWarningAndProgramsAreHardened) {
    cartella_temporanea tmp;
    fs::path deb = crea_pacchetto(tmp.percorso);
    ASSERT_FALSE(deb.empty()) << "cpack made no .deb";

    int stato = 0;
    std::string rapporto = esegui_comunque("lintian -i -I -E --pedantic " + tra_apici(deb), &stato);
    // 0 without error tags, 1 with some; anything else is lintian itself failing.
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) <= 1) << rapporto;
    EXPECT_EQ(errori_e_avvisi(rapporto), std::vector<std::string>{}) << rapporto;

    fs::path radice = tmp.percorso / "radice";
    esegui("dpkg -x " + tra_apici(deb) + " " + tra_apici(radice));
    // Control-flow protection cannot be had on Debian 12: its C start-up files (Scrt1.o, crti.o,
    // crtn.o) and libc_nonshared.a carry no IBT/SHSTK marks, so the linker drops them from every
    // program. The other checks must all pass.
    for (const std::string& nome : programmi)
        esegui("hardening-check --nocfprotection " + tra_apici(radice / "usr/bin" / nome));
}
