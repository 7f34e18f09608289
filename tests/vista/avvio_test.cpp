// Every program started where no window can open: one line on standard error and status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "supporto.h"

namespace {

using namespace supporto;

const char* const PROGRAMMI[] = {"unit_trainer", "net_trainer", "unit_classifier", "net_classifier"};

void verifica_fallimento(const std::string& dove) {
    for (const char* nome : PROGRAMMI) {
        SCOPED_TRACE(std::string(nome) + " " + dove);
        Processo p(programma(nome));
        ASSERT_TRUE(p.attendi(60)) << "still running";
        ASSERT_TRUE(WIFEXITED(p.stato()))
            << "ended by signal " << (WIFSIGNALED(p.stato()) ? WTERMSIG(p.stato()) : 0);
        EXPECT_EQ(WEXITSTATUS(p.stato()), 1);
        EXPECT_EQ(p.uscita(), "");
        std::string errori = p.errori();
        std::vector<std::string> linee = righe(errori);
        ASSERT_EQ(linee.size(), 1u) << errori;
        EXPECT_EQ(linee[0].rfind("Impossibile avviare", 0), 0u) << errori;
        EXPECT_EQ(errori.back(), '\n');
    }
}

// A display number with no X server behind it: no lock and no socket (the test servers use
// numbers below 2000).
std::string display_spento() {
    for (int n = 4000; n < 5000; n++) {
        struct stat st;
        std::string numero = std::to_string(n);
        if (stat(("/tmp/.X" + numero + "-lock").c_str(), &st) != 0 &&
            stat(("/tmp/.X11-unix/X" + numero).c_str(), &st) != 0)
            return ":" + numero;
    }
    return ":4999";
}

TEST(Avvio, EveryProgramFailsCleanlyWithoutDisplay) {
    unsetenv("DISPLAY");
    verifica_fallimento("with DISPLAY unset");
}

TEST(Avvio, EveryProgramFailsCleanlyWhenNoServerAnswers) {
    std::string d = display_spento();
    setenv("DISPLAY", d.c_str(), 1);
    verifica_fallimento("with DISPLAY=" + d);
}

}  // namespace
