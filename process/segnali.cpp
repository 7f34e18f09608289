#include "process/segnali.h"

// clang-format off: xalleg.h requires allegro.h first.
#include <allegro.h>
#include <xalleg.h>
// clang-format on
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

namespace {

// Marks the segment `id` for removal if this process made it since it started its window.
void rilascia_se_nostro(int id, const shmid_ds& stato) {
    if (stato.shm_cpid == getpid() && stato.shm_ctime + 1 >= inizio &&
        (stato.shm_perm.mode & SHM_DEST) == 0) {
        // Linux still lets the X server attach a segment marked so, should it not have yet.
        shmctl(id, IPC_RMID, nullptr);
    }
}

}  // namespace

void rilascia_memoria_condivisa() {
    // Inside the window's creation the library may not have stored the segment's id yet: the
    // system's list of segments tells which ones this process made. Each step is one system
    // call, one for every segment of the machine.
    shm_info info;
    int ultimo = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    for (int i = 0; i <= ultimo; i++) {
        shmid_ds stato;
        int id = shmctl(i, SHM_STAT, &stato);
        if (id >= 0) {
            rilascia_se_nostro(id, stato);
        }
    }
}

void rilascia_memoria_della_finestra() {
    shmid_ds stato;
    if (_xwin.use_shm != 0 && shmctl(_xwin.shminfo.shmid, IPC_STAT, &stato) == 0) {
        rilascia_se_nostro(_xwin.shminfo.shmid, stato);
    }
}
