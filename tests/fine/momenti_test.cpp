// A signal at each moment of a run that matters, raised from inside the program by a preloaded
// hook: it ends the program with that very signal (128 + n in a shell), never with a crash, and
// the window's shared memory is not left behind, not even by SIGKILL, which nothing can catch;
// one ignored at start changes nothing, and the run ends with its key as usual.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "comune.h"
#include "supporto.h"

using namespace supporto;

namespace {

struct caso {
    const char* momento;  // as segnale_al_momento.c names it
    const char* nome;     // program, or test build
    int segnale;
    long volta;             // for "printf": which call
    bool ignorato = false;  // ignored at start, as `prog &` from a script or nohup leave it
};

std::string nome_caso(const caso& c) {
    return std::string(c.momento) + "_" + c.nome + "_" + sigabbrev_np(c.segnale) +
           (c.ignorato ? "_Ignored" : "");
}

void PrintTo(const caso& c, std::ostream* os) { *os << nome_caso(c); }

class SegnaleAlMomento : public testing::TestWithParam<caso> {};

std::string eseguibile(const std::string& nome) {
    return nome.find("_porta_") != std::string::npos ? variante(nome) : programma(nome);
}

}  // namespace

TEST_P(SegnaleAlMomento, EndsWithThatSignal) {
    const caso& c = GetParam();
    Xvfb x;
    cartella_temporanea cartella;
    std::string segno = (cartella.percorso / "segnalato").string();
    std::string attesa = (cartella.percorso / "attesa").string();
    std::vector<std::string> ambiente =
        con_precarica(con_seme(fine::SEME), precaricata("segnale_al_momento"));
    ambiente = con_precarica(ambiente, precaricata("attesa_segnalata"));
    ambiente.push_back(std::string("PERCETTRONI_MOMENTO=") + c.momento);
    ambiente.push_back("PERCETTRONI_SEGNALE=" + std::to_string(c.segnale));
    ambiente.push_back("PERCETTRONI_VOLTA=" + std::to_string(c.volta));
    ambiente.push_back("PERCETTRONI_SEGNALATO=" + segno);
    ambiente.push_back("PERCETTRONI_ATTESA=" + attesa);
    std::vector<int> ignorati;
    if (c.ignorato) ignorati.push_back(c.segnale);
    Processo p(avvio{.eseguibile = eseguibile(c.nome), .ambiente = ambiente, .ignorati = ignorati});
    if (std::string(c.momento) == "uscita" || c.ignorato) {
        // The key that starts the exit, or ends a run the ignored signal left going, once the
        // program waits for it.
        for (double limite = adesso() + 60; !esiste(attesa) && adesso() < limite && p.vivo();) dormi(0.01);
        ASSERT_TRUE(esiste(attesa)) << "never reached its key wait; " << p.errori();
        premi_tasto();
    }
    ASSERT_TRUE(p.attendi(60)) << "still running";
    EXPECT_TRUE(esiste(segno)) << "the moment never came";
    EXPECT_EQ(descrivi_stato(p.stato()), c.ignorato ? "exit status 0" : descrivi_stato(c.segnale))
        << p.errori();
    EXPECT_EQ(p.errori(), "");
    EXPECT_EQ(fine::segmenti_lasciati(p.pid()), 0) << "shared memory left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Momenti, SegnaleAlMomento,
    testing::Values(
        caso{"lucchetto", "unit_classifier", SIGTERM, 0}, caso{"lucchetto", "net_trainer", SIGINT, 0},
        caso{"lucchetto", "unit_trainer", SIGHUP, 0}, caso{"chiamata_x", "unit_trainer", SIGHUP, 0},
        caso{"chiamata_x", "net_classifier", SIGTERM, 0},
        // Ignored when the program started: the window's creation does not make it
        // deadly, whatever it does meanwhile with the other signals.
        caso{"mappa", "unit_classifier", SIGINT, 0, true}, caso{"mappa", "net_trainer", SIGHUP, 0, true},
        // Between the library's start-up and the window, the program's own default
        // action: the library's handler would shut it down and say so on stderr.
        caso{"tastiera", "unit_trainer", SIGTERM, 0}, caso{"tastiera", "net_classifier", SIGINT, 0},
        caso{"printf", "unit_trainer_porta_XOR", SIGINT, 100000},
        caso{"printf", "net_classifier", SIGTERM, 5000}, caso{"pausa", "unit_trainer", SIGTERM, 0},
        caso{"pausa", "net_trainer_porta_XOR", SIGINT, 0}, caso{"tasto", "unit_classifier", SIGHUP, 0},
        caso{"tasto", "net_trainer", SIGTERM, 0}, caso{"uscita", "net_classifier", SIGTERM, 0},
        caso{"uscita", "unit_trainer", SIGINT, 0}),
    [](const testing::TestParamInfo<caso>& info) { return nome_caso(info.param); });

// SIGKILL once the X server holds the window's segment, and during the replay: the segment was
// marked for removal when it was made, so the system frees it once the server lets it go.
INSTANTIATE_TEST_SUITE_P(Uccisioni, SegnaleAlMomento,
                         testing::Values(caso{"chiamata_x", "unit_classifier", SIGKILL, 0},
                                         caso{"pausa", "unit_trainer", SIGKILL, 0}),
                         [](const testing::TestParamInfo<caso>& info) { return nome_caso(info.param); });
