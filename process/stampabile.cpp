#include "process/stampabile.h"

#include <cstdio>

namespace {

// U+2028 and U+2029 break a line as a newline does; U+202A to U+202E and U+2066 to U+2069 turn
// the text that follows them around on screen: none of them shows as itself.
bool formato_invisibile(unsigned char c0, unsigned char c1, unsigned char c2) {
    return c0 == 0xE2 &&
           ((c1 == 0x80 && c2 >= 0xA8 && c2 <= 0xAE) || (c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9));
}

// The length of the valid UTF-8 sequence at the start of `s` that encodes a printable character
// (no C1 control, no surrogate, no overlong form, no line separator or direction mark), or 0 when the first
// byte starts none.
std::size_t carattere_utf8(std::string_view s) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto segue = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c >= 0x20 && c < 0x7F) {
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF && segue(1)) {
        // U+0080 to U+009F are the C1 controls, which terminals obey.
        return c == 0xC2 && b(1) < 0xA0 ? 0 : 2;
    }
    if (c >= 0xE0 && c <= 0xEF && segue(1) && segue(2)) {
        bool troppo_lungo = c == 0xE0 && b(1) < 0xA0;
        bool surrogato = c == 0xED && b(1) >= 0xA0;
        return troppo_lungo || surrogato || formato_invisibile(b(0), b(1), b(2)) ? 0 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && segue(1) && segue(2) && segue(3)) {
        bool troppo_lungo = c == 0xF0 && b(1) < 0x90;
        bool oltre = c == 0xF4 && b(1) >= 0x90;
        return troppo_lungo || oltre ? 0 : 4;
    }
    return 0;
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

std::string testo_stampabile(std::string_view dati) {
    std::string mostrato;
    std::size_t caratteri = 0;
    while (!dati.empty()) {
        if (caratteri == MASSIMO_MOSTRATO) {
            return mostrato + "…";
        }
        std::size_t n = carattere_utf8(dati);
        if (n == 1 && dati[0] == '\\') {
            mostrato += "\\\\";
        } else if (n > 0) {
            mostrato.append(dati.substr(0, n));
        } else {
            n = 1;
            mostrato += fuga(static_cast<unsigned char>(dati[0]));
        }
        dati.remove_prefix(n);
        caratteri++;
    }
    return mostrato;
}
