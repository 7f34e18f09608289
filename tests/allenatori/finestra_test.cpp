#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

// The segment is drawn in `colore` and nothing of that colour runs beside it.
void controlla_linea(const Immagine& im, linea l, rgb colore, const char* nome) {
    segmento s = estremi(l);
    SCOPED_TRACE(std::string(nome) + " from (" + std::to_string(s.c0) + "," + std::to_string(s.r0) +
                 ") to (" + std::to_string(s.c1) + "," + std::to_string(s.r1) + ")");
    double sopra = quota_sul_segmento(im, s, colore);
    ASSERT_GE(sopra, 0) << "no visible part";
    EXPECT_GE(sopra, 0.95);
    EXPECT_LE(quota_accanto(im, s, colore, 6), 0.02);
    EXPECT_LE(quota_accanto(im, s, colore, -6), 0.02);
    // The line stops at columns 100 and 700.
    for (auto [c, r, fuori] :
         {std::array<int, 3>{s.c0, s.r0, s.c0 - 3}, std::array<int, 3>{s.c1, s.r1, s.c1 + 3}}) {
        if (r < 45 || r > 597) continue;
        EXPECT_EQ(im.at(c, r), colore) << "end at (" << c << "," << r << ")";
        for (int dr = -2; dr <= 2; dr++)
            EXPECT_NE(im.at(fuori, r + dr), colore) << "beyond the end, column " << fuori;
    }
}

class RiproduzioneUnita : public ::testing::TestWithParam<unsigned> {};

}  // namespace

// A short AND run replays one frame per epoch, labelled in increasing order, and its last frame
// shows the final unit's line in red and the epoch count.
TEST_P(RiproduzioneUnita, FramesAndFinalLine) {
    const unsigned seme = GetParam();
    corsa_unita attesa = simula_unit_trainer(0, seme);
    ASSERT_TRUE(attesa.convergente);
    ASSERT_GE(attesa.epoche, 4);
    const int n = attesa.epoche;

    Xvfb x;
    Processo p(programma("unit_trainer"), con_seme(seme));
    // The report reaches the file only when the key wait flushes it, after the last frame.
    std::vector<int> visti;
    Immagine im;
    bool in_attesa = false;
    for (int letture = 0; letture < 2000; letture++) {
        im = cattura();
        int e = im.vuota() ? 0 : numero_epoca(im, n);
        if (e != 0 && (visti.empty() || visti.back() != e)) visti.push_back(e);
        if (!in_attesa) in_attesa = p.uscita().find("Epoche necessarie") != std::string::npos;
        if (in_attesa && e == n) break;
        if (!p.vivo()) break;
    }
    ASSERT_TRUE(in_attesa) << p.errori();
    ASSERT_FALSE(visti.empty());
    std::string sequenza;
    for (int e : visti) sequenza += std::to_string(e) + " ";
    SCOPED_TRACE("labels seen: " + sequenza);
    RecordProperty("labels_seen", sequenza);
    for (size_t k = 1; k < visti.size(); k++) EXPECT_LT(visti[k - 1], visti[k]);
    EXPECT_EQ(visti.back(), n);
    EXPECT_GE(visti.size(), 2u);

    EXPECT_TRUE(mostra_testo(im, std::to_string(n), 750, 20, ROSSO, 50));
    EXPECT_TRUE(mostra_testo(im, "Epoca:", 700, 20, ROSSO));
    EXPECT_TRUE(mostra_testo(im, "Percettrone", 10, 10, ROSSO, 120));
    EXPECT_TRUE(mostra_testo(im, "", 10, 20, BIANCO, 80)) << "one-unit legend only";
    controlla_linea(im, attesa.storia.back(), ROSSO, "final line");
    EXPECT_EQ(im.at(500, 200), VERDE) << "the scene of AND";
    EXPECT_EQ(im.at(400, 300), ROSSO);
    EXPECT_EQ(im.conta(BLU), 0);
    if (HasFailure()) salva_ppm(im, "/tmp/riproduzione_unita_" + std::to_string(seme) + ".ppm");

    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}

// Seed 67 ends on a line inside the window, seed 12 on one that leaves it through the top.
INSTANTIATE_TEST_SUITE_P(RiproduzioneAllenatori, RiproduzioneUnita, ::testing::Values(67u, 12u));

// net_trainer as shipped: one frame with the three starting lines, the label 1 and the legend.
TEST(RiproduzioneAllenatori, NetworkSingleFrame) {
    std::array<unita, 3> u = pesi_iniziali_rete();
    Xvfb x;
    Processo p(programma("net_trainer"));
    ASSERT_TRUE(attendi_rapporto(p, RAPPORTO_RETE, 30)) << p.errori();
    Immagine im = attendi_immagine([](const Immagine& i) { return numero_epoca(i, 1) == 1; });
    EXPECT_EQ(numero_epoca(im, 9), 1);
    EXPECT_TRUE(mostra_testo(im, "Percettrone 1", 10, 10, ROSSO, 130));
    EXPECT_TRUE(mostra_testo(im, "Percettrone 2", 10, 20, VERDE, 130));
    EXPECT_TRUE(mostra_testo(im, "Percettrone out", 10, 30, BLU, 130));
    controlla_linea(im, linea_di(u[0]), ROSSO, "p_ext_1");
    controlla_linea(im, linea_di(u[1]), VERDE, "p_ext_2");
    controlla_linea(im, linea_di(u[2]), BLU, "pout");
    if (HasFailure()) salva_ppm(im, "/tmp/riproduzione_rete.ppm");
    premi_tasto();
    ASSERT_TRUE(p.attendi(20));
    EXPECT_TRUE(uscito_con_zero(p.stato()));
}
