// The window's shared memory: the user's alone, and only where the X server can read it. An X
// server that cannot attach the programs' segments (one in an IPC namespace of its own, as in a
// container or a sandbox that shares the X socket and not SysV IPC; one run by another user) has
// the programs draw through the connection instead, the very pixels of the model's window.
#include <gtest/gtest.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

TEST_P(MemoriaSeparata, ClassifierDrawsTheModelsWindow) {
    const caso_lontano& k = GetParam();
    bool altro_ipc = k.server == server_lontano::altro_ipc;
    if (altro_ipc && !memoria_separabile())
        GTEST_SKIP() << "cannot give the X server an IPC namespace of its own (root)";
    if (!altro_ipc && !utente_cambiabile())
        GTEST_SKIP() << "cannot run the X server as " << ALTRO_UTENTE << " (root)";
    const modello::classificatore& c = *k.c;
    const unsigned seme = 11;
    std::vector<modello::punto_classificato> punti = modello::punti(c, seme);
    std::string testo;
    for (const modello::punto_classificato& q : punti) testo += modello::riga(q);
    Immagine attesa = modello::fotogramma(c, punti);

    Xvfb x(false, altro_ipc, !altro_ipc);
    Processo p(avvio{.eseguibile = programma(c.nome), .seme = seme, .segna_attesa = true});
    ASSERT_TRUE(p.attendi_attesa(120)) << "never reached its key wait: " << p.errori();
    Immagine im = attendi_immagine([&](const Immagine& i) { return i.pixel == attesa.pixel; });
    EXPECT_TRUE(im.pixel == attesa.pixel) << "the window is not the model's";
    if (im.pixel != attesa.pixel)
        salva_ppm(im, ::testing::TempDir() + nome_lontano(k) + "-memoria-separata.ppm");
    EXPECT_EQ(p.uscita(), testo);
    // The pixels went through the connection: the window has no segment.
    for (int id : segmenti_di(p.pid())) {
        shmid_ds stato;
        if (shmctl(id, IPC_STAT, &stato) == 0) {
            EXPECT_NE(stato.shm_segsz, DIMENSIONE_FINESTRA) << "segment " << id;
        }
    }
    premi_tasto();
    ASSERT_TRUE(p.attendi(20)) << "did not end after the key";
    EXPECT_EQ(descrivi_stato(p.stato()), "exit status 0") << p.errori();
    EXPECT_EQ(p.errori(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Classificatori, MemoriaSeparata,
    testing::Values(caso_lontano{server_lontano::altro_ipc, &modello::unit_classifier()},
                    caso_lontano{server_lontano::altro_ipc, &modello::net_classifier()},
                    caso_lontano{server_lontano::altro_utente, &modello::unit_classifier()},
                    caso_lontano{server_lontano::altro_utente, &modello::net_classifier()}),
    [](const testing::TestParamInfo<caso_lontano>& info) { return nome_lontano(info.param); });
