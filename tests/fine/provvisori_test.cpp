// On a file system with no unnamed files the picture and the film are written to hidden files
// beside their targets: no ending of the run but SIGKILL leaves one behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comune.h"
#include "supporto.h"

using namespace supporto;

namespace {

enum class fine_corsa { finestra_distrutta, server_finito, chiusura_nella_pausa, segnale };

struct caso_provvisori {
    const char* nome;
    fine_corsa come;
    int stato;              // the wait status: an exit status times 256, or the signal
    const char* riga;       // the line of what ended the run, before those of the files not written
    bool file_non_scritti;  // the two lines of the files follow it
};

// The line of a file the run ended before.
std::string non_scritto(const std::string& percorso) {
    return "net_trainer: «" + percorso + "» non scritto: il programma è finito prima che fosse completo\n";
}

void PrintTo(const caso_provvisori& c, std::ostream* os) { *os << c.nome; }

class Provvisori : public testing::TestWithParam<caso_provvisori> {};

// The names in the folder, sorted.
std::vector<std::string> nomi_in(const std::filesystem::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        nomi.push_back(voce.path().filename().string());
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

}  // namespace

// Ended during the replay's pause, with the hidden files there to see, the run leaves the folder
// as it found it: empty.
TEST_P(Provvisori, NoneLeftBehind) {
    const caso_provvisori& c = GetParam();
    cartella_temporanea cartella;
    std::optional<Xvfb> x;
    x.emplace();
    const std::string png = (cartella.percorso / "s.png").string();
    const std::string gif = (cartella.percorso / "f.gif").string();
    Processo p(avvio{.eseguibile = programma("net_trainer"),
                     .argomenti = {"--pause", "5000", "--save", png, "--film", gif},
                     .ambiente = con_precarica({}, precaricata("senza_file_anonimi")),
                     .segna_attesa = true});
    ASSERT_TRUE(p.attendi_replay(60)) << p.errori();
    std::vector<std::string> prima = nomi_in(cartella.percorso);
    ASSERT_EQ(prima.size(), 2U);
    EXPECT_EQ(prima[0].rfind(".f.gif.", 0), 0U) << prima[0];
    EXPECT_EQ(prima[1].rfind(".s.png.", 0), 0U) << prima[1];
    switch (c.come) {
        case fine_corsa::finestra_distrutta:
            ASSERT_EQ(fine::distruggi_finestre(), 1);
            break;
        case fine_corsa::server_finito:
            x.reset();
            break;
        case fine_corsa::chiusura_nella_pausa:
            ASSERT_EQ(chiedi_chiusura(chiusura::messaggio), 1);
            break;
        case fine_corsa::segnale:
            kill(p.pid(), SIGTERM);
            break;
    }
    ASSERT_TRUE(p.attendi(30)) << "still running; main thread: " << p.dove();
    EXPECT_EQ(descrivi_stato(p.stato()), descrivi_stato(c.stato));
    EXPECT_EQ(p.errori(), c.riga + (c.file_non_scritti ? non_scritto(png) + non_scritto(gif) : ""));
    EXPECT_EQ(nomi_in(cartella.percorso), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Fini, Provvisori,
    testing::Values(caso_provvisori{"WindowDestroyed", fine_corsa::finestra_distrutta, 1 << 8,
                                    "Finestra distrutta da un altro programma\n", true},
                    caso_provvisori{"ServerEnded", fine_corsa::server_finito, 1 << 8,
                                    "Connessione al display X persa\n", true},
                    caso_provvisori{"CloseInThePause", fine_corsa::chiusura_nella_pausa, 1 << 8, "", true},
                    caso_provvisori{"Signal", fine_corsa::segnale, SIGTERM, "", false}),
    [](const testing::TestParamInfo<caso_provvisori>& info) { return std::string(info.param.nome); });
