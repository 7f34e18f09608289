// The manual pages of this build, as they are installed: compressed the way Debian wants them,
// rendered by man without a warning, and with the sections a student looks for.
#include <gtest/gtest.h>

#include <string>

#include "comandi.h"
#include "supporto.h"

using namespace comandi;

namespace {

class Manuale : public testing::TestWithParam<const char*> {
  protected:
    fs::path pagina() const { return fs::path(PERCETTRONI_MANUALI) / (std::string(GetParam()) + ".1.gz"); }
};

}  // namespace

// gzip -9n: maximum compression flag, and neither a file name nor a time stamp in the header.
TEST_P(Manuale, CompressedWithoutNameOrTime) {
    std::string dati = supporto::leggi_file(pagina().string());
    ASSERT_GE(dati.size(), 18u) << pagina();
    EXPECT_EQ(static_cast<unsigned char>(dati[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(dati[1]), 0x8b);
    EXPECT_EQ(dati[3] & 0x08, 0) << "file name stored";
    EXPECT_EQ(dati.substr(4, 4), std::string(4, '\0')) << "time stamp stored";
    EXPECT_EQ(dati[8], 2) << "not compressed with -9";
}

// The way lintian renders a page: every groff warning on, output thrown away, stderr kept.
TEST_P(Manuale, RendersWithoutWarnings) {
    int stato = 0;
    std::string messaggi =
        esegui_comunque("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                            tra_apici(pagina()) + " 2>&1 >/dev/null",
                        &stato);
    EXPECT_EQ(stato, 0) << messaggi;
    EXPECT_EQ(messaggi, "");
    // whatis and apropos read the NAME line.
    EXPECT_EQ(esegui("lexgrog " + tra_apici(pagina())).find(pagina().string() + ": \"" + GetParam() + " - "),
              0u);
}

TEST_P(Manuale, TellsHowItEndsAndWhatItReads) {
    // Wide enough that no paragraph is broken, hyphenated or stretched.
    std::string testo = esegui("LC_ALL=C.UTF-8 MANWIDTH=1000 man -l " + tra_apici(pagina()));
    for (const char* sezione :
         {"SYNOPSIS", "DESCRIPTION", "HOW IT ENDS", "EXIT STATUS", "ENVIRONMENT", "SEE ALSO"})
        EXPECT_NE(testo.find(std::string("\n") + sezione + "\n"), std::string::npos) << sezione;
    // A signal's status as a shell reports it (128 + n), and the README wherever the prefix is.
    for (const char* voce : {"key press", "close button", "DISPLAY", "130 for SIGINT", "README.md",
                             "share/doc/percettroni under"})
        EXPECT_NE(testo.find(voce), std::string::npos) << voce;
}

INSTANTIATE_TEST_SUITE_P(Programmi, Manuale,
                         testing::Values("unit_trainer", "net_trainer", "unit_classifier", "net_classifier"));
