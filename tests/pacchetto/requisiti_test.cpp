// What a configure does when part of what the build can use is not installed: the programs need
// their build packages and say which are missing; the tests and the benchmarks' tools stay out,
// with a line naming what they lack, and the programs still configure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comandi.h"
#include "supporto.h"

using namespace comandi;

namespace {

struct mancanza {
    const char* nome;
    std::set<std::string> moduli_nascosti;  // pkg-config modules taken out of its search path
    const char* argomenti;                  // -D... for the configure
    bool configura;                         // whether the configure succeeds
    std::vector<std::string> attesi;        // texts its output holds (CMake may break a message's lines)
    std::vector<std::string> assenti;       // and texts it must not hold
};

void PrintTo(const mancanza& m, std::ostream* os) { *os << m.nome; }

const std::string BENCH = "percettroni: the benchmarks' tools are not built: missing ";
const std::string TEST = "percettroni: the tests and the benchmarks' tools are not built: missing ";

const mancanza mancanze[] = {
    // A developer's machine with GoogleTest and without the XTest headers.
    {"BenchWithoutXtst", {"xtst"}, "", true, {BENCH + "xtst (libxtst-dev)"}, {TEST}},
    {"TestsWithoutGoogleTest",
     {},
     "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
     true,
     {TEST + "GTest (libgtest-dev)"},
     {BENCH}},
    {"NothingForTheTestsOrTheBench",
     {"xtst"},
     "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
     true,
     {TEST + "GTest (libgtest-dev)"},
     {BENCH}},
    // Every missing build package named at once, with the command that installs them.
    {"ProgramsWithoutAllegroOrXlib",
     {"allegro", "x11", "xext"},
     "",
     false,
     {"percettroni: the programs need allegro (liballegro4-dev), x11 (libx11-dev), xext (libxext-dev); on "
      "Debian: sudo apt-get install liballegro4-dev libx11-dev libxext-dev"},
     {}},
};

class Requisiti : public testing::TestWithParam<mancanza> {};

// The text with every run of white space made one space.
std::string su_una_riga(const std::string& testo) {
    std::istringstream parole(testo);
    std::string parola, unite;
    while (parole >> parola) unite += (unite.empty() ? "" : " ") + parola;
    return unite;
}

// A folder of links to every .pc file that pkg-config finds, but those of `nascosti`.
void moduli_senza(const fs::path& cartella, const std::set<std::string>& nascosti) {
    std::istringstream percorsi(esegui("pkg-config --variable pc_path pkg-config"));
    std::string dir;
    while (std::getline(percorsi, dir, ':')) {
        if (dir.back() == '\n') dir.pop_back();
        std::error_code errore;
        for (const fs::directory_entry& voce : fs::directory_iterator(dir, errore)) {
            fs::path nome = voce.path().filename();
            if (voce.path().extension() != ".pc" || nascosti.count(nome.stem().string()) != 0 ||
                fs::exists(cartella / nome))
                continue;
            fs::create_symlink(voce.path(), cartella / nome);
        }
    }
}

}  // namespace

TEST_P(Requisiti, ConfigureSaysWhatIsMissing) {
    const mancanza& m = GetParam();
    cartella_temporanea tmp;
    fs::path moduli = tmp.percorso / "pkgconfig";
    fs::create_directory(moduli);
    moduli_senza(moduli, m.moduli_nascosti);
    int stato = 0;
    std::string uscita =
        esegui_comunque(cmake_pulito("-u PKG_CONFIG_PATH PKG_CONFIG_LIBDIR=" + tra_apici(moduli),
                                     "-S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(tmp.percorso / "build") +
                                         " -DBUILD_TESTING=ON " + m.argomenti + " 2>&1"),
                        &stato);
    EXPECT_EQ(WIFEXITED(stato) && WEXITSTATUS(stato) == 0, m.configura) << uscita;
    std::string testo = su_una_riga(uscita);
    for (const std::string& atteso : m.attesi)
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << uscita;
    for (const std::string& assente : m.assenti) EXPECT_EQ(testo.find(assente), std::string::npos) << uscita;
}

INSTANTIATE_TEST_SUITE_P(Mancanze, Requisiti, testing::ValuesIn(mancanze),
                         [](const testing::TestParamInfo<mancanza>& info) { return info.param.nome; });
