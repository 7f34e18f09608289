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

// Every program ends with status 1, nothing on stdout and one line on stderr that starts with
// `inizio` (and, when given, is exactly `riga`).
void verifica_fallimento(const std::string& dove, const std::vector<std::string>& ambiente = {},
                         const std::string& inizio = "Impossibile avviare", const std::string& riga = "") {
    for (const char* nome : PROGRAMMI) {
        SCOPED_TRACE(std::string(nome) + " " + dove);
        Processo p(programma(nome), ambiente);
        ASSERT_TRUE(p.attendi(60)) << "still running";
        ASSERT_TRUE(WIFEXITED(p.stato()))
            << "ended by signal " << (WIFSIGNALED(p.stato()) ? WTERMSIG(p.stato()) : 0);
        EXPECT_EQ(WEXITSTATUS(p.stato()), 1);
        EXPECT_EQ(p.uscita(), "");
        std::string errori = p.errori();
        std::vector<std::string> linee = righe(errori);
        ASSERT_EQ(linee.size(), 1u) << errori;
        EXPECT_EQ(linee[0].rfind(inizio, 0), 0u) << errori;
        if (!riga.empty()) {
            EXPECT_EQ(linee[0], riga);
        }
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

// The display answers but Allegro has no keyboard driver for it: the keyboard step fails alone.
TEST(Avvio, EveryProgramFailsCleanlyWhenTheKeyboardCannotStart) {
    Xvfb x;
    verifica_fallimento("without a keyboard driver", con_precarica({}, precaricata("senza_tastiera")),
                        "Impossibile avviare la tastiera: ",
                        "Impossibile avviare la tastiera: la libreria grafica non ne dice il motivo");
}

// The display and the keyboard start, but X gives no image for the window: the mode fails alone.
TEST(Avvio, EveryProgramFailsCleanlyWhenTheWindowCannotOpen) {
    Xvfb x;
    verifica_fallimento("without an X image", con_precarica({}, precaricata("senza_immagine")),
                        "Impossibile avviare la finestra 800x600: ",
                        "Impossibile avviare la finestra 800x600: Can not create XImage");
}

}  // namespace
