// The replay that the keyboard drives (--step): it stops on any epoch, steps forward and back,
// jumps, plays from where it stands and pauses again.
#pragma once

#include <initializer_list>

#include "runner/esecuzione.h"

// Where a stepped replay stands: the frame shown (k = 0 for its first epoch, the start), whether
// it plays, and whether it has been left for the final wait.
struct posizione_replay {
    int k;
    bool in_corsa;
    bool lasciata;
};

// The position after one key in a replay of `epoche` frames: Right or Space one epoch on, Left
// one back, Page Down / Page Up a tenth of the replay (at least 10 epochs) on / back, Home / End
// the first / last epoch, P plays or pauses, Enter or Escape leave on the last frame. Moves stop
// at both ends; play stops on the last frame; any other key changes nothing. `tasto` is a
// scancode as tasto_in_attesa gives it, so the keypad's keys come as their main keyboard's twins.
posizione_replay dopo_tasto(posizione_replay pos, int tasto, int epoche);

// The replay under --step: stdout flushed, the first frame (the one riproduci draws), then keys
// until Enter or Escape, each of the `epoche` frames drawn as riproduci draws it and playing at
// `pausa_ms` a frame; the title says which epoch is shown, of the last one, and how the replay
// stands. Returns with the last frame on screen; keys pressed after the one that left stay for
// the final wait. A close of the window ends the program at any moment.
void riproduci_passo_passo(int epoche, int pausa_ms, aspetto_ripresa a = {});

// How the options count a trainer's replay: from the starting weights (epoch 0) under --step and
// --film, else from the first epoch's line.
aspetto_ripresa aspetto_richiesto(const opzioni& o);

// The end of a run that exhausted its `max_epoche` epochs: says so on stderr and returns the
// epochs to replay, all of them when the options replay the failure all the same (--step,
// --film: its start and every epoch, so that a class can watch a unit that never settles), or 0
// when the run ends here. With --save alone it returns them too, and riproduci_e_attendi then
// only writes the picture of the last one, where the run gave up, and ends.
int epoche_del_fallimento(const opzioni& o, int max_epoche);

// A trainer's end after `epoche` epochs (learnt in them, or exhausted when the options replay
// the failure): the replay the options ask for (driven by the keys with --step, at its pace
// otherwise), then the final wait. Every unit's history, weights and start come in `storie`.
void riproduci_e_attendi(const opzioni& o, int epoche, std::initializer_list<storia_colorata> storie);
