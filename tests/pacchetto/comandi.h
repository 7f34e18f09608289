// What the build and package tests share: a scratch folder, shell commands, a scratch package.
#pragma once

#include <filesystem>
#include <string>

namespace comandi {

namespace fs = std::filesystem;

// A temporary directory removed with everything in it.
struct cartella_temporanea {
    fs::path percorso;
    cartella_temporanea();
    ~cartella_temporanea();
    cartella_temporanea(const cartella_temporanea&) = delete;
    cartella_temporanea& operator=(const cartella_temporanea&) = delete;
};

// Runs a shell command; what it printed on stdout and stderr. A failure is a test failure.
std::string esegui(const std::string& comando);

// Runs a shell command; what it printed on stdout and stderr, whatever its status.
std::string esegui_comunque(const std::string& comando, int* stato = nullptr);

// The path in single quotes, for a shell command.
std::string tra_apici(const fs::path& p);

// cmake, run with none of the caller's CFLAGS, CXXFLAGS, CPPFLAGS or LDFLAGS, then `ambiente`
// (NAME=VALUE ...) and `argomenti`.
std::string cmake_pulito(const std::string& ambiente, const std::string& argomenti);

// Builds the shipped programs from these sources (plain, without tests) under `base` and
// packages them; the .deb made, or an empty path.
fs::path crea_pacchetto(const fs::path& base);

}  // namespace comandi
