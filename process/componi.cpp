/*
 * One walk over the template serves two sinks: a string that grows, and a fixed buffer that takes
 * what fits, so both read the places alike.
 */
#include "process/componi.h"

#include <algorithm>
#include <cstddef>

namespace {

// Walks `modello`, handing `aggiungi` each run of its own text and each piece a place names.
template <typename Aggiungi>
void riempi(std::string_view modello, std::initializer_list<std::string_view> parti, Aggiungi aggiungi) {
    std::size_t prossimo = 0;
    for (std::size_t i = 0; i < modello.size(); i++) {
        // A '%' that ends the template is plain text; past this test modello[i + 1] exists.
        if (modello[i] != '%' || i + 1 == modello.size()) {
            aggiungi(modello.substr(i, 1));
            continue;
        }
        std::size_t j = i + 1;
        std::size_t numero = 0;
        while (j < modello.size() && modello[j] >= '0' && modello[j] <= '9') {
            numero = numero * 10 + static_cast<std::size_t>(modello[j] - '0');
            j++;
        }
        // For "%2$s" numero is 2 and j stops on the '$'; "%0$s" is no place, which keeps numero -
        // 1 from wrapping.
        bool posizionale = numero > 0 && j + 1 < modello.size() && modello[j] == '$' && modello[j + 1] == 's';
        if (modello[i + 1] == '%') {
            aggiungi("%");
            i++;
        } else if (modello[i + 1] == 's') {
            // A place with no piece left gives nothing; numbered places do not move prossimo.
            if (prossimo < parti.size()) aggiungi(parti.begin()[prossimo++]);
            i++;
        } else if (posizionale) {
            if (numero <= parti.size()) aggiungi(parti.begin()[numero - 1]);
            i = j + 1;
        } else {
            // Only the '%' goes out here, and the next turns read what follows it: "%d" stays
            // "%d".
            aggiungi("%");
        }
    }
}

}  // namespace

std::string componi(std::string_view modello, std::initializer_list<std::string_view> parti) {
    std::string testo;
    riempi(modello, parti, [&](std::string_view pezzo) { testo += pezzo; });
    return testo;
}

std::size_t componi_in(char* destinazione, std::size_t spazio, std::string_view modello,
                       std::initializer_list<std::string_view> parti) {
    std::size_t n = 0;
    riempi(modello, parti, [&](std::string_view pezzo) {
        // One byte is kept for the NUL: with spazio 8 and n 5, at most 2 bytes enter. Once a piece
        // is cut, later ones add nothing.
        std::size_t entra = spazio > n + 1 ? std::min(pezzo.size(), spazio - n - 1) : 0;
        pezzo.copy(destinazione + n, entra);
        n += entra;
    });
    if (spazio > 0) destinazione[n] = '\0';
    return n;
}
