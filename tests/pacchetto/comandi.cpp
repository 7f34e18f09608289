#include "comandi.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace comandi {

cartella_temporanea::cartella_temporanea() {
    char modello[] = "/tmp/percettroni-pacchetto-XXXXXX";
    if (mkdtemp(modello) == nullptr) throw std::runtime_error("mkdtemp");
    percorso = modello;
}

cartella_temporanea::~cartella_temporanea() {
    std::error_code e;
    fs::remove_all(percorso, e);
}

std::string esegui_comunque(const std::string& comando, int* stato) {
    std::string completo = comando + " 2>&1";
    FILE* f = popen(completo.c_str(), "r");
    if (f == nullptr) throw std::runtime_error("popen");
    std::string uscita;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) uscita.append(buf, n);
    int s = pclose(f);
    if (stato != nullptr) *stato = s;
    return uscita;
}

std::string esegui(const std::string& comando) {
    int stato = 0;
    std::string uscita = esegui_comunque(comando, &stato);
    if (stato != 0) ADD_FAILURE() << comando << " failed:\n" << uscita;
    return uscita;
}

// Built forwards: a prefix inserted in front of a temporary trips g++ 12's -Wrestrict at -O3.
std::string tra_apici(const fs::path& p) { return std::string("'").append(p.string()).append("'"); }

std::string cmake_pulito(const std::string& ambiente, const std::string& argomenti) {
    return "env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS " + ambiente + " " PERCETTRONI_CMAKE " " +
           argomenti;
}

fs::path crea_pacchetto(const fs::path& base) {
    fs::path build = base / "build";
    fs::path uscita = base / "deb";
    esegui(cmake_pulito("", "-S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(build) +
                                " -DPERCETTRONI_TESTS=OFF -DPERCETTRONI_SANITIZE=OFF"));
    esegui(std::string(PERCETTRONI_CMAKE) + " --build " + tra_apici(build) + " --parallel 4");
    esegui("cd " + tra_apici(build) + " && " PERCETTRONI_CPACK " -G DEB -B " + tra_apici(uscita));
    for (const fs::directory_entry& voce : fs::directory_iterator(uscita))
        if (voce.path().extension() == ".deb") return voce.path();
    return {};
}

}  // namespace comandi
