// The weights a trainer's report hands to a classifier: the report found at the end of a text
// (a whole trace, or the report alone), and the text of a file or of standard input.
#pragma once

#include <string>

#include "core/percettrone.h"

// The two reports a classifier can read: unit_trainer's one unit, net_trainer's three.
enum class rapporto { unita, rete };

// Why a file or a text gave no weights.
enum class errore_pesi {
    nessuno,
    illeggibile,     // the file cannot be opened or read
    vuoto,           // it holds nothing at all
    senza_rapporto,  // no line opens a report of that kind
    interrotto,      // the report stops, or turns into other text, before its last line ends
    non_finito,      // a value is not a finite number
};

// The outcome of one reading. On success `unita` holds every unit of the report, in its order
// (p_ext_1, p_ext_2, pout; unit_trainer's only unit first), each with lr = LRE; on failure
// nothing of the report is kept, so a classifier never mixes read weights with its own.
struct pesi_letti {
    errore_pesi errore = errore_pesi::nessuno;
    percettrone unita[3] = {};
    int numero_unita = 0;
    int riga = 0;           // the line of the text where the report stops or the bad value stands
    std::string dettaglio;  // the bad value, the line the report expects, or the system's reason
};

// The number of units in a report of that kind (1 or 3).
int unita_del_rapporto(rapporto r);

// The trainer that prints a report of that kind.
const char* autore_del_rapporto(rapporto r);

// The weights of the last report of that kind in the text, each value read as printed (a
// decimal number, "%f"'s six decimals or any other), every line of the report as the trainer
// writes it, its newline included. Reads no file: the text is all it sees.
pesi_letti leggi_rapporto(const std::string& testo, rapporto r);

// The same from the file at `percorso`, or from standard input for "-".
pesi_letti leggi_pesi(const std::string& percorso, rapporto r);

// The one line, in the programs' language and without its newline, that says why the file at
// `percorso` gave no weights.
std::string spiega_errore_pesi(const pesi_letti& letti, const std::string& percorso, rapporto r);
