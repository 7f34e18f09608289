// The weights a trainer's report hands to a classifier: the report found at the end of a text
// (a whole trace, or the report alone), and the text of a file or of standard input, read as a
// stream that keeps only what the last report needs.
#pragma once

#include <string>
#include <string_view>

#include "core/percettrone.h"

// The two reports a classifier can read: unit_trainer's one unit, net_trainer's three.
enum class rapporto { unita, rete };

// Why a file or a text gave no weights.
enum class errore_pesi {
    nessuno,
    illeggibile,         // the file cannot be opened or read: `dettaglio` says why
    troppo_grande,       // more bytes than any trainer's output
    vuoto,               // it holds nothing at all
    altro_rapporto,      // it is the other trainer's output
    non_appresa,         // the trace of a run that did not learn its gate: `riga` is its epochs
    interrotta,          // a trace cut inside its epochs: `riga` is its last whole epoch (-1: none)
    prima_del_rapporto,  // a trace cut after its count of epochs (`trovata`), before its report
    senza_rapporto,      // no line opens a report of that kind
    finito_prima,        // the text ends inside the report, after line `riga`, before `dettaglio`
    riga_interrotta,     // the text ends inside line `riga` of the report, which is `trovata`
    seguito,             // line `riga`, `trovata`, follows the report, which must end the text
    riga_diversa,        // line `riga` is `trovata`, where the report has `dettaglio`
    riga_troppo_lunga,   // line `riga` of the report is longer than any report line
    valore_non_valido,   // the value `dettaglio` at line `riga` is not a plain decimal
    fuori_scala,         // the plain decimal `dettaglio` at line `riga` has no finite double
};

// The outcome of one reading. On success `unita` holds every unit of the report, in its order
// (p_ext_1, p_ext_2, pout; unit_trainer's only unit first), each with lr = LRE; on failure
// nothing of the report is kept, so a classifier never mixes read weights with its own.
struct pesi_letti {
    errore_pesi errore = errore_pesi::nessuno;
    percettrone unita[3] = {};
    int numero_unita = 0;
    int riga = 0;           // the line of the text the error is about (epochs, for non_appresa)
    std::string dettaglio;  // the bad value, the form of the line expected, or the system's reason
    std::string trovata;    // the line found where another was expected
    // The gate the weights were learnt for, as the trace's last epoch before the report shows
    // it (its four predictions are the gate's truth table); -1 when the text does not show it.
    int porta = -1;
};

// The number of units in a report of that kind (1 or 3).
int unita_del_rapporto(rapporto r);

// The trainer that prints a report of that kind, and the classifier that reads it.
const char* autore_del_rapporto(rapporto r);
const char* lettore_del_rapporto(rapporto r);

// The weights of the last report of that kind in the text, each value a plain decimal as the
// report prints it (an optional minus, digits, a point, digits). Any faithful copy of the
// report gives the same values: runs of spaces and tabs for its blanks, blanks added or lost
// at either end of a line, CRLF line ends, a UTF-8 byte-order mark, no final newline.
pesi_letti leggi_rapporto(std::string_view testo, rapporto r);

// The same from the file at `percorso`, or from standard input for "-", in bounded memory
// whatever its size; a file larger than any trainer's output is refused once that is known.
pesi_letti leggi_pesi(const std::string& percorso, rapporto r);

// The reading's source and why it gave no weights, in the programs' language: one line without
// its newline, with the path and any text of the file escaped and cut.
std::string spiega_errore_pesi(const pesi_letti& letti, const std::string& percorso, rapporto r);

// The line that says the text at `percorso` gave weights but not the gate they were learnt for,
// so that the scene is the one of gate `scena`.
std::string avviso_porta_ignota(const std::string& percorso, int scena);

// The line that says the weights at `percorso` were learnt for gate `appresa`, not for the
// gate `scelta` that --gate names.
std::string avviso_porta(const std::string& percorso, int appresa, int scelta);
