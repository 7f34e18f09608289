/*
 * Prepares what a command-line test needs: input files, a program started with given arguments and
 * environment, and a separate X connection that counts new top-level windows.
 */
#include "avvio.h"

#include <fstream>
#include <stdexcept>

namespace riga_comando {

// Binary mode keeps line endings as given, and the stream closes on return, so a program started
// afterwards reads the whole text.
std::string scrivi_file(const supporto::cartella_temporanea& c, const std::string& nome,
                        const std::string& testo) {
    std::string percorso = (c.percorso / nome).string();
    std::ofstream f(percorso, std::ios::binary);
    f << testo;
    return percorso;
}

Programma::Programma(const comando& c, const std::vector<std::string>& ambiente)
    : processo_(std::make_unique<supporto::Processo>(supporto::avvio{.eseguibile = c.eseguibile,
                                                                     .argomenti = c.argomenti,
                                                                     .ingresso = c.ingresso,
                                                                     .senza_display = c.senza_display,
                                                                     .ambiente = ambiente})) {}

Osservatore::Osservatore() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("no X display to watch");
    // On the root window this mask reports its direct children; the XSync makes the selection
    // effective before the constructor returns.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

Osservatore::~Osservatore() { XCloseDisplay(display_); }

int Osservatore::finestre_create() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        // The mask also delivers maps, moves and destructions, which are skipped; create_ adds up
        // across calls.
        if (e.type == CreateNotify) create_++;
    }
    return create_;
}

}  // namespace riga_comando
