// The epoch loop that both trainers share, and their per-epoch line histories.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/porte.h"

// One decision line per epoch: slot j holds the line recorded in epoch j.
using storia = std::vector<retta>;

// A history with its first slot, not yet written (NaN, which the view does not draw).
storia nuova_storia();

// Trains on sample i in epoch j and says whether its prediction was right.
using passo_campione = std::function<bool(int i, int j)>;

// Told the index of each epoch as it starts, before its first sample.
using inizio_epoca = std::function<void(int j)>;

// Thrown when a history cannot grow to hold the next epoch's slot.
struct storia_esaurita {
    int epoca;
};

// What one epoch leaves for the views beyond the input plane: the error of its four samples, the
// sum of half of each errore squared, and every unit's weights at its end.
struct epoca_registrata {
    double errore;
    std::array<percettrone, 3> unita;
};

// The run epoch by epoch: slot 0 holds the starting weights (and no error), slot e the epoch that
// the replay labels e, the trace's epoch e - 1.
using registro_epoche = std::vector<epoca_registrata>;

// A register holding the start: the units' weights before any correction (at most three).
registro_epoche nuovo_registro(std::initializer_list<percettrone> unita);

// Adds sample i of epoch j: its half squared error to the epoch's sum (the sum begins at sample
// 0) and the units' weights after its correction. Throws storia_esaurita when the register
// cannot grow to hold the epoch.
void registra_campione(registro_epoche* r, int i, int j, double errore,
                       std::initializer_list<percettrone> unita);

// Runs epochs of the four samples, announcing each, until one is all correct, and returns the
// epochs run; returns 0 when max_epoche ran first. After every sample but the last of an
// all-correct epoch each history grows to j + 2 slots (storia_esaurita when it cannot).
int allena(int max_epoche, const passo_campione& campione, std::initializer_list<storia*> storie,
           const inizio_epoca& annuncia);
