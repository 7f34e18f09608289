#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
namespace fs = std::filesystem;

namespace {

const std::string SORGENTI = PERCETTRONI_SORGENTI;
const std::string CMAKE = PERCETTRONI_CMAKE;
const std::string NOMI = "AND, OR, XOR, NAND, NOR, XNOR";
const std::string USO =
    "usage: ./run.sh [unit_trainer|net_trainer|unit_classifier|net_classifier] [AND|OR|XOR|NAND|NOR|XNOR]\n";

struct esito {
    int stato;  // as waitpid gives it
    std::string uscita;
};

// Runs a shell command with its stderr joined to its stdout.
esito esegui(const std::string& comando) {
    esito e{0, ""};
    e.uscita = esegui_comunque(comando, &e.stato);
    return e;
}

int codice_uscita(int stato) { return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1; }

// The text with every run of blanks and newlines made one space (CMake wraps its messages).
std::string su_una_riga(const std::string& testo) {
    std::string r;
    for (char c : testo) {
        bool spazio = c == ' ' || c == '\n' || c == '\t';
        if (spazio && (r.empty() || r.back() == ' ')) continue;
        r += spazio ? ' ' : c;
    }
    return r;
}

// Configures a build of these sources in `build` (tests off) with extra settings.
esito configura(const fs::path& build, const std::string& impostazioni) {
    return esegui(CMAKE + " -S " + tra_apici(SORGENTI) + " -B " + tra_apici(build) +
                  " -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON " + impostazioni);
}

// How many compile commands of the programs' own sources define the gate code as given.
int programmi_con(const fs::path& build, const std::string& definizione) {
    std::ifstream f(build / "compile_commands.json");
    std::string riga;
    int n = 0;
    while (std::getline(f, riga))
        if (riga.find("\"command\"") != std::string::npos && riga.find("/programs/") != std::string::npos &&
            riga.find(definizione) != std::string::npos)
            n++;
    return n;
}

}  // namespace

// A name that is not one of the six gates stops the configure step, naming the six; nothing is
// generated to build from.
TEST(ImpostazionePorta, UnknownNameStopsConfigure) {
    for (const std::string nome : {"XAND", "2", "AND OR"}) {
        cartella_temporanea tmp;
        esito e = configura(tmp.percorso, "'-DPERCETTRONI_PORTA=" + nome + "'");
        EXPECT_NE(codice_uscita(e.stato), 0) << nome << "\n" << e.uscita;
        EXPECT_NE(su_una_riga(e.uscita).find("unknown gate \"" + nome + "\"; the gates are " + NOMI),
                  std::string::npos)
            << e.uscita;
        EXPECT_FALSE(fs::exists(tmp.percorso / "Makefile")) << nome;
    }
}

