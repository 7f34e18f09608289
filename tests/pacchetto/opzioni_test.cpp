// What a configure gives the compiler and the linker: hardening by default, the user's flags
// after it, _FORTIFY_SOURCE only where the code is optimised, warnings as errors only on request.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "comandi.h"
#include "supporto.h"

using namespace comandi;

namespace {

struct configurazione {
    const char* nome;
    const char* ambiente;                // NAME=VALUE ... for the configure
    const char* argomenti;               // -D... for the configure
    std::vector<std::string> in_ordine;  // these flags, each one after the one before
    std::vector<std::string> assenti;    // and none of these
};

// The case's name in the test list and in messages, not its bytes.
void PrintTo(const configurazione& c, std::ostream* os) { *os << c.nome; }

// Flag order in both the compile command of a library file and the link command of a program.
const configurazione configurazioni[] = {
    {"Release",
     "",
     "-DCMAKE_BUILD_TYPE=Release",
     {"-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection", "-D_FORTIFY_SOURCE=2",
      "-ffp-contract=off", "-Wl,-z,relro", "-Wl,-z,now", "-pie"},
     {"-Werror"}},
    {"Debug",
     "",
     "-DCMAKE_BUILD_TYPE=Debug",
     {"-fstack-protector-strong", "-ffp-contract=off", "-Wl,-z,relro", "-Wl,-z,now", "-pie"},
     {"_FORTIFY_SOURCE", "-Werror"}},
    {"NoneUnoptimised", "", "-DCMAKE_BUILD_TYPE=None", {"-fstack-protector-strong"}, {"_FORTIFY_SOURCE"}},
    // As Debian's tools hand them over: CPPFLAGS joins CXXFLAGS, and both come after ours.
    {"NoneWithUserFlags",
     "CXXFLAGS='-O2 -DFLAG_CXX' CPPFLAGS=-DFLAG_CPP LDFLAGS=-Wl,--as-needed",
     "-DCMAKE_BUILD_TYPE=None",
     {"-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-O2", "-DFLAG_CXX", "-DFLAG_CPP", "-Wl,-z,now",
      "-Wl,--as-needed"},
     {}},
    // Each default can be undone from outside, and a level of the user's own replaces ours.
    {"UserUndoesDefaults",
     "CXXFLAGS='-fno-stack-protector -Wno-format-security' CPPFLAGS=-D_FORTIFY_SOURCE=3 LDFLAGS=-Wl,-z,lazy",
     "-DCMAKE_BUILD_TYPE=Release",
     {"-Wformat-security", "-fstack-protector-strong", "-fno-stack-protector", "-Wno-format-security",
      "-D_FORTIFY_SOURCE=3", "-Wl,-z,now", "-Wl,-z,lazy"},
     {"-D_FORTIFY_SOURCE=2", "-Werror"}},
    // CMake's own switch, which ./test.sh turns on; CMake's --compile-no-warning-as-error undoes it.
    {"WarningsAsErrorsOnRequest", "", "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON", {"-Wall", "-Werror"}, {}},
    // The sanitizers' interceptors would miss the checked string functions.
    {"SanitizedWithoutFortify",
     "",
     "-DCMAKE_BUILD_TYPE=Release -DPERCETTRONI_SANITIZE=ON",
     {"-fstack-protector-strong", "-ffp-contract=off", "-fsanitize=address,undefined"},
     {"_FORTIFY_SOURCE"}},
};

class Opzioni : public testing::TestWithParam<configurazione> {};

// The compile command of core/percettrone.cpp and the link command of unit_trainer, one line.
std::string comandi_di(const fs::path& build) {
    std::string comandi = supporto::leggi_file((build / "compile_commands.json").string());
    size_t file = comandi.find("core/percettrone.cpp.o");
    size_t inizio = comandi.rfind("\"command\"", file);
    std::string compila = comandi.substr(inizio, comandi.find('\n', inizio) - inizio);
    std::string collega =
        supporto::leggi_file((build / "programs/CMakeFiles/unit_trainer.dir/link.txt").string());
    return compila + " " + collega;
}

// Where `flag` stands as a whole word in `comando`, or npos.
size_t posizione(const std::string& comando, const std::string& flag, size_t da) {
    for (size_t p = comando.find(flag, da); p != std::string::npos; p = comando.find(flag, p + 1)) {
        bool inizio = p == 0 || comando[p - 1] == ' ';
        size_t dopo = p + flag.size();
        if (inizio && (dopo == comando.size() || comando[dopo] == ' ' || comando[dopo] == '"')) return p;
    }
    return std::string::npos;
}

}  // namespace

TEST_P(Opzioni, FlagsInOrder) {
    const configurazione& c = GetParam();
    cartella_temporanea tmp;
    esegui(cmake_pulito(c.ambiente, "-S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(tmp.percorso) +
                                        " -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON " +
                                        c.argomenti + " >/dev/null"));
    std::string comando = comandi_di(tmp.percorso);
    // Each expected flag is looked for after the one before, first in the compile command.
    size_t da = 0;
    for (const std::string& flag : c.in_ordine) {
        size_t p = posizione(comando, flag, da);
        ASSERT_NE(p, std::string::npos) << flag << " missing or out of order in:\n" << comando;
        da = p;
    }
    for (const std::string& flag : c.assenti)
        EXPECT_EQ(comando.find(flag), std::string::npos) << flag << "\n" << comando;
}

INSTANTIATE_TEST_SUITE_P(Configurazioni, Opzioni, testing::ValuesIn(configurazioni),
                         [](const testing::TestParamInfo<configurazione>& info) { return info.param.nome; });
