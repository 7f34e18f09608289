// A program under test as a desktop user runs it: its seed fixed, its final key wait marked,
// chosen signals ignored from the start and the others at their default, and its stdout in a
// file or in a small pipe that the test reads at its own pace.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct avvio {
    std::string eseguibile;
    unsigned seme;
    bool tubo;                  // stdout to a one-page pipe instead of a file
    std::vector<int> ignorati;  // signals ignored at start, as `prog &` or nohup leave them
    avvio(std::string e, unsigned s = 1, bool t = false, std::vector<int> i = {})
        : eseguibile(std::move(e)), seme(s), tubo(t), ignorati(std::move(i)) {}
};

class figlio {
  public:
    explicit figlio(const avvio& a);
    ~figlio();
    figlio(const figlio&) = delete;
    figlio& operator=(const figlio&) = delete;

    // True when it ended within `secondi` (reading its pipe meanwhile); its status is in stato().
    bool attendi(double secondi);
    bool vivo() { return !attendi(0); }
    // True once it is in its final key wait (false if it ends or `secondi` pass first).
    bool attendi_attesa(double secondi);
    // True once it sits in a pause of its main thread before reaching its key wait: a trainer's
    // replay (its stdout may still hold the end of the trace back, not yet written).
    bool attendi_replay(double secondi);
    // Where its main thread is, for a failure message.
    std::string dove() const;
    // Reads at least `byte` bytes from the pipe, waiting for them; false when it closes first.
    bool leggi(size_t byte);
    // The file, or what has been read from the pipe so far.
    std::string uscita();
    std::string errori() const;
    int stato() const { return stato_; }
    pid_t pid() const { return pid_; }

  private:
    void svuota_tubo();
    pid_t pid_ = -1;
    int stato_ = -1;
    bool finito_ = false;
    bool con_tubo_ = false;
    int tubo_ = -1;
    std::string letto_;
    std::string file_out_;
    std::string file_err_;
    std::string attesa_;
};

// "exit status N" or "signal NAME", for messages and comparisons.
std::string descrivi_stato(int stato);
