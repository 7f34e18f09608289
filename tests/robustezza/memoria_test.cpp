// The window's shared memory: the user's alone, and only where the X server can read it. An X
// server that cannot attach the programs' segments (one in an IPC namespace of its own, as in a
// container or a sandbox that shares the X socket and not SysV IPC; one run by another user) has
// the programs draw through the connection instead, the very pixels of the model's window; so do
// they where the server's segment of the program's number is another one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "modello.h"
#include "supporto.h"

using namespace supporto;

namespace {

// The bytes of the window's segment: 800x600 pixels of 32 bits on the 24-bit server.
constexpr size_t DIMENSIONE_FINESTRA = 800 * 600 * 4;

// The segments the process `pid` has made, by id.
std::vector<int> segmenti_di(pid_t pid) {
    shm_info info;
    int ultimo = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    std::vector<int> trovati;
    for (int i = 0; i <= ultimo; i++) {
        shmid_ds stato;
        int id = shmctl(i, SHM_STAT, &stato);
        if (id >= 0 && stato.shm_cpid == pid) trovati.push_back(id);
    }
    return trovati;
}

// The errno of another user's attach of the segment `id` (0 when it attaches it).
int errore_di_altro_utente(int id, int opzioni) {
    pid_t figlio = fork();
    if (figlio == 0) {
        if (!diventa_altro_utente()) _exit(255);
        void* a = shmat(id, nullptr, opzioni);
        _exit(a == reinterpret_cast<void*>(-1) ? errno : 0);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

}  // namespace

// The window's 1,920,000 bytes, at the key wait: readable and writable by the program's user
// alone, so that no other local user reads the window or draws into it.
TEST(MemoriaDellUtente, NoOtherUserAttachesTheWindowsSegment) {
    Xvfb x;
    Processo p(avvio{.eseguibile = programma("unit_classifier"), .seme = 5, .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(120)) << "never reached its key wait: " << p.errori();
    std::vector<int> segmenti = segmenti_di(p.pid());
    bool finestra = false;
    for (int id : segmenti) {
        shmid_ds stato;
        ASSERT_EQ(shmctl(id, IPC_STAT, &stato), 0);
        finestra = finestra || stato.shm_segsz == DIMENSIONE_FINESTRA;
        EXPECT_EQ(stato.shm_perm.mode & 0777, 0600u)
            << "segment " << id << " of " << stato.shm_segsz << " bytes";
        if (utente_cambiabile()) {
            EXPECT_EQ(errore_di_altro_utente(id, SHM_RDONLY), EACCES)
                << "segment " << id << " read by " << ALTRO_UTENTE;
            EXPECT_EQ(errore_di_altro_utente(id, 0), EACCES)
                << "segment " << id << " written by " << ALTRO_UTENTE;
        }
    }
    EXPECT_TRUE(finestra) << "no segment of the window's size among " << segmenti.size();
    premi_tasto();
    ASSERT_TRUE(p.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
}

namespace {

// How the X server is kept from the programs' segments.
enum class server_lontano { altro_ipc, altro_utente };

struct caso_lontano {
    server_lontano server;
    const modello::classificatore* c;
};

std::string nome_lontano(const caso_lontano& k) {
    return std::string(k.server == server_lontano::altro_ipc ? "OwnIpcNamespace_" : "AnotherUser_") +
           k.c->nome;
}

void PrintTo(const caso_lontano& k, std::ostream* os) { *os << nome_lontano(k); }

class MemoriaSeparata : public testing::TestWithParam<caso_lontano> {};

class MemoriaOmonima : public testing::TestWithParam<const modello::classificatore*> {};

const unsigned SEME = 11;

// The classifier's run in a window to its key wait, then the key: its window the model's and its
// text the model's, status 0, nothing on stderr; `in_attesa` looks at it while it waits.
void verifica_finestra(const modello::classificatore& c, const avvio& come,
                       const std::function<void(Processo&)>& in_attesa = {}) {
    std::vector<modello::punto_classificato> punti = modello::punti(c, SEME);
    std::string testo;
    for (const modello::punto_classificato& q : punti) testo += modello::riga(q);
    Immagine attesa = modello::fotogramma(c, punti);
    Processo p(come);
    ASSERT_TRUE(p.attendi_attesa(120)) << "never reached its key wait: " << p.errori();
    if (in_attesa) in_attesa(p);
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == attesa.pixel; });
    EXPECT_TRUE(im.pixel == attesa.pixel) << "the window is not the model's";
    if (im.pixel != attesa.pixel) salva_ppm(im, ::testing::TempDir() + c.nome + "-memoria-separata.ppm");
    EXPECT_EQ(p.uscita(), testo);
    premi_tasto();
    ASSERT_TRUE(p.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
    EXPECT_EQ(p.errori(), "");
}

// Another program's segment in the X server's IPC namespace, the first one there: number 0. True
// once it is there. Made with a key, as programs that share one make it: this test links the
// programs' own shmget, which marks every private segment for removal as it makes it.
bool segmento_estraneo_nel_server(pid_t server) {
    pid_t pid = fork();
    if (pid == 0) {
        int ns = open(("/proc/" + std::to_string(server) + "/ns/ipc").c_str(), O_RDONLY);
        if (ns < 0 || setns(ns, CLONE_NEWIPC) != 0) _exit(1);
        if (shmget(0x70657263, 4096, IPC_CREAT | 0666) < 0) _exit(1);
        shmid_ds stato;
        _exit(shmctl(0, IPC_STAT, &stato) == 0 ? 0 : 1);
    }
    int stato = 0;
    return pid > 0 && waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

// The SysV shared memory the process has attached, as /proc names it.
bool memoria_condivisa_attaccata(pid_t pid) {
    return leggi_file("/proc/" + std::to_string(pid) + "/maps").find("/SYSV") != std::string::npos;
}

// No segment of the window's size: its pixels go through the connection.
void senza_segmento_della_finestra(Processo& p) {
    for (int id : segmenti_di(p.pid())) {
        shmid_ds stato;
        if (shmctl(id, IPC_STAT, &stato) == 0) {
            EXPECT_NE(stato.shm_segsz, DIMENSIONE_FINESTRA) << "segment " << id;
        }
    }
}

}  // namespace

TEST_P(MemoriaSeparata, ClassifierDrawsTheModelsWindow) {
    const caso_lontano& k = GetParam();
    bool altro_ipc = k.server == server_lontano::altro_ipc;
    if (altro_ipc && !memoria_separabile())
        GTEST_SKIP() << "cannot give the X server an IPC namespace of its own (root)";
    if (!altro_ipc && !utente_cambiabile())
        GTEST_SKIP() << "cannot run the X server as " << ALTRO_UTENTE << " (root)";
    Xvfb x(false, altro_ipc, !altro_ipc);
    verifica_finestra(*k.c, avvio{.eseguibile = programma(k.c->nome), .seme = SEME, .segna_attesa = true},
                      senza_segmento_della_finestra);
}

// The program in an IPC namespace of its own as well, where its first segment, the one that asks
// the server whether it can read the program's memory, is number 0; in the server's namespace
// number 0 is another segment. The server attaches that one without a word, so the probe learns
// the answer only from the pixel it reads back: no shared memory, and the window is exact.
TEST_P(MemoriaOmonima, SegmentOfTheSameNumberIsNotTheProgramsOwn) {
    if (!memoria_separabile()) GTEST_SKIP() << "cannot give the X server an IPC namespace of its own (root)";
    const modello::classificatore& c = *GetParam();
    Xvfb x(false, true);
    ASSERT_TRUE(segmento_estraneo_nel_server(x.pid()));
    verifica_finestra(c,
                      avvio{.eseguibile = "/usr/bin/unshare",
                            .argomenti = {"--ipc", programma(c.nome)},
                            .seme = SEME,
                            .segna_attesa = true},
                      [](Processo& p) {
                          EXPECT_FALSE(memoria_condivisa_attaccata(p.pid())) << "draws through shared memory";
                      });
}

INSTANTIATE_TEST_SUITE_P(Classificatori, MemoriaOmonima,
                         testing::Values(&modello::unit_classifier(), &modello::net_classifier()),
                         [](const testing::TestParamInfo<const modello::classificatore*>& info) {
                             return info.param->nome;
                         });

INSTANTIATE_TEST_SUITE_P(
    Classificatori, MemoriaSeparata,
    testing::Values(caso_lontano{server_lontano::altro_ipc, &modello::unit_classifier()},
                    caso_lontano{server_lontano::altro_ipc, &modello::net_classifier()},
                    caso_lontano{server_lontano::altro_utente, &modello::unit_classifier()},
                    caso_lontano{server_lontano::altro_utente, &modello::net_classifier()}),
    [](const testing::TestParamInfo<caso_lontano>& info) { return nome_lontano(info.param); });
