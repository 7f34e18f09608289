/*
 * A single left-to-right pass builds the text; inserted pieces are not scanned again, so a "%s"
 * inside one stays as it is.
 */
#include "process/componi.h"

#include <cstddef>
#include <vector>

std::string componi(std::string_view modello, std::initializer_list<std::string_view> parti) {
    std::vector<std::string_view> pezzi(parti);
    std::string testo;
    std::size_t prossimo = 0;
    for (std::size_t i = 0; i < modello.size(); i++) {
        // A "%" ending the template is copied, which keeps modello[i + 1] below in range.
        if (modello[i] != '%' || i + 1 == modello.size()) {
            testo += modello[i];
            continue;
        }
        std::size_t j = i + 1;
        std::size_t numero = 0;
        while (j < modello.size() && modello[j] >= '0' && modello[j] <= '9') {
            numero = numero * 10 + static_cast<std::size_t>(modello[j] - '0');
            j++;
        }
        // For "%2$s", j stops on "$" with numero 2: pezzi[1] is added and i lands on the "s".
        bool posizionale = numero > 0 && j + 1 < modello.size() && modello[j] == '$' && modello[j + 1] == 's';
        if (modello[i + 1] == '%') {
            testo += '%';
            i++;
        } else if (modello[i + 1] == 's') {
            // With no piece left the "%s" vanishes; numbered ones don't advance prossimo.
            if (prossimo < pezzi.size()) testo += pezzi[prossimo++];
            i++;
        } else if (posizionale) {
            if (numero <= pezzi.size()) testo += pezzi[numero - 1];
            i = j + 1;
        } else {
            // Only the "%" is copied here, so "%d" comes out unchanged.
            testo += '%';
        }
    }
    return testo;
}
