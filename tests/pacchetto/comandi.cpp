#include "comandi.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace comandi {

std::string esegui(const std::string& comando) {
    int stato = 0;
    std::string uscita = esegui_comunque(comando, &stato);
    if (stato != 0) ADD_FAILURE() << comando << " failed:\n" << uscita;
    return uscita;
}

std::string cmake_pulito(const std::string& ambiente, const std::string& argomenti) {
    return "env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS " + ambiente + " " PERCETTRONI_CMAKE " " +
           argomenti;
}

fs::path crea_pacchetto(const fs::path& base) {
    // One build for every package test, in a folder of the test build that each run brings up
    // to date: the tests that want a package wait here for the one that builds it.
    fs::path build = PERCETTRONI_BUILD_PACCHETTO;
    fs::create_directories(build);
    int chiave = open((build.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (chiave < 0 || flock(chiave, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << build;
    esegui(cmake_pulito("", "-S '" PERCETTRONI_SORGENTI "' -B " + tra_apici(build) +
                                " -DBUILD_TESTING=OFF -DPERCETTRONI_SANITIZE=OFF"));
    esegui(std::string(PERCETTRONI_CMAKE) + " --build " + tra_apici(build) + " --parallel " +
           std::to_string(std::thread::hardware_concurrency()));
    if (chiave >= 0) close(chiave);
    // Each test packages it into its own folder: cpack stages the files there, reading the build.
    fs::path uscita = base / "deb";
    esegui("cd " + tra_apici(build) + " && " PERCETTRONI_CPACK " -G DEB -B " + tra_apici(uscita));
    for (const fs::directory_entry& voce : fs::directory_iterator(uscita))
        if (voce.path().extension() == ".deb") return voce.path();
    return {};
}

}  // namespace comandi