// Unset, no program is given a gate (each keeps its own); set, in any case, all four get its
// code, and the net_trainer of that build writes the whole XOR trace of the network's model.
TEST(ImpostazionePorta, NameGivesEveryProgramItsGate) {
    cartella_temporanea tmp;
    esito e = configura(tmp.percorso / "build", "");
    ASSERT_EQ(codice_uscita(e.stato), 0) << e.uscita;
    EXPECT_EQ(programmi_con(tmp.percorso / "build", "-DPERCETTRONI_TIPO"), 0);

    // The gate's build is kept in the test build and brought up to date by each run.
    fs::path build = PERCETTRONI_BUILD_PORTA;
    e = configura(build, "-DPERCETTRONI_PORTA=xor");
    ASSERT_EQ(codice_uscita(e.stato), 0) << e.uscita;
    EXPECT_EQ(programmi_con(build, "-DPERCETTRONI_TIPO=2 "), 4);
    e = esegui(CMAKE + " --build " + tra_apici(build) + " --parallel " +
               std::to_string(std::thread::hardware_concurrency()) + " --target net_trainer");
    ASSERT_EQ(codice_uscita(e.stato), 0) << e.uscita;

    simulatore::corsa_rete attesa = simulatore::simula_net_trainer(2);
    ASSERT_TRUE(attesa.convergente);
    Xvfb x;
    // Only the trace is checked: the replay's 2,326 pauses return at once.
    Processo p(avvio{.eseguibile = (build / "bin/net_trainer").string(), .pause_nulle = true});
    bool rapporto = attendi_rapporto(p, RAPPORTO_RETE, 120);
    EXPECT_TRUE(stesso_testo(attesa.testo, p.uscita()));
    ASSERT_TRUE(rapporto) << p.errori();
    premi_tasto();
    ASSERT_TRUE(p.attendi(60));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

namespace {

// A copy of run.sh and the scripts it calls, with every command that could install or build
// replaced by one that only logs its arguments (dpkg-query reports each package installed).
struct copia_run {
    cartella_temporanea tmp;
    fs::path radice = tmp.percorso / "sorgenti";
    fs::path finti = tmp.percorso / "finti";
    fs::path registro = tmp.percorso / "registro";

    copia_run() {
        fs::create_directories(radice / "scripts");
        fs::copy_file(SORGENTI + "/run.sh", radice / "run.sh");
        for (const char* s : {"pacchetti.sh", "dipendenze.sh"})
            fs::copy_file(SORGENTI + "/scripts/" + s, radice / "scripts" / s);
        fs::create_directories(finti);
        for (const char* comando : {"cmake", "apt-get", "sudo", "make", "g++", "c++", "dpkg-query"}) {
            std::ofstream f(finti / comando);
            f << "#!/bin/sh\necho \"" << comando << " $*\" >>" << tra_apici(registro) << "\n";
            if (std::string(comando) == "dpkg-query") f << "printf 'install ok installed'\n";
            f.close();
            fs::permissions(finti / comando, fs::perms::owner_all);
        }
    }
    esito avvia(const std::string& argomenti) const {
        return esegui("PATH=" + tra_apici(finti) + ":\"$PATH\" " + tra_apici(radice / "run.sh") + " " +
                      argomenti);
    }
    // The commands run, except the package queries.
    std::string costruzioni() const {
        std::string r;
        for (const std::string& riga : righe(esiste(registro.string()) ? leggi_file(registro.string()) : ""))
            if (riga.rfind("dpkg-query", 0) != 0) r += riga + "\n";
        return r;
    }
    std::vector<std::string> contenuto() const {
        std::vector<std::string> nomi;
        for (const fs::directory_entry& v : fs::directory_iterator(radice))
            nomi.push_back(v.path().filename());
        return nomi;
    }
};

}  // namespace

// An unknown gate, or one argument too many: the usage, status 2, before any package is
// looked up, anything configured or built, or any folder made.
TEST(RunSh, UnknownGatePrintsUsageAndBuildsNothing) {
    for (const std::string argomenti : {"unit_trainer XAND", "net_trainer 2", "unit_trainer ''",
                                        "net_trainer XOR XOR", "net_classifier 'X OR'"}) {
        copia_run c;
        std::vector<std::string> prima = c.contenuto();
        esito e = c.avvia(argomenti);
        EXPECT_EQ(codice_uscita(e.stato), 2) << argomenti;
        EXPECT_EQ(e.uscita, USO) << argomenti;
        EXPECT_FALSE(esiste(c.registro.string())) << argomenti << ":\n" << leggi_file(c.registro.string());
        EXPECT_EQ(c.contenuto(), prima) << argomenti;
    }
}

// A gate, in any case, builds the program in build-porta-GATE with that gate; none, in build as
// shipped. The logged commands stand in for the build, so the final exec finds no program.
TEST(RunSh, GateChoosesBuildFolderAndSetting) {
    struct caso {
        std::string argomenti, comandi;
    };
    const caso casi[] = {
        {"net_trainer xor",
         "cmake -S . -B build-porta-XOR -DPERCETTRONI_PORTA=XOR\n"
         "cmake --build build-porta-XOR --parallel --target net_trainer\n"},
        {"unit_classifier Nand",
         "cmake -S . -B build-porta-NAND -DPERCETTRONI_PORTA=NAND\n"
         "cmake --build build-porta-NAND --parallel --target unit_classifier\n"},
        {"net_classifier", "cmake -S . -B build\ncmake --build build --parallel --target net_classifier\n"},
        {"", "cmake -S . -B build\ncmake --build build --parallel --target unit_trainer\n"},
    };
    for (const caso& k : casi) {
        copia_run c;
        esito e = c.avvia(k.argomenti);
        EXPECT_NE(codice_uscita(e.stato), 0) << k.argomenti << ": there is no program to run";
        EXPECT_EQ(c.costruzioni(), k.comandi) << k.argomenti;
    }
}

// The picture script, for one gallery picture, draws exactly the committed one.
TEST(Galleria, ScriptRedrawsCommittedPicture) {
    cartella_temporanea tmp;
    fs::path png = tmp.percorso / "net_trainer_OR.png";
    const char* asan = getenv("ASAN_OPTIONS");
    std::string comando = "PERCETTRONI_BUILD_DOCS=" + tra_apici(PERCETTRONI_BUILD) +
                          " ASAN_OPTIONS=verify_asan_link_order=0:" + (asan ? asan : "") + " " +
                          tra_apici(SORGENTI + "/scripts/immagini.sh") + " net_trainer OR " + tra_apici(png);
    esito e = esegui(comando);
    ASSERT_EQ(codice_uscita(e.stato), 0) << e.uscita;
    std::string atteso = leggi_file(SORGENTI + "/docs/porte/net_trainer_OR.png");
    ASSERT_FALSE(atteso.empty());
    EXPECT_TRUE(leggi_file(png.string()) == atteso)
        << "the script's picture differs from docs/porte/net_trainer_OR.png";
}
