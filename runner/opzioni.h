// The command line of the four programs: what each one accepts, and the settings of one run.
// Without options a run is the program as built: its gate, a seed from the clock, its pause,
// its own weights, a window.
#pragma once

#include <initializer_list>
#include <string>

#include "core/percettrone.h"
#include "runner/pesi.h"
#include "view/scena.h"

// The longest pause per replay frame that --pause takes: ten seconds, long enough to talk over
// a frame, short enough that a mistyped value does not freeze the window for minutes.
inline constexpr int PAUSA_MASSIMA_MS = 10000;

// What a program is: a trainer learns its gate and replays it; a classifier computes with given
// weights.
enum class genere_programma { allenatore, classificatore };

// What a program accepts on its command line, and its settings when an option is absent.
struct programma {
    const char* nome;         // in messages, --help and --version
    const char* descrizione;  // what it does, one line of --help
    int tipo;                 // its gate without --gate
    bool seme;                // takes --seed (it draws random numbers)
    int pausa_ms;             // a trainer's replay pause without --pause
    bool pesi;                // takes --weights, from a report of the kind below
    rapporto report;          // the report it prints or reads: one unit's or the network's
    genere_programma genere;
    // What the run starts from without --seed, for --help; nullptr: a seed from the clock.
    const char* senza_seme = nullptr;
};

// The learning rates that --rate takes: from a rate too small to see move to one that overshoots.
inline constexpr double TASSO_MINIMO = 0.001;
inline constexpr double TASSO_MASSIMO = 100;

// The settings of one run, each one from the command line or the program's own.
struct opzioni {
    const char* nome = "";    // the program's name, for its messages
    bool rete = false;        // the program's units are a network of three, not one unit
    bool allenatore = false;  // the program trains (it replays its epochs), not classifies
    // --view: what the frames show
    const voce_vista* vista_scelta = VISTE;
    int tipo = 0;                 // --gate: the gate code
    bool seme_dato = false;       // --seed given: rand() is seeded with `seme`, not the clock
    unsigned seme = 0;            // --seed
    int pausa_ms = 0;             // --pause: each replay frame's pause
    bool pesi_dati = false;       // --weights given: `pesi` holds every unit of the report
    percettrone pesi[3] = {};     // --weights: the units in the report's order
    bool senza_finestra = false;  // --no-window: the trace alone, no window and no key wait
    bool passo_passo = false;     // --step: the replay the keys drive (trainers only)
    bool ombra = false;           // --shade: the plane tinted by the output of the units
    bool spiega = false;          // --explain: each frame says what it shows
    bool adatta = false;          // --fit: the hidden plane fitted to the samples' images (networks only)
    double tasso = LRE;           // --rate: every unit's learning rate (trainers only)
    std::string immagine;         // --save: the PNG file of the final picture ("" for none)
    std::string film;             // --film: the GIF file of the whole replay ("" for none)
    double zoom = 1;              // --zoom: the window's and the files' scale (ZOOM_ADATTO: fit)
};

// What the command line asks for: a run, the help, the version, or nothing (bad input).
enum class richiesta { esegui, aiuto, versione, errore };

// The parse of a command line: what it asks for, the settings of a run, or what is wrong.
struct esito_opzioni {
    richiesta cosa = richiesta::esegui;
    opzioni scelte;
    std::string messaggio;  // for an error: the one line that says what is wrong
    std::string avviso;     // for a run: a line that warns of a choice that may be a slip
};

// Parses the command line with getopt_long (--name VALUE and --name=VALUE) and, for --weights,
// reads the whole report: prints nothing and never exits, so it can be tested as it stands.
esito_opzioni analizza_opzioni(int argc, char* argv[], const programma& p);

// The text of --help and of --version for the program.
std::string testo_aiuto(const programma& p);
std::string testo_versione(const programma& p);

// The settings of this run, before anything else happens. --help and --version print their
// text on stdout and exit with status 0; bad input prints its one line on stderr and exits with
// status 2, with nothing on stdout and no window opened; a warning is printed and the run goes on.
opzioni leggi_opzioni(int argc, char* argv[], const programma& p);

// Gives the units the weights read with --weights, all of them, each unit keeping its lr;
// without --weights leaves them as they are.
void usa_pesi_letti(const opzioni& o, std::initializer_list<percettrone*> unita);
