// Every byte the programs print on standard output: the trainers' trace blocks and weight
// reports, their epoch lines, and the classifiers' point lines.
#pragma once

#include "core/percettrone.h"

// The uno block of an input-side unit: its output y, the sample's int inputs and the error.
void stampa_layer_uno(double y, int x1, int x2, double errore, percettrone p);

// The out block of an output unit, five tab stops to the right: its prediction and double inputs.
void stampa_layer_out(int previsione, double x1, double x2, double errore, percettrone p);

// The single-unit report: the three weights on one line.
void stampa_risultati_unit_trainer(percettrone p);

// The network report: nine assignment lines that can be pasted into a classifier.
void stampa_risultati_net_trainer(percettrone p_ext_1, percettrone p_ext_2, percettrone pout);

// The line that opens epoch j of the trace.
void stampa_inizio_epoca(int j);

// The line that tells how many epochs the training took.
void stampa_epoche_necessarie(int epoche);

// One classified point: its two inputs and the prediction.
void stampa_punto(double x1, double x2, int previsione);

// The errno of the first write of these lines that failed (a full disk, a closed stdout), 0
// while every byte went out; safe to ask from any thread.
int errore_di_stampa();

// Hands what stdout still holds to the system now, keeping the error of a write that fails.
void svuota_stampe();
