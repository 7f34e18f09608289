#include "aiuti.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "glifi.h"

using supporto::Immagine;
using supporto::rgb;

::testing::AssertionResult stesso_testo(const std::string& atteso, const std::string& ottenuto) {
    if (atteso == ottenuto) return ::testing::AssertionSuccess();
    size_t primo = 0;
    while (primo < atteso.size() && primo < ottenuto.size() && atteso[primo] == ottenuto[primo]) primo++;
    size_t inizio = atteso.rfind('\n', primo == 0 ? 0 : primo - 1);
    inizio = inizio == std::string::npos ? 0 : inizio + 1;
    long riga = std::count(atteso.begin(), atteso.begin() + static_cast<long>(inizio), '\n') + 1;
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
        return dove != std::string::npos && u.find('\n', dove + marca.size()) != std::string::npos;
    };
    for (double t = 0; t < secondi && !completo(); t += 0.02) {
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
            bool pieno =
                c < static_cast<int>(g[0].size()) && g[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
            if (im.at(colonna + c, riga + r) != (pieno ? colore : supporto::BIANCO)) return false;
        }
    return true;
}

int numero_epoca(const Immagine& im, int massimo) {
    for (int n = 1; n <= massimo; n++)
        if (mostra_testo(im, std::to_string(n), 750, 20, supporto::ROSSO, 50)) return n;
    return 0;
}

segmento estremi(simulatore::linea l) {
    double sinistra = l.m * (-3) + l.q;
    double destra = l.m * 3 + l.q;
    return {100, 300 - static_cast<int>(100 * sinistra), 700, 300 - static_cast<int>(100 * destra)};
}

namespace {

// Points of the segment, one per pixel step along its longer side.
std::vector<std::pair<int, int>> punti(segmento s, int scarto) {
    int dc = s.c1 - s.c0, dr = s.r1 - s.r0;
    int passi = std::max(std::abs(dc), std::abs(dr));
    bool ripida = std::abs(dr) > std::abs(dc);
    std::vector<std::pair<int, int>> p;
    for (int k = 0; k <= passi; k++) {
        int c = s.c0 + static_cast<int>(std::lround(dc * static_cast<double>(k) / passi));
        int r = s.r0 + static_cast<int>(std::lround(dr * static_cast<double>(k) / passi));
        if (ripida)
            c += scarto;
        else
            r += scarto;
        p.push_back({c, r});
    }
    return p;
}

// Inside the window, and clear of the discs and of the texts in the top rows.
bool osservabile(int c, int r) {
    if (c < 1 || c > 798 || r < 1 || r > 598 || r < 45) return false;
    const int dischi[4][2] = {{400, 300}, {400, 200}, {500, 300}, {500, 200}};
    for (const auto& d : dischi)
        if (std::abs(c - d[0]) <= 5 && std::abs(r - d[1]) <= 5) return false;
    return true;
}

bool vicino(const Immagine& im, int c, int r, rgb colore) {
    for (int dr = -1; dr <= 1; dr++)
        for (int dc = -1; dc <= 1; dc++)
            if (im.at(c + dc, r + dr) == colore) return true;
    return false;
}

double quota(const Immagine& im, segmento s, rgb colore, int scarto) {
    int visti = 0, colorati = 0;
    for (auto [c, r] : punti(s, scarto)) {
        if (!osservabile(c, r)) continue;
        visti++;
        colorati += vicino(im, c, r, colore);
    }
    return visti == 0 ? -1 : static_cast<double>(colorati) / visti;
}

}  // namespace

double quota_sul_segmento(const Immagine& im, segmento s, rgb colore) { return quota(im, s, colore, 0); }

double quota_accanto(const Immagine& im, segmento s, rgb colore, int scarto) {
    return quota(im, s, colore, scarto);
}
