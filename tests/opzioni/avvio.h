// Programs started with a command line, and the windows the X server saw created.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "supporto.h"

namespace riga_comando {

// How one program is started: its arguments, and what else its start changes.
struct comando {
    std::string eseguibile;
    std::vector<std::string> argomenti;
    std::string ingresso;        // a file for its standard input ("" keeps /dev/null)
    bool senza_display = false;  // DISPLAY taken out of its environment
};

// One program run through supporto::Processo with its command line.
class Programma {
  public:
    explicit Programma(const comando& c, const std::vector<std::string>& ambiente = {});
    // The program with these arguments, its stdin /dev/null and DISPLAY as inherited.
    Programma(const std::string& eseguibile, const std::vector<std::string>& argomenti,
              const std::vector<std::string>& ambiente = {})
        : Programma(comando{eseguibile, argomenti, "", false}, ambiente) {}
    supporto::Processo& processo() { return *processo_; }

  private:
    std::unique_ptr<supporto::Processo> processo_;
};

// Counts the top-level windows created on the display from its start (construct it after the
// X server, before the program).
class Osservatore {
  public:
    Osservatore();
    ~Osservatore();
    Osservatore(const Osservatore&) = delete;
    Osservatore& operator=(const Osservatore&) = delete;
    // The windows created so far, once the server has handled every request before this one.
    int finestre_create();

  private:
    Display* display_ = nullptr;
    int create_ = 0;
};

// Writes the text to a new file in the folder; its path.
std::string scrivi_file(const supporto::cartella_temporanea& c, const std::string& nome,
                        const std::string& testo);

}  // namespace riga_comando
