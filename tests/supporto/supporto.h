// Test support: a private X server, screenshots of it, key presses, and child processes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace supporto {

// A private Xvfb (1024x768, 24 bits, -noreset) for the life of the object; sets DISPLAY. The
// server picks a free display number itself (-displayfd), so parallel runs never collide.
// With `gestore_finestre`, a window manager (openbox) runs on it too, as on a desktop: it frames
// the windows (so they no longer start at the screen's corner) and passes on close requests.
// With `memoria_separata`, the server runs in an IPC namespace of its own, as in a container that
// shares the X socket and not SysV shared memory: it cannot attach the programs' segments. With
// `altro_utente`, it runs as ALTRO_UTENTE (which takes root), as another user's server does on a
// shared machine.
// The size of a screen, in pixels.
struct schermo {
    int larghezza;
    int altezza;
};

class Xvfb {
  public:
    explicit Xvfb(bool gestore_finestre = false, bool memoria_separata = false, bool altro_utente = false);
    // A screen of another size than 1024x768.
    explicit Xvfb(schermo s);
    // With the window manager named: "openbox", "fluxbox" or "metacity", each with a home folder
    // of its own for the files it writes there, removed with the object.
    explicit Xvfb(const std::string& gestore);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }
    // The server's process, for a test that stops it under a program.
    pid_t pid() const { return pid_; }

  private:
    Xvfb(bool gestore_finestre, bool memoria_separata, bool altro_utente, schermo s);
    pid_t pid_ = -1;
    pid_t gestore_ = -1;
    std::string display_;
    std::string casa_;
};

// True when this process may start a server in an IPC namespace of its own (it takes root).
bool memoria_separabile();

// The user, other than root, whom a test may run a server or a process as; a test without root
// skips what needs it.
inline constexpr const char* ALTRO_UTENTE = "nobody";
// True when this process may run others as ALTRO_UTENTE (it takes root).
bool utente_cambiabile();
// In a child process: becomes ALTRO_UTENTE, groups and all; false when it cannot.
bool diventa_altro_utente();

// How a close request reaches a program's window.
enum class chiusura {
    gestore,   // asked of the window manager (_NET_CLOSE_WINDOW), as its close button does
    messaggio  // the WM_DELETE_WINDOW message sent straight to the window
};

// Asks every top-level window that takes WM_DELETE_WINDOW to close; the number of windows.
int chiedi_chiusura(chiusura modo);

// Waits until a window that takes WM_DELETE_WINDOW is on the screen (or `secondi` pass).
bool attendi_finestra(double secondi = 20.0);

// CPU seconds (user + system, every thread) the process has used so far; -1 when it is gone.
double tempo_cpu(pid_t pid);

// An RGB colour as 0xRRGGBB.
using rgb = std::uint32_t;
inline constexpr rgb ROSSO = 0xFF0000, VERDE = 0x00FF00, BLU = 0x0000FF, NERO = 0x000000, BIANCO = 0xFFFFFF;

// The top-left 800x600 of the root window, read back from the X server.
struct Immagine {
    int larghezza = 0;
    int altezza = 0;
    std::vector<rgb> pixel;
    rgb at(int colonna, int riga) const { return pixel[static_cast<size_t>(riga * larghezza + colonna)]; }
    // Number of pixels of the given colour.
    long conta(rgb colore) const;

    // True when nothing could be read.
    bool vuota() const { return pixel.empty(); }
};

// Reads the screen now (empty when no server answers).
Immagine cattura(int larghezza = 800, int altezza = 600);

// Reads the screen (its top-left larghezza x altezza) until `pronta` accepts it or `secondi` pass;
// returns the last reading.
Immagine attendi_immagine(const std::function<bool(const Immagine&)>& pronta, double secondi = 10.0,
                          int larghezza = 800, int altezza = 600);

// Writes the image as a binary PPM (for looking at a failure).
void salva_ppm(const Immagine& im, const std::string& percorso);

