// What the programs print is never lost in silence, and the window answers while the output
// waits: lost output ends a run with status 1 and a line on stderr; a signal during the replay
// leaves the whole trace in a file; a close ends a program whose stdout is blocked, or sent as
// soon as the window shows; a close during a trace saved to a file ends it at its next line; a
// window destroyed by another client ends it like a lost X server.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comune.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

std::string eseguibile(const std::string& nome) {
    return nome.find("_porta_") != std::string::npos ? variante(nome) : programma(nome);
}

// The start of the whole text, and not all of it.
testing::AssertionResult parte_iniziale(const std::string& intero, const std::string& avuto) {
    if (avuto.size() >= intero.size()) return testing::AssertionFailure() << "the whole text, not a part";
    if (intero.compare(0, avuto.size(), avuto) != 0)
        return testing::AssertionFailure() << "not the model's start";
    return testing::AssertionSuccess() << avuto.size() << " of " << intero.size() << " bytes";
}

// Waits for the key-wait marker file (false if the child ends or a minute passes first).
bool attendi_marcatore(Processo& p, const std::string& segno) {
    for (double limite = adesso() + 60; adesso() < limite; dormi(0.01)) {
        if (esiste(segno)) return true;
        if (!p.vivo()) return false;
    }
    return false;
}

// ---- Lost output

enum class verso { pieno, chiuso, tmpfs_pieno, limite_file };

struct caso_perdita {
    const char* nome;
    verso dove;
    const char* errore;  // strerror of the lost write
};

std::string nome_perdita(const caso_perdita& c) {
    const char* dove[] = {"DevFull", "Closed", "FullTmpfs", "FileSizeLimit"};
    return std::string(c.nome) + "_" + dove[static_cast<int>(c.dove)];
}

void PrintTo(const caso_perdita& c, std::ostream* os) { *os << nome_perdita(c); }

class UscitaPerduta : public testing::TestWithParam<caso_perdita> {};

// A 64 KiB tmpfs at `cartella`, in a mount namespace of this test process alone.
bool monta_tmpfs_piccolo(const std::string& cartella) {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", cartella.c_str(), "tmpfs", 0, "size=64k") == 0;
}

const size_t LIMITE = 100000;

}  // namespace

// The program still shows its window and waits for its key as usual; the key then ends it with
// status 1 and one line naming the error. Where the output went in part, it is the model's start.
TEST_P(UscitaPerduta, EndsWithStatusOneAndSaysSo) {
    const caso_perdita& c = GetParam();
    cartella_temporanea cartella;
    std::string file = (cartella.percorso / "o.txt").string();
    if (c.dove == verso::tmpfs_pieno && !monta_tmpfs_piccolo(cartella.percorso.string()))
        GTEST_SKIP() << "no mount namespace here (needs root)";
    Xvfb x;
    std::string segno =
        (cartella.percorso.parent_path() / (cartella.percorso.filename().string() + "-attesa")).string();
    std::vector<std::string> ambiente = con_precarica(con_seme(fine::SEME), precaricata("uscita_verso"));
    ambiente = con_precarica(ambiente, precaricata("attesa_segnalata"));
    ambiente.push_back("PERCETTRONI_ATTESA=" + segno);
    if (c.dove == verso::pieno) ambiente.push_back("PERCETTRONI_USCITA=/dev/full");
    if (c.dove == verso::chiuso) ambiente.push_back("PERCETTRONI_USCITA=-");
    if (c.dove == verso::tmpfs_pieno || c.dove == verso::limite_file)
        ambiente.push_back("PERCETTRONI_USCITA=" + file);
    if (c.dove == verso::limite_file) ambiente.push_back("PERCETTRONI_LIMITE_FILE=" + std::to_string(LIMITE));
    Processo p(eseguibile(c.nome), ambiente);
    // A run that exhausts its epochs (one unit on XOR) ends by itself, without a key wait.
    bool esaurita = std::string(c.nome) == "unit_trainer_porta_XOR";
    if (!esaurita) {
        ASSERT_TRUE(attendi_marcatore(p, segno)) << "never reached its key wait; " << p.errori();
        EXPECT_EQ(p.errori(), "") << "said it before the end";
        premi_tasto();
    }
    ASSERT_TRUE(p.attendi(60)) << "did not end";
    unlink(segno.c_str());
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
    // The exhausted run's own line comes first, as it does with a sound stdout.
    std::string prima = esaurita ? "La porta XOR non è stata appresa in 10000 epoche; nessuna ripresa: la "
                                   "mostrano --step e --film\n"
                                 : "";
    EXPECT_EQ(p.errori(), prima + c.nome + ": write error: " + c.errore + "\n");
    if (c.dove == verso::tmpfs_pieno || c.dove == verso::limite_file) {
        std::string scritto = leggi_file(file);
        EXPECT_TRUE(parte_iniziale(fine::testo_intero(c.nome), scritto));
        if (c.dove == verso::limite_file) {
            EXPECT_EQ(scritto.size(), LIMITE);
        }
    }
    if (c.dove == verso::tmpfs_pieno) umount2(cartella.percorso.c_str(), MNT_DETACH);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, UscitaPerduta,
    testing::Values(caso_perdita{"net_classifier", verso::pieno, "No space left on device"},
                    caso_perdita{"net_trainer", verso::pieno, "No space left on device"},
                    caso_perdita{"unit_trainer", verso::chiuso, "Bad file descriptor"},
                    caso_perdita{"net_classifier", verso::tmpfs_pieno, "No space left on device"},
                    caso_perdita{"unit_trainer_porta_XOR", verso::tmpfs_pieno, "No space left on device"},
                    caso_perdita{"unit_classifier", verso::limite_file, "File too large"}),
    [](const testing::TestParamInfo<caso_perdita>& info) { return nome_perdita(info.param); });

