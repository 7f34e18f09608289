// The course that the four programs share around their own work: the start, the classifiers'
// point loop, the trainers' epochs and report line, and the replay.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/allenamento.h"
#include "runner/opzioni.h"
#include "view/scena.h"

// Opens the files that --save and --film name, each written whole at its time or not at all;
// returns "" or, for a path that cannot be written, the one line that says why.
std::string apri_file_richiesti(const opzioni& o);

// The line that says the file at `percorso` cannot be written, for the errno `errore` (about its
// folder, for a target of the kind `tipo`: see motivo_destinazione).
std::string spiega_file_non_scrivibile(const std::string& percorso, int errore, bool della_cartella = false,
                                       unsigned tipo = 0);

// Seeds rand() (with --seed's value, or the current time), makes the run's scene from the options
// (the kind of program, the gate, the view, the shade), then opens the window and shows the first
// frame, the scene with no epoch. Here the run chooses, once, whether it has a window at all: with
// --no-window every call below still prints all it prints, no window, display or key is ever
// needed, and no frame is drawn that nothing would show.
void avvia_programma(const opzioni& o);

// Gives the run's scene a trainer's register of its epochs, from which its frames draw the units'
// weights beyond their lines (the hidden planes, the curve, the shade and the start).
void usa_registro(const registro_epoche* r);

// The scene every frame of the run is drawn from.
const scena& scena_della_corsa();

// Moves the run's scene to the next view of the V key's cycle.
void passa_alla_vista_seguente();

// Turns the hidden plane's fit to the samples' images on or off (the Z key), in a network's run:
// whether it did.
bool alterna_adattamento();

// Classifies `punti` random points drawn from `sorgente` (first x, then y): one console line
// each, then a green disc for prediction 1 (uscita >= soglia) or a red one for 0. A close of the
// window ends the program before the next point.
void classifica_punti(int punti, double (*sorgente)(), double soglia,
                      const std::function<double(double x1, double x2)>& uscita);

// Trains as allena does, with each epoch's line in the trace; once all four samples are right,
// prints the epochs it took and returns them (0 after an exhausted run, which prints nothing
// more). A history that cannot grow ends the program with status 1 and a line on stderr.
int allena_con_traccia(int max_epoche, const passo_campione& campione, std::initializer_list<storia*> storie);

// Says on stderr that the trainer ran out of epochs without learning its gate, and, unless
// `ripresa` says that the failure is replayed all the same, that there is no replay and which
// options give one (the picture that --save asks for is then the last epoch's).
void segnala_non_appresa(int tipo, int max_epoche, bool ripresa = false);

// Gives the run's scene a trainer's line histories, one per unit with its colour, in the order of
// the register's units.
void usa_storie(std::initializer_list<storia_colorata> storie);

// How a trainer's replay is counted: the epoch of its first frame, 1 (the line after the first
// epoch) or 0 (the starting weights, before any correction). The frame k shows epoch
// k + prima_epoca.
struct aspetto_ripresa {
    int prima_epoca = 1;
};

// Draws the replay's frame k in the run's scene into the run's frame and shows it whole in the
// window.
void mostra_epoca(int k, aspetto_ripresa a = {});

// Draws the replay's last frame, of `epoche`, into the run's frame and shows it in the window, if
// there is one: the picture of a run that has no replay.
void mostra_ultima_epoca(int epoche, aspetto_ripresa a = {});

// One frame after another, `epoche` of them, each drawn from the scene and its epoch, shown
// whole, then the pause. A close of the window ends the program before the next frame. The last
// frame stays on screen. Without a window nothing is shown, and only the last frame is drawn,
// for a picture.
void riproduci(int epoche, int pausa_ms, aspetto_ripresa a = {});

// Gives a classifier's units (one, or the network's three) to its scene: the hidden planes draw
// the network's images, and --shade tints the plane by their output. Where the first frame needs
// them, it is drawn again with them and shown, before the first point.
void usa_pesi_del_classificatore(const opzioni& o, std::initializer_list<percettrone> unita);

// One frame of a film: the replay's frame k (its epoch counted as the replay's first frame says)
// and how long it stays, in hundredths of a second.
struct passo_film {
    int k;
    int centesimi;
};

// The frames of the film of a replay of `epoche` frames at `pausa_ms` a frame, in order. At 20 ms
// or more every frame, each kept from its start to the next one's as the replay's times rounded
// to hundredths give; under 20 ms (which viewers would stretch to 100 ms) the frames on screen at
// each step of 20 ms, and the last frame always. The film then lasts about as long as the replay.
// With no pause at all (0 ms) every frame, 20 ms each.
std::vector<passo_film> programma_del_film(int epoche, int pausa_ms);

// Writes the film that --film asks for: every frame of its programme drawn as the replay draws
// it. Without --film does nothing. A close of the window meanwhile ends the run before the next
// frame, with the film not written.
void scrivi_film(const opzioni& o, int epoche, aspetto_ripresa a = {});

// The classifiers' pause once every point is drawn, with a window; none without one.
void pausa_finale(int pausa_ms);

// Writes the picture that --save asks for, the run's frame at its zoom (the one now in the
// window); without --save does nothing.
void scrivi_immagine();

// Writes the picture that --save asks for, the frame now in the window, then waits for the key
// that ends a run with a window; without one, returns at once.
void attendi_fine();
