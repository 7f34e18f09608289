#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;
using namespace simulatore;

namespace {

// A trainer whose stdout is a one-page pipe that the test leaves unread, so that the trainer
// stops inside a write long before its trace is done.
class TrainerFermo {
  public:
    TrainerFermo(const std::string& eseguibile, const std::vector<std::string>& ambiente) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        capienza_ = fcntl(fds[1], F_SETPIPE_SZ, 4096);
        pid_ = fork();
        if (pid_ == 0) {
            int nulla = open("/dev/null", O_RDWR);
            dup2(nulla, 0);
            dup2(fds[1], 1);
            dup2(nulla, 2);
            close(fds[0]);
            for (const std::string& voce : ambiente) putenv(const_cast<char*>(voce.c_str()));
            execl(eseguibile.c_str(), eseguibile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        lettura_ = fds[0];
    }
    ~TrainerFermo() {
        if (!finito_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &stato_, 0);
        }
        close(lettura_);
    }
    TrainerFermo(const TrainerFermo&) = delete;
    TrainerFermo& operator=(const TrainerFermo&) = delete;

    int capienza() const { return capienza_; }

    // True once the main thread sits in write() on its stdout.
    bool fermo_in_scrittura(double secondi) {
        for (double t = 0; t < secondi; t += 0.01) {
            std::string chiamata = leggi_file("/proc/" + std::to_string(pid_) + "/syscall");
            if (chiamata.rfind("1 0x1 ", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Reads its stdout until it ends by itself; false when `secondi` pass first.
    bool leggi_fino_alla_fine(double secondi) {
        fcntl(lettura_, F_SETFL, fcntl(lettura_, F_GETFL) | O_NONBLOCK);
        for (double t = 0; t < secondi; t += 0.01) {
            char buf[65536];
            ssize_t n;
            while ((n = read(lettura_, buf, sizeof buf)) > 0) uscita_.append(buf, static_cast<size_t>(n));
            if (!finito_ && waitpid(pid_, &stato_, WNOHANG) == pid_) finito_ = true;
            if (finito_ && n == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    const std::string& uscita() const { return uscita_; }
    int stato() const { return stato_; }

  private:
    pid_t pid_ = -1;
    int lettura_ = -1;
    int capienza_ = -1;
    int stato_ = -1;
    bool finito_ = false;
    std::string uscita_;
};

struct caso_tasto {
    const char* nome;
    std::string eseguibile;
    std::vector<std::string> ambiente;
    std::string atteso;
};

class TastoPremuto : public ::testing::TestWithParam<int> {};

caso_tasto caso(int k) {
    // Seed 2 keeps the unit training for 37 epochs; the network needs 79 epochs for OR.
    if (k == 0)
        return {"unit_trainer", programma("unit_trainer"), con_seme(2), simula_unit_trainer(0, 2).testo};
    return {"net_trainer OR", variante("net_trainer_porta_OR"), {}, simula_net_trainer(1).testo};
}

}  // namespace

// A key pressed while the trainer is still training stays buffered: after the replay the
// final wait returns at once, with no second key.
TEST_P(TastoPremuto, DuringTrainingEndsFinalWait) {
    caso_tasto c = caso(GetParam());
    SCOPED_TRACE(c.nome);
    Xvfb x;
    TrainerFermo t(c.eseguibile, c.ambiente);
    ASSERT_GT(t.capienza(), 0);
    // Far more text than the pipe and one stdio buffer hold: a stopped writer is mid-trace.
    ASSERT_GT(static_cast<long>(c.atteso.size()), 4L * t.capienza());
    ASSERT_TRUE(t.fermo_in_scrittura(30));
    Immagine im = attendi_immagine([](const Immagine& i) { return i.at(400, 50) == NERO; });
    ASSERT_EQ(im.at(400, 50), NERO) << "the scene is on screen";
    EXPECT_EQ(numero_epoca(im, 9), 0) << "no replay yet";
    premi_tasto();
    ASSERT_TRUE(t.leggi_fino_alla_fine(60)) << "the buffered key must end the final wait";
    EXPECT_TRUE(uscito_con_zero(t.stato()));
    EXPECT_TRUE(stesso_testo(c.atteso, t.uscita()));
}

INSTANTIATE_TEST_SUITE_P(TastiAllenatori, TastoPremuto, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "UnitTrainer" : "NetTrainer");
                         });