// Presses one key (space by default) with the pointer over the window, through XTEST.
void premi_tasto(const std::string& tasto = "space");

// Where a child's standard output goes.
enum class destino {
    file,    // a file, read back with uscita()
    pipe,    // a pipe, read as the test goes (uscita(), leggi(), leggi_righe()) and drained by attendi()
    chiusa,  // fd 1 closed
    piena    // /dev/full: every write fails with ENOSPC
};

// "File", "Pipe", "Closed" or "DevFull", for test names; PrintTo for GoogleTest's messages.
const char* nome_destino(destino d);
void PrintTo(destino d, std::ostream* os);

// How a child is started. Only `eseguibile` is needed; write the rest with designated
// initializers, e.g. Processo p(avvio{.eseguibile = programma("net_trainer"), .seme = 7}).
struct avvio {
    std::string eseguibile;
    std::vector<std::string> argomenti = {};  // its command line after the program's name
    std::string ingresso = {};                // a file for its stdin ("" keeps /dev/null)
    bool senza_display = false;               // DISPLAY taken out of its environment
    std::vector<std::string> ambiente = {};   // NAME=VALUE entries added; DISPLAY is inherited
    std::optional<unsigned> seme = {};        // time() gives it, so srand(time(NULL)) takes it
    destino stdout_a = destino::file;
    bool pipe_piccola = false;       // a pipe of one page (4096 bytes), so an unread child soon blocks
    bool stderr_chiuso = false;      // fd 2 closed instead of a file
    std::vector<int> ignorati = {};  // signals ignored at start, as `prog &` or nohup leave them
    bool segna_attesa = false;       // marks its final key wait (attendi_attesa, attendi_replay)
    bool pause_nulle = false;        // its replay pauses return at once, for a test of the trace only
};

// A child process as a user starts it from a shell: stdin on /dev/null, stdout as asked, stderr
// in a file, every signal at its default (but those asked to be ignored) and none blocked, no
// core file, no language set (LANG, LC_ALL, LC_MESSAGES and LANGUAGE only as `ambiente` gives
// them). Killed when the object goes.
class Processo {
  public:
    explicit Processo(const avvio& a);
    // `ambiente` adds NAME=VALUE entries to the environment; DISPLAY is inherited. With
    // `stdout_in_pipe`, stdout goes to a pipe (destino::pipe).
    Processo(const std::string& eseguibile, const std::vector<std::string>& ambiente = {},
             bool stdout_in_pipe = false);
    ~Processo();
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    // Waits up to `secondi`, draining a pipe meanwhile; true when it ended, with its wait status
    // in stato() and (for a pipe) all it wrote read.
    bool attendi(double secondi);
    // True while it runs.
    bool vivo();
    int stato() const { return stato_; }
    // What it wrote so far: the file, or the pipe drained of what is there now.
    std::string uscita();
    std::string errori() const;
    // Waits until its stdout holds `testo` (or `secondi` pass); true when found.
    bool attendi_testo(const std::string& testo, double secondi = 20.0);
    // Reads the pipe until it closes or `secondi` pass; true when it closed.
    bool svuota_pipe(double secondi = 600.0);
    // Reads at least `byte` more bytes from the pipe, waiting for them; false when it closes first.
    bool leggi(size_t byte);
    // Reads from the pipe until `n` more newlines have come; the text read by this call.
    std::string leggi_righe(int n);
    // Closes the test's end of the pipe: the child's next write meets a pipe nobody reads.
    void chiudi_pipe();
    // The pipe's capacity in bytes (-1 without a pipe).
    int capienza_pipe() const { return capienza_; }
    // True once it is in its final key wait (false if it ends or `secondi` pass first); needs
    // `segna_attesa`.
    bool attendi_attesa(double secondi);
    // True once its main thread sits in a pause before its key wait: a trainer's replay (its
    // stdout may still hold the end of the trace back). Needs `segna_attesa`.
    bool attendi_replay(double secondi);
    // True once its main thread sits in a write to its stdout (false when `secondi` pass first).
    bool fermo_in_scrittura(double secondi);
    // Where its main thread is, for a failure message.
    std::string dove() const;
    void uccidi();
    pid_t pid() const { return pid_; }

