// Checks shared by the trainers' tests: whole-text comparison, exit status, pixels of texts and lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

// Equal texts, or the first line where they part, with both versions of it.
::testing::AssertionResult stesso_testo(const std::string& atteso, const std::string& ottenuto);

// Waits until the child's stdout holds `marca` and ends a line after it: a trainer writes its
// report in the flush before the key wait, so its whole trace is there too.
bool attendi_rapporto(supporto::Processo& p, const std::string& marca, double secondi);

// The markers of the two weight reports.
inline const std::string RAPPORTO_UNITA = "\nPercettrone:\n\t W1: ";
inline const std::string RAPPORTO_RETE = "\npout.bias = ";

// The child ended by itself with exit status 0.
::testing::AssertionResult uscito_con_zero(int stato);

// The text drawn in the built-in font with its top-left corner at (colonna, riga): the glyph
// pixels in `colore` and, over a box `larghezza` wide (at least the text's), white elsewhere.
bool mostra_testo(const supporto::Immagine& im, const std::string& testo, int colonna, int riga,
                  supporto::rgb colore, int larghezza = 0);

// The epoch number the window shows beside "Epoca:", from 1 to `massimo`; 0 when none matches.
int numero_epoca(const supporto::Immagine& im, int massimo);

// The two ends of a decision line in the 800x600 window, at columns 100 and 700: each row is
// 300 less the truncated 100 * height at x = -3 and 3. False when a height or a row has no int
// value (the replay draws nothing for such a line).
struct segmento {
    int c0, r0, c1, r1;
};
bool estremi(simulatore::linea l, segmento* s);

// The lines of one slot, each with the colour the replay draws it in.
using linee_colorate = std::vector<std::pair<simulatore::linea, supporto::rgb>>;

// The frame labelled `epoca`: the gate's scene (over the shade of the units in `ombra`, if any),
// every line whose ends have int rows drawn from those unmoved ends, and the label.
supporto::Immagine quadro_atteso(int porta, int legenda, const linee_colorate& linee, int epoca,
                                 const std::vector<simulatore::unita>& ombra = {},
                                 const modello::aggiunte& aggiunte = {});

// Empty when the two pictures are the same, else how many pixels differ and the first ones.
std::string differenze(const supporto::Immagine& im, const supporto::Immagine& atteso);

// Waits until the child's stdout holds `byte` bytes (or `secondi` pass, or it ends).
bool attendi_byte(supporto::Processo& p, size_t byte, double secondi);
