#include "avvio.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace avvio {

std::string scrivi_file(const supporto::cartella_temporanea& c, const std::string& nome,
                        const std::string& testo) {
    std::string percorso = (c.percorso / nome).string();
    std::ofstream f(percorso, std::ios::binary);
    f << testo;
    return percorso;
}

Programma::Programma(const comando& c, const std::vector<std::string>& ambiente) {
    std::string script = "#!/bin/sh\n";
    if (c.senza_display) script += "unset DISPLAY\n";
    // Built forwards: a prefix inserted in front of a temporary trips g++ 12's -Wrestrict at -O3.
    script.append("exec ").append(supporto::tra_apici(c.eseguibile));
    for (const std::string& a : c.argomenti) script.append(" ").append(supporto::tra_apici(a));
    if (!c.ingresso.empty()) script.append(" <").append(supporto::tra_apici(c.ingresso));
    std::string percorso = scrivi_file(cartella_, "avvia.sh", script.append("\n"));
    chmod(percorso.c_str(), 0700);
    processo_ = std::make_unique<supporto::Processo>(percorso, ambiente);
}

Osservatore::Osservatore() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("no X display to watch");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

Osservatore::~Osservatore() { XCloseDisplay(display_); }

int Osservatore::finestre_create() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == CreateNotify) create_++;
    }
    return create_;
}

}  // namespace avvio
