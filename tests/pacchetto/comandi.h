// What the build and package tests share: a scratch folder, shell commands, a scratch package.
#pragma once

#include <filesystem>
#include <string>

#include "supporto.h"

namespace comandi {

namespace fs = std::filesystem;
using supporto::cartella_temporanea;
using supporto::esegui_comunque;
using supporto::tra_apici;

// Runs a shell command; what it printed on stdout and stderr. A failure is a test failure.
std::string esegui(const std::string& comando);

// cmake, run with none of the caller's CFLAGS, CXXFLAGS, CPPFLAGS or LDFLAGS, then `ambiente`
// (NAME=VALUE ...) and `argomenti`.
std::string cmake_pulito(const std::string& ambiente, const std::string& argomenti);

// Builds the shipped programs from these sources (plain, without tests) in a build of their own,
// shared by the package tests and brought up to date at each call, and packages them under
// `base`; the .deb made, or an empty path.
fs::path crea_pacchetto(const fs::path& base);

}  // namespace comandi
