#include "process/segnali.h"

#include <sys/shm.h>
#include <unistd.h>

#include <ctime>

namespace {

// The signals whose default action ends the process (with or without a core file).
constexpr int MORTALI[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                           SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                           SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// When this process started its window: no segment it made is older. A pid may come back on a
// machine that runs long, and a segment left by an earlier owner of it is not ours to remove.
time_t inizio = 0;

// Frees the window's memory, then ends the process with the signal itself: its default action,
// unblocked, so it takes effect as the handler raises it. Nothing here takes a lock, allocates or
// touches the graphics library or stdio: the handler may have interrupted any of them.
void fine_in_creazione(int n) {
    rilascia_memoria_condivisa();
    struct sigaction predefinita = {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    sigaction(n, &predefinita, nullptr);
    sigset_t questo;
    sigemptyset(&questo);
    sigaddset(&questo, n);
    pthread_sigmask(SIG_UNBLOCK, &questo, nullptr);
    raise(n);
}

}  // namespace

disposizioni disposizioni_attuali() {
    disposizioni d = {};
    for (int n = 1; n < SIGRTMIN; n++) {
        sigaction(n, nullptr, &d.di[n]);
    }
    return d;
}

void ripristina_disposizioni(const disposizioni& d) {
    for (int n = 1; n < SIGRTMIN; n++) {
        if (n != SIGKILL && n != SIGSTOP) {
            sigaction(n, &d.di[n], nullptr);
        }
    }
}

void proteggi_creazione_finestra(const disposizioni& prima) {
    timespec adesso;
    clock_gettime(CLOCK_REALTIME, &adesso);
    inizio = adesso.tv_sec;
    struct sigaction fine = {};
    fine.sa_handler = fine_in_creazione;
    // One signal's handler at a time: a second signal waits, and the first ends the process.
    sigemptyset(&fine.sa_mask);
    for (int n : MORTALI) {
        sigaddset(&fine.sa_mask, n);
    }
    for (int n : MORTALI) {
        if ((prima.di[n].sa_flags & SA_SIGINFO) == 0 && prima.di[n].sa_handler == SIG_DFL) {
            sigaction(n, &fine, nullptr);
        }
    }
}

void rilascia_memoria_condivisa() {
    // The library keeps the segment's id to itself; the system's list of segments tells which
    // ones this process made. Each step is one system call.
    shm_info info;
    int ultimo = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    pid_t io = getpid();
    for (int i = 0; i <= ultimo; i++) {
        shmid_ds stato;
        int id = shmctl(i, SHM_STAT, &stato);
        if (id >= 0 && stato.shm_cpid == io && stato.shm_ctime + 1 >= inizio &&
            (stato.shm_perm.mode & SHM_DEST) == 0) {
            // Linux still lets the X server attach a segment marked so, should it not have yet.
            shmctl(id, IPC_RMID, nullptr);
        }
    }
}
