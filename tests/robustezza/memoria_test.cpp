// An X server that cannot attach the programs' shared memory: one in an IPC namespace of its own,
// as in a container or a sandbox that shares the X socket and not SysV IPC, where the programs'
// segment numbers name no segment or another one. The programs draw through the connection
// instead, the very pixels of the model's window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "modello.h"
#include "supporto.h"

using namespace supporto;

namespace {

class MemoriaSeparata : public testing::TestWithParam<const modello::classificatore*> {};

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

}  // namespace

TEST_P(MemoriaSeparata, ClassifierDrawsTheModelsWindow) {
    if (!memoria_separabile()) GTEST_SKIP() << "cannot give the X server an IPC namespace of its own (root)";
    Xvfb x(false, true);
    verifica_finestra(*GetParam(),
                      avvio{.eseguibile = programma(GetParam()->nome), .seme = SEME, .segna_attesa = true});
}

// The program in an IPC namespace of its own as well, where its first segment, the one that asks
// the server whether it can read the program's memory, is number 0; in the server's namespace
// number 0 is another segment. The server attaches that one without a word, so the probe learns
// the answer only from the pixel it reads back: no shared memory, and the window is exact.
TEST_P(MemoriaSeparata, SegmentOfTheSameNumberIsNotTheProgramsOwn) {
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

INSTANTIATE_TEST_SUITE_P(Classificatori, MemoriaSeparata,
                         testing::Values(&modello::unit_classifier(), &modello::net_classifier()),
                         [](const testing::TestParamInfo<const modello::classificatore*>& info) {
                             return info.param->nome;
                         });
