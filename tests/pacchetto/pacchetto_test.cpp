#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "supporto.h"

using namespace supporto;
namespace fs = std::filesystem;

namespace {

// A temporary directory removed with everything in it.
struct cartella_temporanea {
    fs::path percorso;
    cartella_temporanea() {
        char modello[] = "/tmp/percettroni-pacchetto-XXXXXX";
        if (mkdtemp(modello) == nullptr) throw std::runtime_error("mkdtemp");
        percorso = modello;
    }
    ~cartella_temporanea() {
        std::error_code e;
        fs::remove_all(percorso, e);
    }
};

// Runs a shell command; its standard output, or the failure with what it printed.
std::string esegui(const std::string& comando) {
    std::string completo = comando + " 2>&1";
    FILE* f = popen(completo.c_str(), "r");
    if (f == nullptr) throw std::runtime_error("popen");
    std::string uscita;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) uscita.append(buf, n);
    int stato = pclose(f);
    if (stato != 0) ADD_FAILURE() << comando << " failed:\n" << uscita;
    return uscita;
}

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

std::string tra_apici(const fs::path& p) { return "'" + p.string() + "'"; }

// Builds the shipped programs from these sources (plain, without tests) and packages them.
fs::path crea_pacchetto(const fs::path& base) {
    fs::path build = base / "build";
    fs::path uscita = base / "deb";
    esegui(std::string(PERCETTRONI_CMAKE) + " -S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(build) +
           " -DPERCETTRONI_TESTS=OFF -DPERCETTRONI_SANITIZE=OFF");
    esegui(std::string(PERCETTRONI_CMAKE) + " --build " + tra_apici(build) + " --parallel 4");
    esegui("cd " + tra_apici(build) + " && " PERCETTRONI_CPACK " -G DEB -B " + tra_apici(uscita));
    for (const fs::directory_entry& voce : fs::directory_iterator(uscita))
        if (voce.path().extension() == ".deb") return voce.path();
    return {};
}

}  // namespace

TEST(Pacchetto, DebNeedsAllegroRuntimeAndItsProgramRuns) {
    cartella_temporanea tmp;
    fs::path deb = crea_pacchetto(tmp.percorso);
    ASSERT_FALSE(deb.empty()) << "cpack made no .deb";

    std::string dipendenze = esegui("dpkg-deb -f " + tra_apici(deb) + " Depends");
    std::vector<std::string> nomi = nomi_dipendenze(dipendenze);
    EXPECT_NE(std::find(nomi.begin(), nomi.end(), "liballegro4.4"), nomi.end()) << dipendenze;
    for (const std::string& nome : nomi) EXPECT_EQ(nome.find("-dev"), std::string::npos) << dipendenze;

    fs::path radice = tmp.percorso / "radice";
    esegui("dpkg -x " + tra_apici(deb) + " " + tra_apici(radice));
    for (const char* nome : {"unit_trainer", "net_trainer", "unit_classifier", "net_classifier"})
        EXPECT_TRUE(fs::is_regular_file(radice / "usr/bin" / nome)) << nome;
    EXPECT_TRUE(fs::is_regular_file(radice / "usr/share/doc/percettroni/README.md"));

    Xvfb x;
    Processo p((radice / "usr/bin/unit_classifier").string());
    // Its trace reaches the file in one piece when it flushes before the key wait.
    for (int i = 0; i < 300 && righe(p.uscita()).size() < 10000 && p.vivo(); i++) p.attendi(0.1);
    ASSERT_EQ(righe(p.uscita()).size(), 10000u) << p.errori();
    premi_tasto();
    ASSERT_TRUE(p.attendi(10));
    EXPECT_TRUE(WIFEXITED(p.stato()));
    EXPECT_EQ(WEXITSTATUS(p.stato()), 0);
}
