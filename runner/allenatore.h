// The course both trainers share, as one function: the options, the start, the epochs with
// their trace, the report or the line of an exhausted run, the replay (plain or stepped), the
// files and the final wait. Each trainer brings only what is its own: its command line, its
// units and their start, its forward pass and update rule, its report.
#pragma once

#include "core/percettrone.h"
#include "runner/opzioni.h"

// A trainer's units: one, or the network's p_ext_1, p_ext_2 and pout.
inline constexpr int UNITA_MASSIME = 3;

struct allenatore {
    programma comando;  // its command line, name and gate
    int max_epoche;     // the epochs a run may take before it gives up on the gate
    // Without --seed the units start from `iniziali` (each unit's w1, w2 and bias; lr stays
    // the rate's); with false, or with --seed, from the random weights each unit is made with.
    bool pesi_fissi;
    percettrone iniziali[UNITA_MASSIME];
    // Sample i of an epoch, whose target is `target`: the trace lines, then the correction of
    // the units when the prediction is wrong. Writes the sample's error, the output less the
    // target, and says whether the prediction was right.
    bool (*campione)(percettrone* unita, int i, int target, double* errore);
    // Whether the sample's lines, once corrected, go into the replay's histories; nullptr: always.
    bool (*linee_registrate)(const percettrone* unita);
    // The report printed once the gate is learnt.
    void (*rapporto)(const percettrone* unita);
};

// The trainer's whole run, main's status returned. A test build may wrap it (ld --wrap) to run
// a trainer with one of its settings changed, hence the C name.
extern "C" int esegui_allenatore(int argc, char* argv[], const allenatore* a);