  private:
    void leggi_disponibile();
    pid_t pid_ = -1;
    int stato_ = -1;
    bool finito_ = false;
    bool con_pipe_ = false;
    int pipe_ = -1;
    int capienza_ = -1;
    std::string file_out_;
    std::string file_err_;
    std::string file_attesa_;
    std::string dalla_pipe_;
};

// "exit status N" or "signal NAME", for messages and comparisons.
std::string descrivi_stato(int stato);

// Where the process's descriptor points, as the kernel names it ("<none>" when closed).
std::string destinazione(pid_t pid, int fd);

// Seconds on a monotonic clock, for deadlines.
double adesso();
void dormi(double secondi);
bool esiste(const std::string& percorso);
// A fresh path under /tmp ending in `suffisso`; nothing is left at it or beside it.
std::string percorso_temporaneo(const std::string& suffisso);

// A temporary directory, removed with everything in it.
struct cartella_temporanea {
    std::filesystem::path percorso;
    cartella_temporanea();
    ~cartella_temporanea();
    cartella_temporanea(const cartella_temporanea&) = delete;
    cartella_temporanea& operator=(const cartella_temporanea&) = delete;
};

// Runs a shell command; what it printed on stdout and stderr, and its wait status in `stato`.
std::string esegui_comunque(const std::string& comando, int* stato = nullptr);

// The path in single quotes, for a shell command.
std::string tra_apici(const std::filesystem::path& p);

// The text with each @ replaced by the folder's path.
std::string con_cartella(std::string testo, const std::string& cartella);

// Whole file as a string.
std::string leggi_file(const std::string& percorso);

// Lines of a text, without their newlines.
std::vector<std::string> righe(const std::string& testo);

// Paths of the built programs and the test-only variants.
std::string programma(const std::string& nome);
std::string variante(const std::string& nome);
// The environment entries that start a child in the locale `lang` (LANG=lang), "en_US.UTF-8" and
// "it_IT.UTF-8" among them, taken from the locales the test build generates.
std::vector<std::string> in_lingua(const std::string& lang);

// The environment entries that fix the value time() returns in a child, so rand() is seeded
// with `seme`.
std::vector<std::string> con_seme(unsigned seme);

// The path of a library of tests/precaricate/ by its target name, e.g. "senza_tastiera".
std::string precaricata(const std::string& nome);

// The same environment with `libreria` preloaded as well, after any library already there.
std::vector<std::string> con_precarica(std::vector<std::string> ambiente, const std::string& libreria);

// One interval a child asked nanosleep for on its main thread.
struct richiesta_pausa {
    long long secondi;
    long nanosecondi;
    bool operator==(const richiesta_pausa&) const = default;
};

// A child's pauses, recorded by a preloaded nanosleep (tests/precaricate/pause_registrate.c).
// In step mode the child also stands still at each pause, before sleeping, until the test lets
// it go on.
class Pause {
  public:
    explicit Pause(bool passo_a_passo = false);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    // The environment for the child: `ambiente` (a seed, say) with the recording added.
    std::vector<std::string> ambiente(std::vector<std::string> ambiente = {}) const;
    // The intervals asked so far, in order.
    std::vector<richiesta_pausa> richieste() const;
    // Step mode: true once the child stands at a pause, within `secondi`.
    bool in_pausa(double secondi);
    // Step mode: lets the child go on from the pause it stands at.
    void prosegui();

  private:
    bool passo_a_passo_;
    std::string registro_;
    std::string cartella_;
    int pronto_ = -1;
    int via_ = -1;
};

}  // namespace supporto
