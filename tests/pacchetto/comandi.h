// What the build and package tests share: a scratch folder, shell commands, a scratch package.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Each text between `apertura` and the next `chiusura`, as it appears.
std::vector<std::string> tra(const std::string& testo, const std::string& apertura, char chiusura);

// The local targets of a Markdown text's links and pictures, "](docs/a.png)" giving docs/a.png,
// and of its HTML ones, <img src="docs/a.png"> and <a href="docs/b.md">; web addresses and
// anchors within the page are left out.
std::vector<std::string> collegamenti(const std::string& testo);

}  // namespace comandi
