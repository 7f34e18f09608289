/*
 * Turns shell command lines into test steps: configuring, building and packing all pass through
 * one runner that records a failure without stopping the caller, so later steps still run.
 */
#include "comandi.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace comandi {

std::string esegui(const std::string& comando) {
    int stato = 0;
    std::string uscita = esegui_comunque(comando, &stato);
    // ADD_FAILURE is non-fatal, so the output is returned even then.
    if (stato != 0) ADD_FAILURE() << comando << " failed:\n" << uscita;
    return uscita;
}

std::string cmake_pulito(const std::string& ambiente, const std::string& argomenti) {
    // `ambiente` follows the -u options, so a CXXFLAGS=... in it survives the clearing.
    return "env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS " + ambiente + " " PERCETTRONI_CMAKE " " +
           argomenti;
}

fs::path crea_pacchetto(const fs::path& base) {
    fs::path build = base / "build";
    fs::path uscita = base / "deb";
    esegui(cmake_pulito("", "-S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(build) +
                                " -DBUILD_TESTING=OFF -DPERCETTRONI_SANITIZE=OFF"));
    esegui(std::string(PERCETTRONI_CMAKE) + " --build " + tra_apici(build) + " --parallel 4");
    // cpack reads CPackConfig.cmake from the current folder, hence the cd.
    esegui("cd " + tra_apici(build) + " && " PERCETTRONI_CPACK " -G DEB -B " + tra_apici(uscita));
    for (const fs::directory_entry& voce : fs::directory_iterator(uscita))
        if (voce.path().extension() == ".deb") return voce.path();
    return {};
}

}  // namespace comandi