// ---- A signal during the replay, stdout to a file

namespace {

struct caso_replay {
    const char* nome;
    int segnale;
};

void PrintTo(const caso_replay& c, std::ostream* os) { *os << c.nome << "_" << sigabbrev_np(c.segnale); }

class SegnaleNelReplay : public testing::TestWithParam<caso_replay> {};

}  // namespace

// The trace and the report were out before the first frame: the file holds all of them.
TEST_P(SegnaleNelReplay, FileHoldsTheWholeTrace) {
    const caso_replay& c = GetParam();
    Xvfb x;
    std::vector<std::string> ambiente =
        con_precarica(con_seme(fine::SEME), precaricata("segnale_al_momento"));
    ambiente.push_back("PERCETTRONI_MOMENTO=pausa");
    ambiente.push_back("PERCETTRONI_SEGNALE=" + std::to_string(c.segnale));
    Processo p(eseguibile(c.nome), ambiente);
    ASSERT_TRUE(p.attendi(60)) << "still running";
    EXPECT_EQ(descrivi_stato(p.stato()), descrivi_stato(c.segnale)) << p.errori();
    EXPECT_EQ(p.uscita(), fine::testo_intero(c.nome));
}

INSTANTIATE_TEST_SUITE_P(Allenatori, SegnaleNelReplay,
                         testing::Values(caso_replay{"unit_trainer", SIGINT},
                                         caso_replay{"unit_trainer", SIGTERM},
                                         caso_replay{"unit_trainer", SIGHUP},
                                         caso_replay{"net_trainer", SIGINT},
                                         caso_replay{"net_trainer_porta_XOR", SIGTERM}),
                         [](const testing::TestParamInfo<caso_replay>& info) {
                             return std::string(info.param.nome) + "_" + sigabbrev_np(info.param.segnale);
                         });

// ---- A close while stdout is blocked

namespace {

struct caso_bloccato {
    const char* nome;
    bool lettore_lento;  // the pipe read now and then instead of never
};

void PrintTo(const caso_bloccato& c, std::ostream* os) {
    *os << c.nome << (c.lettore_lento ? "_Slow" : "_Never");
}

class ChiusuraABloccata : public testing::TestWithParam<caso_bloccato> {};

// True once the child's main thread sits in a write to its stdout.
bool bloccato_in_scrittura(pid_t pid) {
    return leggi_file("/proc/" + std::to_string(pid) + "/syscall").rfind("1 0x1 ", 0) == 0;
}

}  // namespace

