// The names a desktop reads on each program's window, as xprop shows them with their types: the
// title in WM_NAME, the same text in _NET_WM_NAME (UTF-8, which taskbars read first) and in
// WM_ICON_NAME, and the program's own name in both halves of WM_CLASS, however it was started;
// under --step, every title change reaches all three.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "supporto.h"

using namespace supporto;

namespace {

// The properties a desktop reads for the names, one xprop line each, in this order.
const char* const PROPRIETA = "WM_NAME _NET_WM_NAME WM_ICON_NAME WM_CLASS";

// xprop's lines for a window titled `titolo` of the program `nome`.
std::string nomi_attesi(const std::string& titolo, const std::string& nome) {
    return "WM_NAME(STRING) = \"" + titolo + "\"\n" + "_NET_WM_NAME(UTF8_STRING) = \"" + titolo + "\"\n" +
           "WM_ICON_NAME(STRING) = \"" + titolo + "\"\n" + "WM_CLASS(STRING) = \"" + nome + "\", \"" + nome +
           "\"\n";
}

// What xprop says of the names of the window that carries the process's id (empty while there
// is none).
std::string nomi_della_finestra(pid_t pid) {
    int stato = 0;
    std::string finestra =
        esegui_comunque("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null", &stato);
    if (stato != 0 || righe(finestra).size() != 1) return "";
    return esegui_comunque("xprop -id " + righe(finestra)[0] + " " + PROPRIETA + " 2>&1");
}

// Reads the names until they are `attesi` or `secondi` pass; the last reading.
std::string attendi_nomi(pid_t pid, const std::string& attesi, double secondi = 20.0) {
    std::string nomi = nomi_della_finestra(pid);
    for (double limite = adesso() + secondi; nomi != attesi && adesso() < limite; dormi(0.02))
        nomi = nomi_della_finestra(pid);
    return nomi;
}

// How a program is started: straight, through a symlink of another name, or with another argv[0].
enum class avvio_per { nome, collegamento, argv0 };

struct caso_nomi {
    const char* programma;
    avvio_per modo;
};

void PrintTo(const caso_nomi& c, std::ostream* os) { *os << c.programma; }

std::string nome_del_caso(const testing::TestParamInfo<caso_nomi>& i) {
    const char* come[] = {"", "ThroughASymlink", "WithAnotherArgv0"};
    std::string n = i.param.programma;
    std::erase(n, '_');
    return n + come[static_cast<int>(i.param.modo)];
}

class Nomi : public testing::TestWithParam<caso_nomi> {};

}  // namespace

TEST_P(Nomi, TitleIconAndClassNameTheProgram) {
    const caso_nomi& c = GetParam();
    const std::string nome = c.programma;
    cartella_temporanea cartella;
    std::string eseguibile = programma(nome);
    std::vector<std::string> argomenti;
    if (c.modo == avvio_per::collegamento) {
        std::filesystem::path link = cartella.percorso / "percettrone";
        std::filesystem::create_symlink(eseguibile, link);
        eseguibile = link.string();
    } else if (c.modo == avvio_per::argv0) {
        argomenti = {"-c", "exec -a percettrone \"$0\"", eseguibile};
        eseguibile = "/bin/bash";
    }
    Xvfb x;
    Processo p(avvio{.eseguibile = eseguibile, .argomenti = argomenti, .seme = 1});
    std::string attesi = nomi_attesi(nome, nome);
    EXPECT_EQ(attendi_nomi(p.pid(), attesi), attesi) << p.errori();
}

INSTANTIATE_TEST_SUITE_P(Programmi, Nomi,
                         testing::Values(caso_nomi{"unit_trainer", avvio_per::nome},
                                         caso_nomi{"net_trainer", avvio_per::nome},
                                         caso_nomi{"unit_classifier", avvio_per::nome},
                                         caso_nomi{"net_classifier", avvio_per::nome},
                                         caso_nomi{"unit_trainer", avvio_per::collegamento},
                                         caso_nomi{"net_classifier", avvio_per::argv0}),
                         nome_del_caso);

// Under --step each title the replay sets (its epoch and state) reaches all three names, and
// WM_CLASS stays the program's name. The replay plays at its longest pause, so the title of the
// frame P starts from stays until Enter, however busy the machine.
TEST(Nomi, StepTitlesReachEveryName) {
    Xvfb x(true);
    Processo p(avvio{
        .eseguibile = programma("unit_trainer"), .argomenti = {"--step", "--pause", "10000"}, .seme = 2});
    const std::pair<const char*, std::string> passi[] = {{"", "epoca 0/37 - in pausa"},
                                                         {"Right", "epoca 1/37 - in pausa"},
                                                         {"p", "epoca 1/37 - in riproduzione"},
                                                         {"Return", "epoca 37/37 - fine"}};
    for (const auto& [tasto, stato] : passi) {
        if (tasto[0] != '\0') premi_tasto(tasto);
        std::string attesi = nomi_attesi("unit_trainer - " + stato, "unit_trainer");
        EXPECT_EQ(attendi_nomi(p.pid(), attesi), attesi) << "after " << tasto << "\n" << p.errori();
    }
    premi_tasto();
    ASSERT_TRUE(p.attendi(10));
    EXPECT_TRUE(WIFEXITED(p.stato()) && WEXITSTATUS(p.stato()) == 0) << descrivi_stato(p.stato());
}
