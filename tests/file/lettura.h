// Pictures and films read back with libpng and giflib themselves, never with the programs' code,
// and the windows' titles read back from the X server.
#pragma once

#include <string>
#include <vector>

#include "supporto.h"

namespace lettura {

// The PNG at `percorso` as RGB pixels (empty when it cannot be read).
supporto::Immagine leggi_png(const std::string& percorso);

// One frame of a GIF as a viewer shows it, over the frames before it, and its delay.
struct fotogramma_gif {
    supporto::Immagine quadro;
    int centesimi;
};

// A GIF read back: each frame composed as a viewer composes it, and whether it asks to loop.
struct film {
    bool letto = false;
    bool ripete = false;  // it carries a looping (NETSCAPE2.0) extension
    std::vector<fotogramma_gif> fotogrammi;
};
// With `solo_ultimo`, only the last frame's picture is kept (the others' delays are), for a
// film of thousands of frames.
film leggi_gif(const std::string& percorso, bool solo_ultimo = false);

// True once a top-level window's title holds `parte` (within `secondi`): with --step, the title
// says the replay stands on a frame and waits for keys.
bool attendi_titolo(const std::string& parte, double secondi);

// Sets the root window's _NET_WORKAREA (x, y, width and height of each desktop), as a window
// manager with panels does; false when no server answers.
bool segna_area_di_lavoro(const std::vector<long>& area);

}  // namespace lettura
