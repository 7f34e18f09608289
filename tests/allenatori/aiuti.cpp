/*
 * Compares what a trainer prints and shows with what the tests expect. Two of the functions poll a
 * running child's output until a marker or a byte count appears, and the text comparison then
 * points at the first line that differs. On the picture side, pixels are matched against glyph
 * bitmaps, and a whole expected frame is built from the gate, its lines and its units, to be
 * compared pixel by pixel. Nothing is shared between calls: each works on its arguments alone.
 */
#include "aiuti.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "glifi.h"
#include "modello.h"

using supporto::Immagine;
using supporto::rgb;

::testing::AssertionResult stesso_testo(const std::string& atteso, const std::string& ottenuto) {
    if (atteso == ottenuto) return ::testing::AssertionSuccess();
    size_t primo = 0;
    while (primo < atteso.size() && primo < ottenuto.size() && atteso[primo] == ottenuto[primo]) primo++;
    // The search starts one byte before the difference, so when the differing byte is itself a
    // newline, the line it ends is reported. For "a\nbc" against "a\nbd", primo is 3, the newline
    // is found at 1, inizio becomes 2 and riga 2.
    size_t inizio = atteso.rfind('\n', primo == 0 ? 0 : primo - 1);
    inizio = inizio == std::string::npos ? 0 : inizio + 1;
    long riga = std::count(atteso.begin(), atteso.begin() + static_cast<long>(inizio), '\n') + 1;
    // One offset serves both texts because they are equal up to primo. On a last line without a
    // newline, the oversized count makes append stop at the end of the text.
    auto linea = [&](const std::string& t) {
        if (inizio >= t.size()) return std::string("<end of text>");
        // Built forwards: a prefix inserted in front of a temporary trips g++ 12's -Wrestrict at -O3.
        return std::string("[").append(t, inizio, t.find('\n', inizio) - inizio).append("]");
    };
    return ::testing::AssertionFailure()
           << "texts differ from byte " << primo << " (line " << riga << "; sizes " << atteso.size()
           << " expected, " << ottenuto.size() << " got)\n expected: " << linea(atteso)
           << "\n      got: " << linea(ottenuto);
}

bool attendi_rapporto(supporto::Processo& p, const std::string& marca, double secondi) {
    auto completo = [&] {
        std::string u = p.uscita();
        size_t dove = u.find(marca);
        // The newline is sought after the marker, so a report line still being written does not
        // count as complete.
        return dove != std::string::npos && u.find('\n', dove + marca.size()) != std::string::npos;
    };
    for (double t = 0; t < secondi && !completo(); t += 0.02) {
        // The output is read once more after the child ends, since its last bytes may have come
        // after the loop's test.
        if (!p.vivo()) return completo();
        usleep(20000);
    }
    return completo();
}

::testing::AssertionResult uscito_con_zero(int stato) {
    if (WIFEXITED(stato) && WEXITSTATUS(stato) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wait status " << stato;
}

bool mostra_testo(const Immagine& im, const std::string& testo, int colonna, int riga, rgb colore,
                  int larghezza) {
    std::vector<std::string> g = glifi(testo);
    if (g.empty()) return false;
    // An empty text asks for a box with nothing painted in it.
    int w = std::max(larghezza, static_cast<int>(g[0].size()));
    for (int r = 0; r < static_cast<int>(g.size()); r++)
        for (int c = 0; c < w; c++) {
            // The width test comes first: columns past the glyphs must be white and are never
            // looked up in g.
            bool pieno =
                c < static_cast<int>(g[0].size()) && g[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
            if (im.at(colonna + c, riga + r) != (pieno ? colore : supporto::BIANCO)) return false;
        }
    return true;
}

int numero_epoca(const Immagine& im, int massimo) {
    // The 50-pixel box must be white beyond the digits, which keeps 1 from matching the front of
    // 12.
    for (int n = 1; n <= massimo; n++)
        if (mostra_testo(im, std::to_string(n), 750, 20, supporto::ROSSO, 50)) return n;
    return 0;
}

namespace {

// 300 - trunc(100 * altezza) when both steps fit in an int.
bool riga_intera(double altezza, int* riga) {
    double scalata = 100 * altezza;
    // Written as a negation so that NaN is refused too. The bounds are exclusive because the cast
    // drops the fraction: -2147483648.5 still fits.
    if (!(scalata > -2147483649.0 && scalata < 2147483648.0)) return false;
    // The subtraction needs the wider type, as 300 + 2147483648 exceeds an int. A height of -0.125
    // gives -12.5, cut to -12, hence row 312.
    long long r = 300LL - static_cast<long long>(scalata);
    if (r < -2147483648LL || r > 2147483647LL) return false;
    *riga = static_cast<int>(r);
    return true;
}

}  // namespace

bool estremi(simulatore::linea l, segmento* s) {
    double sinistra = l.m * (-3) + l.q;
    double destra = l.m * 3 + l.q;
    s->c0 = 100;
    s->c1 = 700;
    // When the left end fails, r1 is left unset, so the segment may be used only on true.
    return riga_intera(sinistra, &s->r0) && riga_intera(destra, &s->r1);
}

supporto::Immagine quadro_atteso(int porta, int legenda, const linee_colorate& linee, int epoca,
                                 const std::vector<simulatore::unita>& ombra,
                                 const modello::aggiunte& aggiunte) {
    int tabella[4];
    for (int i = 0; i < 4; i++) tabella[i] = simulatore::bersaglio(porta, i);
    std::vector<modello::tratto> tratti;
    for (const auto& [l, colore] : linee) {
        segmento s{};
        if (estremi(l, &s)) tratti.push_back({s.c0, s.r0, s.c1, s.r1, colore});
    }
    std::vector<modello::pesi> unita;
    for (const simulatore::unita& u : ombra) unita.push_back({u.w1, u.w2, u.bias});
    return modello::fotogramma_riproduzione(simulatore::nome_porta(porta), tabella, legenda, tratti, epoca,
                                            unita, aggiunte);
}

std::string differenze(const supporto::Immagine& im, const supporto::Immagine& atteso) {
    if (im.pixel.size() != atteso.pixel.size()) return "no screen could be read";
    // Every differing pixel is counted, but only the first eight, row by row, are listed.
    long quante = 0;
    std::string elenco;
    for (int r = 0; r < atteso.altezza; r++)
        for (int c = 0; c < atteso.larghezza; c++)
            if (im.at(c, r) != atteso.at(c, r) && ++quante <= 8)
                elenco += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
    return quante == 0 ? "" : std::to_string(quante) + " pixels differ:" + elenco;
}

bool attendi_byte(supporto::Processo& p, size_t byte, double secondi) {
    double limite = supporto::adesso() + secondi;
    while (p.uscita().size() < byte) {
        if (supporto::adesso() > limite || !p.vivo()) return p.uscita().size() >= byte;
        supporto::dormi(0.02);
    }
    return true;
}