// The close ends the program, status 0, while its pipe is full; what it could not write is
// dropped, so the reader gets the start of the text.
TEST_P(ChiusuraABloccata, EndsWithStatusZero) {
    const caso_bloccato& c = GetParam();
    Xvfb x(true);
    Processo p(eseguibile(c.nome), con_seme(fine::SEME), true);
    ASSERT_TRUE(attendi_finestra()) << p.errori();
    double limite = adesso() + 30;
    while (!bloccato_in_scrittura(p.pid()) && adesso() < limite) dormi(0.005);
    ASSERT_TRUE(bloccato_in_scrittura(p.pid())) << "never blocked on its stdout";
    ASSERT_EQ(chiedi_chiusura(chiusura::gestore), 1);
    int stato = -1;
    bool finito = false;
    if (c.lettore_lento) {
        for (int i = 0; i < 20 && !finito; i++) {
            finito = fine::finito(p.pid(), 0.5, &stato);
            if (!finito) p.attendi(0);  // one pipe's worth taken
        }
    } else {
        finito = fine::finito(p.pid(), 10, &stato);
    }
    ASSERT_TRUE(finito) << "still running after the close request";
    EXPECT_EQ(descrivi_stato(stato), "exit status 0") << p.errori();
    ASSERT_TRUE(p.attendi(10));
    EXPECT_TRUE(parte_iniziale(fine::testo_intero(c.nome), p.uscita()));
    EXPECT_EQ(p.errori(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Programmi, ChiusuraABloccata,
    testing::Values(caso_bloccato{"unit_trainer_porta_XOR", false}, caso_bloccato{"net_classifier", false},
                    caso_bloccato{"unit_trainer_porta_XOR", true}, caso_bloccato{"unit_classifier", true}),
    [](const testing::TestParamInfo<caso_bloccato>& info) {
        return std::string(info.param.nome) + (info.param.lettore_lento ? "_SlowReader" : "_NoReader");
    });

// ---- A close as soon as the window shows

namespace {

class ChiusuraAlPrimoIstante : public testing::TestWithParam<const char*> {};

}  // namespace

// Sent while set_gfx_mode is still returning, the close is taken: the program ends at its first
// step, status 0, having printed at most the start of its text.
TEST_P(ChiusuraAlPrimoIstante, IsNeverDropped) {
    const std::string nome = GetParam();
    Xvfb x;
    Processo p(eseguibile(nome), con_precarica(con_seme(fine::SEME), precaricata("chiusura_al_mappare")));
    ASSERT_TRUE(p.attendi(20)) << "the close was dropped";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
    EXPECT_TRUE(parte_iniziale(fine::testo_intero(nome), p.uscita()));
}

INSTANTIATE_TEST_SUITE_P(Programmi, ChiusuraAlPrimoIstante,
                         testing::Values("unit_trainer", "net_trainer", "unit_classifier", "net_classifier"));

// ---- A close during the trace, stdout to a file

namespace {

struct caso_traccia {
    const char* nome;
    std::vector<std::string> argomenti;
    // The most lines the file may hold past the place of the close: the rest of one sample's
    // blocks (one block of 5 lines; or the network's three, 21 lines) and the next epoch's heading.
    long righe_dopo;
};

void PrintTo(const caso_traccia& c, std::ostream* os) { *os << c.nome; }

// The whole text of the run, from the model: XOR, one unit from seed 1 or the network from its
// fixed start.
std::string testo_su_xor(const caso_traccia& c) {
    return std::string(c.nome) == "unit_trainer" ? simulatore::simula_unit_trainer(2, 1).testo
                                                 : simulatore::simula_net_trainer(2).testo;
}

class ChiusuraNellaTraccia : public testing::TestWithParam<caso_traccia> {};

}  // namespace

// `unit_trainer --gate XOR --seed 1 > file`, closed by the window manager once the file passes
// 200 KB: the program ends at its next step, status 0, and the file is the model's trace up to a
// whole line a few lines past the place the close reached it, nowhere near the trace's end.
TEST_P(ChiusuraNellaTraccia, EndsAtTheNextLine) {
    const caso_traccia& c = GetParam();
    Xvfb x(true);
    cartella_temporanea cartella;
    const std::string segno = (cartella.percorso / "chiusura").string();
    std::vector<std::string> ambiente = con_precarica({}, precaricata("chiusura_al_byte"));
    ambiente.push_back("PERCETTRONI_BYTE=200000");
    ambiente.push_back("PERCETTRONI_SEGNALATO=" + segno);
    Processo p(avvio{.eseguibile = programma(c.nome), .argomenti = c.argomenti, .ambiente = ambiente});
    for (double limite = adesso() + 60; !esiste(segno) && p.vivo() && adesso() < limite;) dormi(0.005);
    ASSERT_TRUE(esiste(segno)) << "never printed 200 KB: " << p.errori();
    ASSERT_EQ(chiedi_chiusura(chiusura::gestore), 1);
    ASSERT_TRUE(p.attendi(20)) << "still running after the close";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
    EXPECT_EQ(p.errori(), "");
    const std::string scritto = p.uscita();
    EXPECT_TRUE(fine::righe_iniziali(testo_su_xor(c), scritto));
    const size_t chiusa_a = std::stoul(leggi_file(segno));
    ASSERT_GE(scritto.size(), chiusa_a) << "lost what it printed before the close";
    EXPECT_LE(std::count(scritto.begin() + static_cast<long>(chiusa_a), scritto.end(), '\n'), c.righe_dopo)
        << "went on past the close: " << scritto.size() - chiusa_a << " bytes after byte " << chiusa_a;
}

INSTANTIATE_TEST_SUITE_P(
    Allenatori, ChiusuraNellaTraccia,
    testing::Values(caso_traccia{"unit_trainer", {"--gate", "XOR", "--seed", "1"}, 5 + 2},
                    caso_traccia{"net_trainer", {"--gate", "XOR"}, 21 + 2}),
    [](const testing::TestParamInfo<caso_traccia>& info) { return std::string(info.param.nome); });

// ---- A window destroyed by another client

namespace {

struct caso_distrutta {
    const char* nome;
    bool in_replay;            // else at the key wait
    bool gestore;              // under openbox
    bool inosservata = false;  // the program's own connection refused: it sees no DestroyNotify,
                               // only the drawing of the next replay frame fails
};

std::string nome_distrutta(const caso_distrutta& c) {
    return std::string(c.nome) + (c.in_replay ? "_DuringReplay" : "_AtWait") +
           (c.gestore ? "_Openbox" : "_Bare") + (c.inosservata ? "_Unwatched" : "");
}

void PrintTo(const caso_distrutta& c, std::ostream* os) { *os << nome_distrutta(c); }

class FinestraDistrutta : public testing::TestWithParam<caso_distrutta> {};

}  // namespace

// Status 1 and the programs' own line, no raw X error; the trace in its file is whole.
TEST_P(FinestraDistrutta, EndsLikeALostServer) {
    const caso_distrutta& c = GetParam();
    Xvfb x(c.gestore);
    cartella_temporanea cartella;
    std::string segno = (cartella.percorso / "attesa").string();
    std::vector<std::string> ambiente = con_precarica(con_seme(fine::SEME), precaricata("attesa_segnalata"));
    if (c.inosservata) ambiente = con_precarica(ambiente, precaricata("vedetta_cieca"));
    ambiente.push_back("PERCETTRONI_ATTESA=" + segno);
    Processo p(eseguibile(c.nome), ambiente);
    std::string intero = fine::testo_intero(c.nome);
    if (c.in_replay) {
        // The report's last line is out once the replay has begun.
        std::vector<std::string> r = righe(intero);
        ASSERT_TRUE(p.attendi_testo(r.back())) << p.errori();
    } else {
        ASSERT_TRUE(attendi_marcatore(p, segno)) << p.errori();
    }
    ASSERT_EQ(fine::distruggi_finestre(), 1);
    ASSERT_TRUE(p.attendi(20)) << "still running without its window";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1");
    EXPECT_EQ(p.errori(), "Finestra distrutta da un altro programma\n");
    EXPECT_EQ(p.uscita(), intero);
}

INSTANTIATE_TEST_SUITE_P(Programmi, FinestraDistrutta,
                         testing::Values(caso_distrutta{"unit_classifier", false, false},
                                         caso_distrutta{"net_classifier", false, true},
                                         caso_distrutta{"net_trainer_porta_XOR", true, true},
                                         caso_distrutta{"unit_trainer", true, false},
                                         caso_distrutta{"unit_trainer", true, false, true},
                                         caso_distrutta{"net_trainer_porta_XOR", true, true, true}),
                         [](const testing::TestParamInfo<caso_distrutta>& info) {
                             return nome_distrutta(info.param);
                         });

// Without a window the end is the same: output that could not be written fails the run.
TEST(UscitaPerdutaSenzaFinestra, EndsWithStatusOneAndSaysSo) {
    struct caso {
        const char* nome;
        destino dove;
        const char* errore;
    };
    for (const caso& c : {caso{"net_classifier", destino::piena, "No space left on device"},
                          caso{"unit_trainer", destino::chiusa, "Bad file descriptor"}}) {
        Processo p(avvio{.eseguibile = programma(c.nome),
                         .argomenti = {"--no-window", "--seed", "3"},
                         .senza_display = true,
                         .stdout_a = c.dove});
        ASSERT_TRUE(p.attendi(60)) << c.nome;
        EXPECT_EQ(descrivi_stato(p.stato()), "exit status 1") << c.nome;
        EXPECT_EQ(p.errori(), std::string(c.nome) + ": write error: " + c.errore + "\n");
    }
}
