/*
 * Starts a program in a child process and lets a test follow it to its end. The constructor forks
 * with stdout in a temporary file or a small pipe, stderr in another file, and a marker path in
 * the environment. The waits poll the process, the marker file and /proc, and rest on attendi,
 * which also empties the pipe and reaps the child. Pipe output gathers in letto_, whether attendi
 * or leggi reads it.
 */
#include "figlio.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "supporto.h"

using namespace supporto;

namespace {

// In the child: every catchable signal back to its default, then the chosen ones ignored; no
// core file for the signals whose default makes one.
void prepara_segnali(const std::vector<int>& ignorati) {
    // Ignored signals and the signal mask survive exec, so both are reset here rather than
    // inherited from the test runner.
    for (int n = 1; n < SIGRTMIN; n++)
        if (n != SIGKILL && n != SIGSTOP) signal(n, SIG_DFL);
    for (int n : ignorati) signal(n, SIG_IGN);
    sigset_t nessuno;
    sigemptyset(&nessuno);
    sigprocmask(SIG_SETMASK, &nessuno, nullptr);
    rlimit zero = {0, 0};
    setrlimit(RLIMIT_CORE, &zero);
}

}  // namespace

figlio::figlio(const avvio& a) {
    file_out_ = percorso_temporaneo("-out");
    file_err_ = percorso_temporaneo("-err");
    attesa_ = percorso_temporaneo("-attesa");
    std::vector<std::string> ambiente = con_seme(a.seme);
    // The clock shim and the wait marker, both preloaded.
    ambiente[0] += " " + std::string(PERCETTRONI_ATTESA_LIB);
    ambiente.push_back("PERCETTRONI_ATTESA=" + attesa_);
    int fds[2] = {-1, -1};
    if (a.tubo) {
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        // With one page of room, the program blocks once about 4096 bytes stand unread.
        fcntl(fds[1], F_SETPIPE_SZ, 4096);
    }
    pid_ = fork();
    if (pid_ == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = a.tubo ? fds[1] : open(file_out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(file_err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (a.tubo) close(fds[0]);
        prepara_segnali(a.ignorati);
        // putenv keeps the pointer itself, so these strings must live until execl.
        for (std::string& voce : ambiente) putenv(voce.data());
        execl(a.eseguibile.c_str(), a.eseguibile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (a.tubo) {
        // While the parent held a write end, reading would never meet end of file.
        close(fds[1]);
        tubo_ = fds[0];
        con_tubo_ = true;
    }
}

figlio::~figlio() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (!finito_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (tubo_ >= 0) close(tubo_);
    unlink(file_out_.c_str());
    unlink(file_err_.c_str());
    unlink(attesa_.c_str());
}

void figlio::svuota_tubo() {
    if (tubo_ < 0) return;
    char buf[65536];
    pollfd p = {tubo_, POLLIN, 0};
    // A zero timeout keeps this from blocking; a hang-up also counts as ready, and read then
    // returns 0 and the pipe is closed.
    while (poll(&p, 1, 0) > 0) {
        ssize_t n = read(tubo_, buf, sizeof buf);
        if (n <= 0) {
            close(tubo_);
            tubo_ = -1;
            return;
        }
        letto_.append(buf, static_cast<size_t>(n));
    }
}

bool figlio::attendi(double secondi) {
    double limite = adesso() + secondi;
    while (!finito_) {
        svuota_tubo();
        if (waitpid(pid_, &stato_, WNOHANG) == pid_) {
            finito_ = true;
            break;
        }
        // Tested after waitpid, so attendi(0), which is vivo(), still looks once.
        if (adesso() >= limite) return false;
        dormi(0.005);
    }
    // What it wrote before it ended is all in the pipe now.
    while (tubo_ >= 0) svuota_tubo();
    return true;
}

bool figlio::attendi_attesa(double secondi) {
    double limite = adesso() + secondi;
    while (!esiste(attesa_)) {
        // vivo() also drains the pipe, so a program blocked on a full one can go on towards its
        // wait.
        if (!vivo() || adesso() >= limite) return false;
        dormi(0.01);
    }
    return true;
}

bool figlio::attendi_replay(double secondi) {
    double limite = adesso() + secondi;
    // clock_nanosleep (230 on x86-64) is how glibc's nanosleep reaches the kernel.
    while (dove().rfind("230 ", 0) != 0 || esiste(attesa_)) {
        if (!vivo() || adesso() >= limite || esiste(attesa_)) return false;
        dormi(0.002);
    }
    return true;
}

std::string figlio::dove() const {
    std::string base = "/proc/" + std::to_string(pid_);
    return leggi_file(base + "/syscall") + " wchan " + leggi_file(base + "/wchan");
}

bool figlio::leggi(size_t byte) {
    size_t obiettivo = letto_.size() + byte;
    char buf[4096];
    while (letto_.size() < obiettivo && tubo_ >= 0) {
        // Never takes more than asked: with 100 bytes held, leggi(50) stops at 150 and leaves the
        // rest in the pipe.
        ssize_t n = read(tubo_, buf, std::min(sizeof buf, obiettivo - letto_.size()));
        if (n <= 0) return false;
        letto_.append(buf, static_cast<size_t>(n));
    }
    return letto_.size() >= obiettivo;
}

std::string figlio::uscita() { return con_tubo_ ? letto_ : leggi_file(file_out_); }

std::string figlio::errori() const { return leggi_file(file_err_); }

std::string descrivi_stato(int stato) {
    if (WIFEXITED(stato)) return "exit status " + std::to_string(WEXITSTATUS(stato));
    if (WIFSIGNALED(stato)) return std::string("signal ") + strsignal(WTERMSIG(stato));
    return "status " + std::to_string(stato);
}
