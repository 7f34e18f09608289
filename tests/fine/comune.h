// What the tests of how a run ends share: a child's end seen without reaping it, the shared
// memory it may have left, and the whole text the independent models give for each program.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <utility>

namespace fine {

const unsigned SEME = 7;

// True once the child has ended, within `secondi`; its wait status in `stato`. The child is left
// to be reaped by its supporto::Processo, and its pipe, if any, is not read meanwhile.
bool finito(pid_t pid, double secondi, int* stato);

// Shared memory segments the process `pid` made and left without marking them for removal.
int segmenti_lasciati(pid_t pid);

// The whole stdout of a run of the program (or test build) `nome` with seed SEME.
std::string testo_intero(const std::string& nome);

// Destroys every window that takes WM_DELETE_WINDOW, as `xdotool windowclose` does; how many.
int distruggi_finestre();

// The major opcode and the first error code the X server gives the extension `nome` (0, 0 when
// it has none), asked of it from a connection of the test's own.
std::pair<int, int> codici_estensione(const char* nome);

// The path of the program, or of the test build (a name with "_porta_" in it).
std::string eseguibile(const std::string& nome);

// True when `avuto` is the start of `intero` made of whole lines (empty, or ending in "\n").
testing::AssertionResult righe_iniziali(const std::string& intero, const std::string& avuto);

}  // namespace fine
