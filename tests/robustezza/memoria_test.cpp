// An X server that cannot attach the programs' shared memory: one in an IPC namespace of its own,
// as in a container or a sandbox that shares the X socket and not SysV IPC. The programs draw
// through the connection instead, the very pixels of the model's window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "modello.h"
#include "supporto.h"

using namespace supporto;

namespace {

class MemoriaSeparata : public testing::TestWithParam<const modello::classificatore*> {};

}  // namespace

TEST_P(MemoriaSeparata, ClassifierDrawsTheModelsWindow) {
    if (!memoria_separabile()) GTEST_SKIP() << "cannot give the X server an IPC namespace of its own (root)";
    const modello::classificatore& c = *GetParam();
    const unsigned seme = 11;
    std::vector<modello::punto_classificato> punti = modello::punti(c, seme);
    std::string testo;
    for (const modello::punto_classificato& q : punti) testo += modello::riga(q);
    Immagine attesa = modello::fotogramma(c, punti);

    Xvfb x(false, true);
    Processo p(avvio{.eseguibile = programma(c.nome), .seme = seme, .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(120)) << "never reached its key wait: " << p.errori();
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == attesa.pixel; });
    EXPECT_TRUE(im.pixel == attesa.pixel) << "the window is not the model's";
    if (im.pixel != attesa.pixel) salva_ppm(im, ::testing::TempDir() + c.nome + "-memoria-separata.ppm");
    EXPECT_EQ(p.uscita(), testo);
    premi_tasto();
    ASSERT_TRUE(p.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
    EXPECT_EQ(p.errori(), "");
}

INSTANTIATE_TEST_SUITE_P(Classificatori, MemoriaSeparata,
                         testing::Values(&modello::unit_classifier(), &modello::net_classifier()),
                         [](const testing::TestParamInfo<const modello::classificatore*>& info) {
                             return info.param->nome;
                         });
