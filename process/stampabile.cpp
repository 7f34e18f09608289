#include "process/stampabile.h"

#include <errno.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "process/lingua.h"

namespace {

// U+2028 and U+2029 break a line as a newline does; U+202A to U+202E and U+2066 to U+2069 turn
// the text that follows them around on screen: none of them shows as itself.
bool formato_invisibile(unsigned char c0, unsigned char c1, unsigned char c2) {
    return c0 == 0xE2 &&
           ((c1 == 0x80 && c2 >= 0xA8 && c2 <= 0xAE) || (c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9));
}

// The first character of `s` in UTF-8: its length (1 for a byte that starts no valid sequence,
// or one of an overlong form or a surrogate), and whether it shows as itself (no C0 or C1
// control, no line separator or direction mark, valid).
struct carattere {
    std::size_t lunghezza;
    bool stampabile;
};

carattere carattere_utf8(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto segue = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) {
        return {1, c >= 0x20 && c < 0x7F};
    }
    if (c >= 0xC2 && c <= 0xDF && segue(1)) {
        // U+0080 to U+009F are the C1 controls, which terminals obey.
        return {2, !(c == 0xC2 && b(1) < 0xA0)};
    }
    if (c >= 0xE0 && c <= 0xEF && segue(1) && segue(2)) {
        bool troppo_lungo = c == 0xE0 && b(1) < 0xA0;
        bool surrogato = c == 0xED && b(1) >= 0xA0;
        if (troppo_lungo || surrogato) return {1, false};
        return {3, !formato_invisibile(b(0), b(1), b(2))};
    }
    if (c >= 0xF0 && c <= 0xF4 && segue(1) && segue(2) && segue(3)) {
        bool troppo_lungo = c == 0xF0 && b(1) < 0x90;
        bool oltre = c == 0xF4 && b(1) >= 0x90;
        if (troppo_lungo || oltre) return {1, false};
        return {4, true};
    }
    return {1, false};
}

// The same in the locale's own character set (ISO-8859-1...), where the messages are in it.
carattere carattere_del_locale(std::string_view s) {
    std::mbstate_t stato{};
    wchar_t w = 0;
    std::size_t n = std::mbrtowc(&w, s.data(), s.size(), &stato);
    if (n == 0 || n > s.size()) return {1, false};
    return {n, std::iswprint(static_cast<wint_t>(w)) != 0};
}

// The escape that stands for one byte that is not shown as itself.
std::string fuga(unsigned char c) {
    switch (c) {
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        default:
            break;
    }
    char testo[5];
    std::snprintf(testo, sizeof testo, "\\x%02x", c);
    return testo;
}

}  // namespace

std::string_view primo_carattere(std::string_view dati) {
    if (dati.empty()) return dati;
    return dati.substr(0, (messaggi_in_utf8() ? carattere_utf8(dati) : carattere_del_locale(dati)).lunghezza);
}

const char* nome_invocato() {
    static const std::string nome = testo_stampabile(program_invocation_short_name);
    return nome.c_str();
}

std::string testo_stampabile(std::string_view dati) {
    std::string mostrato;
    std::size_t caratteri = 0;
    bool utf8 = messaggi_in_utf8();
    while (!dati.empty()) {
        if (caratteri == MASSIMO_MOSTRATO) {
            return mostrato + nel_locale("…");
        }
        carattere c = utf8 ? carattere_utf8(dati) : carattere_del_locale(dati);
        if (c.lunghezza == 1 && dati[0] == '\\') {
            mostrato += "\\\\";
        } else if (c.stampabile) {
            mostrato.append(dati.substr(0, c.lunghezza));
        } else {
            // Every byte of a character that does not show, so that none is cut in its middle.
            for (std::size_t k = 0; k < c.lunghezza; k++)
                mostrato += fuga(static_cast<unsigned char>(dati[k]));
        }
        dati.remove_prefix(c.lunghezza);
        caratteri++;
    }
    return mostrato;
}
