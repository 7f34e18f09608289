#include "process/lingua.h"

#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "process/stampabile.h"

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

// The character set of the messages: UTF-8, the sources' own, in a UTF-8 locale and in the C
// locale's ASCII (where they have always been UTF-8); else the locale's, into which the texts no
// catalogue translates are converted as gettext converts the translated ones.
bool in_utf8 = true;
iconv_t verso_il_locale = nullptr;
// The sources' texts converted, by their address (each one a constant of the program).
std::mutex convertiti_in_uso;
std::map<const char*, std::string> convertiti;

std::string converti(std::string_view utf8) {
    std::string fuori;
    char blocco[256];
    char* dentro = const_cast<char*>(utf8.data());
    std::size_t restano = utf8.size();
    iconv(verso_il_locale, nullptr, nullptr, nullptr, nullptr);
    while (restano > 0) {
        char* scritto = blocco;
        std::size_t spazio = sizeof blocco;
        std::size_t esito = iconv(verso_il_locale, &dentro, &restano, &scritto, &spazio);
        fuori.append(blocco, static_cast<std::size_t>(scritto - blocco));
        if (esito == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the locale cannot show, even approximately.
            fuori += '?';
            do {
                dentro++;
                restano--;
            } while (restano > 0 && (static_cast<unsigned char>(*dentro) & 0xC0) == 0x80);
        }
    }
    return fuori;
}

// The message as gettext gave it: a translation is already in the locale's character set, a
// source's text is converted to it once.
const char* nel_locale_se_originale(const char* originale, const char* dato) {
    if (in_utf8 || dato != originale) return dato;
    std::lock_guard<std::mutex> chiave(convertiti_in_uso);
    auto trovato = convertiti.find(originale);
    if (trovato == convertiti.end()) trovato = convertiti.emplace(originale, converti(originale)).first;
    return trovato->second.c_str();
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
    const char* insieme = nl_langinfo(CODESET);
    in_utf8 = std::strcmp(insieme, "UTF-8") == 0 || std::strcmp(insieme, "ANSI_X3.4-1968") == 0;
    if (!in_utf8) {
        verso_il_locale = iconv_open((std::string(insieme) + "//TRANSLIT").c_str(), "UTF-8");
        // A character set the C library cannot convert to: the sources' UTF-8, translations too.
        in_utf8 = reinterpret_cast<std::intptr_t>(verso_il_locale) == -1;
    }
    if (in_utf8) bind_textdomain_codeset(DOMINIO, "UTF-8");
    // The name every line on stderr begins with, escaped as the locale shows it.
    nome_invocato();
}

bool messaggi_in_utf8() { return in_utf8; }

std::string nel_locale(std::string_view utf8) { return in_utf8 ? std::string(utf8) : converti(utf8); }

const char* traduci(const char* testo) { return nel_locale_se_originale(testo, dgettext(DOMINIO, testo)); }

const char* traduci_plurale(const char* singolare, const char* plurale, unsigned long n) {
    const char* dato = dngettext(DOMINIO, singolare, plurale, n);
    return nel_locale_se_originale(dato == singolare ? singolare : plurale, dato);
}
