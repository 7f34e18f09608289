// A run that loses its window: destroyed by another client while it is being made or mapped, destroyed
// or its X server ended while the trace goes to a file, or a request of its X connection that
// fails. Each ends with status 1 and a line that says what happened; what it wrote is the start
// of its whole text, in whole lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comune.h"
#include "supporto.h"

using namespace supporto;

namespace {

const std::string DISTRUTTA = "Finestra distrutta da un altro programma\n";
const std::string PERSO = "Connessione al display X persa\n";

// ---- A window destroyed while it is being mapped

struct caso_mappa {
    const char* gestore;  // the window manager
    const char* nome;
    long ritardo_us;  // from the map request to the destroy
};

std::string nome_mappa(const caso_mappa& c) {
    return std::string(c.gestore) + "_" + c.nome + "_" + std::to_string(c.ritardo_us) + "us";
}

void PrintTo(const caso_mappa& c, std::ostream* os) { *os << nome_mappa(c); }

class DistruttaAlMappare : public testing::TestWithParam<caso_mappa> {};

}  // namespace

// Under a window manager the map request waits for the manager, and a window destroyed
// meanwhile is never shown. Run after run, the program ends with its line and status 1, leaves
// no shared memory, and has printed whole lines of its text at most.
TEST_P(DistruttaAlMappare, EndsEveryTime) {
    const caso_mappa& c = GetParam();
    Xvfb x{std::string(c.gestore)};
    std::vector<std::string> ambiente =
        con_precarica(con_seme(fine::SEME), precaricata("distruzione_al_mappare"));
    ambiente.push_back("PERCETTRONI_RITARDO_US=" + std::to_string(c.ritardo_us));
    const std::string intero = fine::testo_intero(c.nome);
    for (int volta = 1; volta <= 12; volta++) {
        Processo p(fine::eseguibile(c.nome), ambiente);
        ASSERT_TRUE(p.attendi(20)) << "run " << volta << " hangs; main thread: " << p.dove();
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1") << "run " << volta;
        EXPECT_EQ(p.errori(), DISTRUTTA) << "run " << volta;
        EXPECT_TRUE(fine::righe_iniziali(intero, p.uscita())) << "run " << volta;
        EXPECT_EQ(fine::segmenti_lasciati(p.pid()), 0) << "run " << volta << ": shared memory left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Gestori, DistruttaAlMappare,
                         testing::Values(caso_mappa{"fluxbox", "unit_classifier", 0},
                                         caso_mappa{"fluxbox", "net_trainer", 3000},
                                         caso_mappa{"metacity", "unit_trainer", 0},
                                         caso_mappa{"metacity", "net_classifier", 20000},
                                         caso_mappa{"openbox", "unit_classifier", 0}),
                         [](const testing::TestParamInfo<caso_mappa>& info) {
                             return nome_mappa(info.param);
                         });

// ---- A window destroyed while it is being made

namespace {

struct caso_nascita {
    const char* gestore;  // the window manager
    const char* nome;
};

std::string nome_nascita(const caso_nascita& c) { return std::string(c.gestore) + "_" + c.nome; }

void PrintTo(const caso_nascita& c, std::ostream* os) { *os << nome_nascita(c); }

class DistruttaNascendo : public testing::TestWithParam<caso_nascita> {};

}  // namespace

// Another client destroys the window 0 to 6 ms after the X server made it, every 500 us: while
// the library still makes it at its start, names it, asks the server about shared memory, or
// maps it. Every run ends with the program's own line and status 1, never Xlib's raw text of the
// failed request nor a hang, has printed whole lines of its text at most, and leaves no shared
// memory.
TEST_P(DistruttaNascendo, EndsWithItsOwnLine) {
    const caso_nascita& c = GetParam();
    Xvfb x{std::string(c.gestore)};
    const std::string intero = fine::testo_intero(c.nome);
    for (long us = 0; us <= 6000; us += 500) {
        std::vector<std::string> ambiente =
            con_precarica(con_seme(fine::SEME), precaricata("distruzione_alla_nascita"));
        ambiente.push_back("PERCETTRONI_RITARDO_US=" + std::to_string(us));
        Processo p(fine::eseguibile(c.nome), ambiente);
        ASSERT_TRUE(p.attendi(20)) << us << " us: hangs; main thread: " << p.dove();
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1") << us << " us";
        EXPECT_EQ(p.errori(), DISTRUTTA) << us << " us";
        EXPECT_TRUE(fine::righe_iniziali(intero, p.uscita())) << us << " us";
        EXPECT_EQ(fine::segmenti_lasciati(p.pid()), 0) << us << " us: shared memory left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gestori, DistruttaNascendo,
    testing::Values(caso_nascita{"fluxbox", "unit_classifier"}, caso_nascita{"fluxbox", "net_trainer"},
                    caso_nascita{"openbox", "unit_trainer"}, caso_nascita{"metacity", "net_classifier"}),
    [](const testing::TestParamInfo<caso_nascita>& info) { return nome_nascita(info.param); });

// ---- The window lost while stdout is a file

namespace {

enum class perdita { finestra, server };
enum class momento { traccia, replay, attesa };

struct caso_corsa {
    momento quando;
    perdita come;
};

std::string nome_corsa(const caso_corsa& c) {
    const char* quando[] = {"DuringTrace", "DuringReplay", "AtWait"};
    return std::string(quando[static_cast<int>(c.quando)]) +
           (c.come == perdita::finestra ? "_WindowDestroyed" : "_ServerEnded");
}

void PrintTo(const caso_corsa& c, std::ostream* os) { *os << nome_corsa(c); }

class PerditaSuFile : public testing::TestWithParam<caso_corsa> {};

// The puts at which the loss comes during the trace, early in it, where what the file holds so
// far (whole blocks of 4096 bytes) ends inside a line.
const int PUTS_NELLA_TRACCIA = 1234;

}  // namespace

// `net_trainer --gate XOR > file`: the loss during the trace leaves the file on a whole line, a
// start of the trace; during the replay or at the key wait, the whole text (it was out before
// the replay began).
TEST_P(PerditaSuFile, LeavesWholeLines) {
    const caso_corsa& c = GetParam();
    std::optional<Xvfb> x;
    x.emplace();
    std::vector<std::string> ambiente;
    if (c.quando == momento::traccia) {
        ambiente = con_precarica({}, precaricata("perdita_al_momento"));
        ambiente.push_back("PERCETTRONI_VOLTA=" + std::to_string(PUTS_NELLA_TRACCIA));
        ambiente.push_back(std::string("PERCETTRONI_PERDITA=") +
                           (c.come == perdita::finestra ? "finestra" : "server"));
        ambiente.push_back("PERCETTRONI_SERVER=" + std::to_string(x->pid()));
    }
    bool in_attesa = c.quando == momento::attesa;
    Processo p(avvio{.eseguibile = programma("net_trainer"),
                     .argomenti = {"--gate", "XOR"},
                     .ambiente = ambiente,
                     .segna_attesa = in_attesa,
                     .pause_nulle = in_attesa});
    const std::string intero = fine::testo_intero("net_trainer_porta_XOR");
    if (c.quando != momento::traccia) {
        if (in_attesa) {
            ASSERT_TRUE(p.attendi_attesa(120)) << p.errori();
        } else {
            ASSERT_TRUE(p.attendi_testo(righe(intero).back(), 120)) << p.errori();
        }
        if (c.come == perdita::finestra) {
            ASSERT_EQ(fine::distruggi_finestre(), 1);
        } else {
            x.reset();
        }
    }
    ASSERT_TRUE(p.attendi(30)) << "still running; main thread: " << p.dove();
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
    EXPECT_EQ(p.errori(), c.come == perdita::finestra ? DISTRUTTA : PERSO);
    std::string scritto = p.uscita();
    if (c.quando == momento::traccia) {
        EXPECT_TRUE(fine::righe_iniziali(intero, scritto));
        EXPECT_LT(scritto.size(), intero.size()) << "the whole trace, though cut short";
    } else {
        EXPECT_EQ(scritto, intero);
    }
}

INSTANTIATE_TEST_SUITE_P(Momenti, PerditaSuFile,
                         testing::Values(caso_corsa{momento::traccia, perdita::finestra},
                                         caso_corsa{momento::traccia, perdita::server},
                                         caso_corsa{momento::replay, perdita::finestra},
                                         caso_corsa{momento::replay, perdita::server},
                                         caso_corsa{momento::attesa, perdita::finestra},
                                         caso_corsa{momento::attesa, perdita::server}),
                         [](const testing::TestParamInfo<caso_corsa>& info) {
                             return nome_corsa(info.param);
                         });

// ---- What the run owes, after the loss

// A file the run had still to write, and output it could not write, are said after the loss's
// line, as any other end of the run says them, and the status stays 1.
TEST(PerditaConDebiti, SaysTheLinesTheRunOwes) {
    {
        cartella_temporanea cartella;
        std::string png = (cartella.percorso / "quadro.png").string();
        Xvfb x;
        Processo p(avvio{.eseguibile = programma("net_trainer"),
                         .argomenti = {"--pause", "2000", "--save", png},
                         .segna_attesa = true});
        ASSERT_TRUE(p.attendi_replay(60)) << p.errori();
        ASSERT_EQ(fine::distruggi_finestre(), 1);
        ASSERT_TRUE(p.attendi(30)) << "still running; main thread: " << p.dove();
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
        EXPECT_EQ(p.errori(), DISTRUTTA + "net_trainer: «" + png +
                                  "» non scritto: il programma è finito prima che fosse completo\n");
        EXPECT_TRUE(std::filesystem::is_empty(cartella.percorso));
    }
    {
        std::optional<Xvfb> x;
        x.emplace();
        Processo p(avvio{.eseguibile = programma("unit_classifier"),
                         .seme = fine::SEME,
                         .stdout_a = destino::piena,
                         .segna_attesa = true});
        ASSERT_TRUE(p.attendi_attesa(60)) << p.errori();
        x.reset();
        ASSERT_TRUE(p.attendi(30)) << "still running; main thread: " << p.dove();
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
        EXPECT_EQ(p.errori(), PERSO + "unit_classifier: write error: No space left on device\n");
    }
}

// ---- A request that fails

namespace {

struct caso_errore {
    const char* errore;  // as errore_x_forzato.c names it
    bool sincrono;       // the error comes back on the main thread, inside its X call
    const char* lingua;  // "" for none
};

std::string nome_errore(const caso_errore& c) {
    return std::string(c.errore) + (c.sincrono ? "_MainThread" : "_LaterThread") +
           (c.lingua[0] != '\0' ? "_English" : "");
}

void PrintTo(const caso_errore& c, std::ostream* os) { *os << nome_errore(c); }

class RichiestaFallita : public testing::TestWithParam<caso_errore> {};

}  // namespace

// The line names the error and the request in the words of Xlib's error database (which has them
// in English only), and keeps their numbers; the words around them are the user's language.
TEST_P(RichiestaFallita, SaysWhatFailedInWords) {
    const caso_errore& c = GetParam();
    Xvfb x;
    std::vector<std::string> ambiente =
        con_precarica(c.lingua[0] != '\0' ? in_lingua(c.lingua) : std::vector<std::string>{},
                      precaricata("errore_x_forzato"));
    ambiente.push_back(std::string("PERCETTRONI_ERRORE=") + c.errore);
    ambiente.push_back(std::string("PERCETTRONI_ATTESA=") + (c.sincrono ? "sync" : "flush"));
    Processo p(avvio{.eseguibile = programma("unit_classifier"), .ambiente = ambiente, .seme = fine::SEME});
    ASSERT_TRUE(p.attendi(30)) << "still running; main thread: " << p.dove();
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
    std::string atteso;
    if (std::string(c.errore) == "pixmap") {
        atteso = c.lingua[0] != '\0'
                     ? "X display error: BadPixmap (invalid Pixmap parameter) in the request X_FreePixmap "
                       "(code 4, request 54)\n"
                     : "Errore del display X: BadPixmap (invalid Pixmap parameter) nella richiesta "
                       "X_FreePixmap (codice 4, richiesta 54)\n";
    } else {
        auto [maggiore, primo_errore] = fine::codici_estensione("MIT-SHM");
        ASSERT_GT(maggiore, 0) << "no MIT-SHM on the test's server";
        atteso =
            "Errore del display X: BadShmSeg (invalid shared segment parameter) nella richiesta MIT-SHM "
            "X_ShmDetach (codice " +
            std::to_string(primo_errore) + ", richiesta " + std::to_string(maggiore) + ")\n";
    }
    EXPECT_EQ(p.errori(), atteso);
    EXPECT_TRUE(fine::righe_iniziali(fine::testo_intero("unit_classifier"), p.uscita()));
}

INSTANTIATE_TEST_SUITE_P(Errori, RichiestaFallita,
                         testing::Values(caso_errore{"pixmap", true, ""}, caso_errore{"pixmap", false, ""},
                                         caso_errore{"shm", false, ""},
                                         caso_errore{"pixmap", true, "en_US.UTF-8"}),
                         [](const testing::TestParamInfo<caso_errore>& info) {
                             return nome_errore(info.param);
                         });
