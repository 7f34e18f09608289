#include "process/lingua.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#ifndef PERCETTRONI_CATALOGHI_RELATIVI
#define PERCETTRONI_CATALOGHI_RELATIVI "../share/locale"
#endif

namespace {

// The programs' one message catalogue.
constexpr const char* DOMINIO = "percettroni";

// The catalogues' folder seen from the program's own folder, so that an install moved elsewhere,
// and the programs in the build folder, find theirs. Empty where the program cannot see where it
// runs from (no /proc): gettext's own folder, the system's, is then the one looked in.
std::string cartella_cataloghi() {
    char eseguibile[4096];
    ssize_t n = readlink("/proc/self/exe", eseguibile, sizeof eseguibile - 1);
    if (n <= 0) {
        return "";
    }
    std::string percorso(eseguibile, static_cast<std::size_t>(n));
    return percorso.substr(0, percorso.rfind('/') + 1) + PERCETTRONI_CATALOGHI_RELATIVI;
}

}  // namespace

void numeri_del_locale_c() { std::setlocale(LC_NUMERIC, "C"); }

void avvia_lingua() {
    std::setlocale(LC_ALL, "");
    // Only the words follow the user.
    numeri_del_locale_c();
    std::string cartella = cartella_cataloghi();
    if (!cartella.empty()) {
        bindtextdomain(DOMINIO, cartella.c_str());
    }
    // The messages are UTF-8 whatever the locale's character set, like the texts they quote and
    // the window's title.
    bind_textdomain_codeset(DOMINIO, "UTF-8");
}

const char* traduci(const char* testo) { return dgettext(DOMINIO, testo); }

const char* traduci_plurale(const char* singolare, const char* plurale, unsigned long n) {
    return dngettext(DOMINIO, singolare, plurale, n);
}
