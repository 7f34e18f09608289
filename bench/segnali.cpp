// Stress run of the signals: each round starts a program on one of several private X servers and
// sends it one signal at a random moment, either of its first SPAN ms (start-up, window creation,
// trace) or of its replay (once the report is in its stdout file), then counts how it ended.
// Usage: segnali RUNS WORKERS DISPLAY,... FIRST,... REPLAY,... [SIGNAL,... [SPAN]]
// (programs for each kind of moment, "-" for none; the signals by name, default INT,TERM,HUP,QUIT;
// SPAN 100 by default). A segment a run leaves is counted, then removed.
// Prints one line per status seen and "sent N crashes M leftover_segments K".
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<int> segnali = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int arco_ms = 100;

std::mutex guardia;
std::map<std::string, long> esiti;
long inviati = 0, crash = 0, lasciati = 0;

double adesso() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool contiene(const std::string& file, const char* testo) {
    std::ifstream f(file);
    std::stringstream s;
    s << f.rdbuf();
    return s.str().find(testo) != std::string::npos;
}

// Segments the child made and left unmarked, which are then removed; those older than its start
// belong to an earlier process that had the same pid (the machine's other runs leave many).
int segmenti_lasciati(pid_t pid, time_t nato) {
    shm_info info;
    int ultimo = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    int n = 0;
    for (int i = 0; i <= ultimo; i++) {
        shmid_ds st;
        int id = shmctl(i, SHM_STAT, &st);
        if (id >= 0 && st.shm_cpid == pid && st.shm_ctime >= nato && (st.shm_perm.mode & SHM_DEST) == 0) {
            n++;
            shmctl(id, IPC_RMID, nullptr);
        }
    }
    return n;
}

void lavora(int indice, int giri, const std::string& display, const std::vector<std::string>& primi,
            const std::vector<std::string>& replay) {
    std::mt19937 caso(static_cast<unsigned>(indice * 7919 + 1));
    std::string uscita = "/tmp/segnali-bench-" + std::to_string(getpid()) + "-" + std::to_string(indice);
    for (int g = 0; g < giri; g++) {
        bool nel_replay = g % 2 == 1 && !replay.empty();
        const std::vector<std::string>& scelta = nel_replay ? replay : primi;
        const std::string& prog = scelta[caso() % scelta.size()];
        int segnale = segnali[caso() % segnali.size()];
        time_t nato = time(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int nulla = open("/dev/null", O_RDWR);
            dup2(nulla, 0);
            dup2(out, 1);
            dup2(nulla, 2);
            for (int n = 1; n < 32; n++) signal(n, SIG_DFL);
            sigset_t vuoto;
            sigemptyset(&vuoto);
            sigprocmask(SIG_SETMASK, &vuoto, nullptr);
            rlimit zero = {0, 0};
            setrlimit(RLIMIT_CORE, &zero);
            setenv("DISPLAY", display.c_str(), 1);
            execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        double inizio = adesso();
        if (nel_replay) {
            // Flushed before the replay: the report in the file says the replay has begun.
            while (!contiene(uscita, "\nPercettron") && adesso() - inizio < 20) usleep(1000);
            usleep(caso() % 1500000);
        } else {
            usleep(caso() % (static_cast<unsigned>(arco_ms) * 1000U));
        }
        kill(pid, segnale);
        int stato;
        waitpid(pid, &stato, 0);
        std::string esito;
        bool atteso = WIFSIGNALED(stato) && WTERMSIG(stato) == segnale;
        if (WIFEXITED(stato))
            esito = "exit " + std::to_string(WEXITSTATUS(stato));
        else if (WIFSIGNALED(stato))
            esito = std::string(atteso ? "" : "CRASH ") + "signal " + sigabbrev_np(WTERMSIG(stato)) +
                    (WTERMSIG(stato) == segnale ? " (the one sent)" : "");
        // A program that had already ended by itself (the one-unit XOR run) exits with 0.
        bool crollato = !atteso && !(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        usleep(20000);  // the X server lets the segment go once it has seen the client leave
        int l = segmenti_lasciati(pid, nato);
        std::lock_guard<std::mutex> g2(guardia);
        inviati++;
        esiti[(nel_replay ? "replay: " : "first " + std::to_string(arco_ms) + " ms: ") + esito]++;
        crash += crollato;
        lasciati += l;
    }
    unlink(uscita.c_str());
}

std::vector<std::string> elenco(const char* testo) {
    std::vector<std::string> v;
    std::stringstream s(testo);
    std::string voce;
    while (std::getline(s, voce, ',')) v.push_back(voce);
    if (v.size() == 1 && v[0] == "-") v.clear();
    return v;
}

int numero_segnale(const std::string& nome) {
    for (int n = 1; n < NSIG; n++) {
        const char* abbreviato = sigabbrev_np(n);
        if (abbreviato != nullptr && nome == abbreviato) return n;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 8) {
        std::fprintf(stderr,
                     "usage: segnali RUNS WORKERS DISPLAY,... FIRST,... REPLAY,... [SIGNAL,... [SPAN]]\n");
        return 2;
    }
    if (argc > 6) {
        segnali.clear();
        for (const std::string& nome : elenco(argv[6])) segnali.push_back(numero_segnale(nome));
    }
    if (argc > 7) arco_ms = std::atoi(argv[7]);
    int giri = std::atoi(argv[1]);
    int lavoratori = std::atoi(argv[2]);
    std::vector<std::string> schermi = elenco(argv[3]), primi = elenco(argv[4]), replay = elenco(argv[5]);
    std::vector<std::thread> fili;
    for (int w = 0; w < lavoratori; w++)
        fili.emplace_back(lavora, w, giri / lavoratori, schermi[static_cast<size_t>(w) % schermi.size()],
                          primi, replay);
    for (std::thread& f : fili) f.join();
    for (const auto& [k, v] : esiti) std::printf("%s: %ld\n", k.c_str(), v);
    std::printf("sent %ld crashes %ld leftover_segments %ld\n", inviati, crash, lasciati);
    return crash == 0 && lasciati == 0 ? 0 : 1;
}
