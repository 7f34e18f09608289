// The replay that the keyboard drives (--step): it stops on any epoch, steps forward and back,
// jumps, plays from where it stands and pauses again.
#pragma once

#include <initializer_list>

#include "runner/esecuzione.h"

// Where a stepped replay stands: the frame shown (k = 0 for epoch 1), whether it plays, and
// whether it has been left for the final wait.
struct posizione_replay {
    int k;
    bool in_corsa;
    bool lasciata;
};

// The position after one key in a replay of `epoche` frames: Right or Space one epoch on, Left
// one back, Page Down / Page Up a tenth of the replay (at least 10 epochs) on / back, Home / End
// the first / last epoch, P plays or pauses, Enter or Escape leave on the last frame. Moves stop
// at both ends; play stops on the last frame; any other key changes nothing.
posizione_replay dopo_tasto(posizione_replay pos, int tasto, int epoche);

// The replay under --step: stdout flushed, epoch 1's frame (the one riproduci draws), then keys
// until Enter or Escape, each frame drawn as riproduci draws it and playing at `pausa_ms` a frame;
// the title says where it stands. Returns with the last frame on screen; keys pressed after the
// one that left stay for the final wait. A close of the window ends the program at any moment.
void riproduci_passo_passo(int tipo, int legenda, int epoche, std::initializer_list<storia_colorata> storie,
                           int pausa_ms);

// A converged trainer's end: the replay the options ask for (driven by the keys with --step, at
// its pace otherwise), then the final wait.
void riproduci_e_attendi(const opzioni& o, int legenda, int epoche,
                         std::initializer_list<storia_colorata> storie);
