// Each program's window as a desktop tells it apart: WM_CLASS names the program (both halves, as
// its menu entry's StartupWMClass does), _NET_WM_PID its process (a CARDINAL, the only type
// window managers read), and the title stays its name.
#include <gtest/gtest.h>

#include <string>

#include "supporto.h"

using namespace supporto;

namespace {

class Identita : public testing::TestWithParam<const char*> {};

// What xdotool printed, without the newline at its end, and whether it succeeded.
std::string xdotool_comunque(const std::string& argomenti, bool* riuscito) {
    int stato = 0;
    std::string uscita = esegui_comunque("xdotool " + argomenti + " 2>&1", &stato);
    *riuscito = stato == 0;
    if (!uscita.empty() && uscita.back() == '\n') uscita.pop_back();
    return uscita;
}

// The same; the test fails when xdotool fails.
std::string xdotool(const std::string& argomenti) {
    bool riuscito = false;
    std::string uscita = xdotool_comunque(argomenti, &riuscito);
    EXPECT_TRUE(riuscito) << "xdotool " << argomenti << ": " << uscita;
    return uscita;
}

// The windows whose WM_CLASS instance is `esatto`, as soon as there is one (or after `secondi`).
std::string attendi_classe(const std::string& esatto, double secondi = 20.0) {
    bool trovata = false;
    std::string finestre;
    for (double limite = adesso() + secondi; !trovata && adesso() < limite; dormi(0.02))
        finestre = xdotool_comunque("search --classname " + esatto, &trovata);
    return finestre;
}

}  // namespace

TEST_P(Identita, WindowNamesItsProgramAndProcess) {
    const std::string nome = GetParam();
    Xvfb x;
    Processo p(programma(nome), con_seme(1));
    std::string esatto = tra_apici("^" + nome + "$");
    // One window carries the name in each half of WM_CLASS, and it is the same window.
    std::string finestra = attendi_classe(esatto);
    ASSERT_EQ(righe(finestra).size(), 1u) << finestra;
    EXPECT_EQ(xdotool("search --class " + esatto), finestra);
    EXPECT_EQ(xdotool("getwindowname " + finestra), nome);
    EXPECT_EQ(xdotool("getwindowpid " + finestra), std::to_string(p.pid()));
    EXPECT_EQ(esegui_comunque("xprop -id " + finestra + " _NET_WM_PID 2>&1"),
              "_NET_WM_PID(CARDINAL) = " + std::to_string(p.pid()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Programmi, Identita,
                         testing::Values("unit_trainer", "net_trainer", "unit_classifier", "net_classifier"));
