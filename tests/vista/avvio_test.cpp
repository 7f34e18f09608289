// Every program started where no window can open: one line on standard error and status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "supporto.h"

namespace {

using namespace supporto;

const char* const PROGRAMMI[] = {"unit_trainer", "net_trainer", "unit_classifier", "net_classifier"};

// Every program ends with status 1, nothing on stdout and one line on stderr that starts with
// `inizio` (and, when given, is exactly `riga`); "@" in either stands for the program's name.
void verifica_fallimento(const std::string& dove, const std::vector<std::string>& ambiente,
                         std::string inizio, std::string riga = "") {
    std::string modello_inizio = inizio;
    std::string modello_riga = riga;
    for (const char* nome : PROGRAMMI) {
        inizio = modello_inizio;
        riga = modello_riga;
        if (inizio.find('@') != std::string::npos) inizio.replace(inizio.find('@'), 1, nome);
        if (riga.find('@') != std::string::npos) riga.replace(riga.find('@'), 1, nome);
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

// A display with no X server behind it, found without looking for a free number: the test
// servers listen on no TCP port, so the one of display 4999 on this host refuses the connection.
const char* const DISPLAY_SPENTO = "127.0.0.1:4999";

// Without a display the line names the program and the display, and says how to run without one.
const std::string SENZA_FINESTRA = "; con --no-window il programma gira senza finestra";

TEST(Avvio, EveryProgramFailsCleanlyWithoutDisplay) {
    unsetenv("DISPLAY");
    verifica_fallimento("with DISPLAY unset", {},
                        "@:", "@: nessun display X (DISPLAY non è impostata)" + SENZA_FINESTRA);
    // An empty DISPLAY is no display either.
    setenv("DISPLAY", "", 1);
    verifica_fallimento("with DISPLAY empty", {},
                        "@:", "@: nessun display X (DISPLAY non è impostata)" + SENZA_FINESTRA);
}

TEST(Avvio, EveryProgramFailsCleanlyWhenNoServerAnswers) {
    setenv("DISPLAY", DISPLAY_SPENTO, 1);
    verifica_fallimento(
        std::string("with DISPLAY=") + DISPLAY_SPENTO, {},
        "@:", std::string("@: nessun display X raggiungibile a «") + DISPLAY_SPENTO + "»" + SENZA_FINESTRA);
    // The display's name is shown as any user data is: escaped.
    setenv("DISPLAY", "\x1b[2J:9", 1);
    verifica_fallimento("with DISPLAY holding an escape", {},
                        "@:", "@: nessun display X raggiungibile a «\\x1b[2J:9»" + SENZA_FINESTRA);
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
