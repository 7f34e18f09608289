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
#include <utility>
#include <vector>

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

namespace {

// Whether a target lies in the installed folder: web addresses and anchors within the page do not.
bool locale(const std::string& bersaglio) {
    return bersaglio.find("://") == std::string::npos && bersaglio.rfind('#', 0) != 0;
}

}  // namespace

// Each text between `apertura` and the next `chiusura`, as it appears.
std::vector<std::string> tra(const std::string& testo, const std::string& apertura, char chiusura) {
    std::vector<std::string> trovati;
    for (size_t inizio = testo.find(apertura); inizio != std::string::npos;
         inizio = testo.find(apertura, inizio + apertura.size())) {
        size_t da = inizio + apertura.size();
        size_t fine = testo.find(chiusura, da);
        if (fine == std::string::npos) break;
        trovati.push_back(testo.substr(da, fine - da));
    }
    return trovati;
}

// The local targets of a Markdown text's links and pictures, "](docs/a.png)" giving docs/a.png,
// and of its HTML ones, <img src="docs/a.png"> and <a href="docs/b.md">.
std::vector<std::string> collegamenti(const std::string& testo) {
    std::vector<std::string> bersagli;
    for (const auto& [apertura, chiusura] :
         {std::pair<std::string, char>{"](", ')'}, {" src=\"", '"'}, {" href=\"", '"'}})
        for (const std::string& bersaglio : tra(testo, apertura, chiusura))
            if (locale(bersaglio)) bersagli.push_back(bersaglio);
    return bersagli;
}

}  // namespace comandi
