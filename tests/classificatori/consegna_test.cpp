// net_trainer's report carries a network's weights by hand: its nine assignment lines, pasted
// as they stand into a program that knows the unit record, must give back the same weights.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "supporto.h"

using namespace supporto;

namespace {

// The lines of the report that assign a field of one of the three units.
std::vector<std::string> assegnamenti(const std::string& uscita) {
    std::vector<std::string> v;
    for (const std::string& r : righe(uscita))
        if (r.rfind("p_ext_1.", 0) == 0 || r.rfind("p_ext_2.", 0) == 0 || r.rfind("pout.", 0) == 0)
            v.push_back(r);
    return v;
}

std::string sorgente_con(const std::vector<std::string>& linee) {
    std::string s =
        "#include <cstdio>\n#include \"core/percettrone.h\"\n\nint main() {\n"
        "    percettrone p_ext_1, p_ext_2, pout;\n";
    for (const std::string& l : linee) s += "    " + l + "\n";
    s += "    std::printf(\"%a\\n%a\\n%a\\n\", p_ext_1.w1, p_ext_1.w2, p_ext_1.bias);\n"
         "    std::printf(\"%a\\n%a\\n%a\\n\", p_ext_2.w1, p_ext_2.w2, p_ext_2.bias);\n"
         "    std::printf(\"%a\\n%a\\n%a\\n\", pout.w1, pout.w2, pout.bias);\n"
         "}\n";
    return s;
}

// Waits until the last assignment of the report has ended its line: the output is complete.
bool rapporto_completo(Processo& p) {
    for (int i = 0; i < 400; i++) {
        std::string u = p.uscita();
        size_t ultima = u.find("pout.bias = ");
        if (ultima != std::string::npos && u.find(";\n", ultima) != std::string::npos) return true;
        p.attendi(0.05);
    }
    return false;
}

// Standard output of a shell command, with its exit status.
std::string esegui(const std::string& comando, int* stato) {
    std::string testo;
    FILE* f = popen(comando.c_str(), "r");
    if (f == nullptr) return testo;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) testo.append(buf, n);
    *stato = pclose(f);
    return testo;
}

// Each value exactly, as the hexadecimal form of its double.
std::string esadecimale(double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%a", v);
    return t;
}

}  // namespace

TEST(Consegna, NetTrainerReportCompilesBackToTheStartingWeights) {
    std::string uscita;
    {
        Xvfb x;
        Processo p(programma("net_trainer"));
        ASSERT_TRUE(p.attendi_testo("pout.bias = ", 30)) << p.errori();
        ASSERT_TRUE(rapporto_completo(p)) << p.uscita();
        premi_tasto();
        ASSERT_TRUE(p.attendi(20)) << "net_trainer still running after a key";
        ASSERT_TRUE(WIFEXITED(p.stato()));
        EXPECT_EQ(WEXITSTATUS(p.stato()), 0);
        uscita = p.uscita();
    }
    std::vector<std::string> linee = assegnamenti(uscita);
    ASSERT_EQ(linee.size(), 9u) << uscita;

    char cartella[] = "/tmp/percettroni-consegna-XXXXXX";
    ASSERT_NE(mkdtemp(cartella), nullptr);
    std::string dir = cartella;
    std::ofstream(dir + "/pesi.cpp") << sorgente_con(linee);
    int stato = -1;
    std::string diagnosi = esegui(std::string(PERCETTRONI_CXX) + " -std=c++20 -Wall -Wextra -Werror -I" +
                                      PERCETTRONI_SORGENTI + " " + dir + "/pesi.cpp -o " + dir + "/pesi 2>&1",
                                  &stato);
    ASSERT_EQ(stato, 0) << diagnosi << "\n" << sorgente_con(linee);
    std::vector<std::string> valori = righe(esegui(dir + "/pesi", &stato));
    EXPECT_EQ(stato, 0);
    std::filesystem::remove_all(dir);

    const double iniziali[9] = {1.332870, -0.628797, 0.729138, 0.459249, 0.394682,
                                0.833102, -0.004388, 0.090205, -0.067931};
    ASSERT_EQ(valori.size(), 9u);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(valori[static_cast<size_t>(i)], esadecimale(iniziali[i])) << linee[static_cast<size_t>(i)];
}
