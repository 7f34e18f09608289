/*
 * Helpers for tests on how a program ends: its exit status, the shared memory it leaves, the
 * output it should have printed, and its windows destroyed from outside. testo_intero and
 * eseguibile take the same kind of name, where "_porta_" marks a variant. The text from the first
 * can serve as the whole against which righe_iniziali checks a partial output. Each X helper opens
 * and closes its own connection.
 */
#include "comune.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/shm.h>
#include <sys/wait.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "modello.h"
#include "simulatore.h"
#include "supporto.h"

namespace fine {

// Polls a child without reaping it: WNOWAIT leaves it waitable, so a later wait still gets its
// status. The deadline is tested after the look, so even zero seconds gives one check.
bool finito(pid_t pid, double secondi, int* stato) {
    double limite = supporto::adesso() + secondi;
    for (;;) {
        siginfo_t info = {};
        // With WNOHANG, waitid also returns 0 when nothing has ended; the zeroed si_pid tells the
        // two apart. The status is rebuilt in wait's form: exit 1 becomes 256, death by signal 15
        // stays 15.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            *stato = info.si_code == CLD_EXITED ? W_EXITCODE(info.si_status, 0) : info.si_status;
            return true;
        }
        if (supporto::adesso() >= limite) return false;
        supporto::dormi(0.002);
    }
}

int segmenti_lasciati(pid_t pid) {
    // Only those made in the last minute: an earlier process with the same pid may have left some.
    time_t recente = time(nullptr) - 60;
    shm_info info;
    // SHM_INFO returns the highest index in use, and SHM_STAT takes such an index, not a segment
    // id. Unused slots fail and are skipped; if this call fails, -1 leaves the loop unentered and
    // the count at 0.
    int ultimo = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    int lasciati = 0;
    for (int i = 0; i <= ultimo; i++) {
        shmid_ds stato;
        // A segment already marked SHM_DEST is not counted, since the kernel frees it at the last
        // detach.
        if (shmctl(i, SHM_STAT, &stato) >= 0 && stato.shm_cpid == pid && stato.shm_ctime >= recente &&
            (stato.shm_perm.mode & SHM_DEST) == 0)
            lasciati++;
    }
    return lasciati;
}

std::string testo_intero(const std::string& nome) {
    if (nome == "unit_trainer") return simulatore::simula_unit_trainer(0, SEME).testo;
    if (nome == "unit_trainer_porta_XOR") return simulatore::simula_unit_trainer(2, SEME).testo;
    if (nome == "net_trainer") return simulatore::simula_net_trainer(0).testo;
    if (nome == "net_trainer_porta_XOR") return simulatore::simula_net_trainer(2).testo;
    // Any name not matched so far gets the net classifier's text, so a misspelled one raises no
    // error here.
    const modello::classificatore& c =
        nome == "unit_classifier" ? modello::unit_classifier() : modello::net_classifier();
    std::string testo;
    for (const modello::punto_classificato& p : modello::punti(c, SEME)) testo += modello::riga(p);
    return testo;
}

// Destroys every window that takes WM_DELETE_WINDOW, as `xdotool windowclose` does.
int distruggi_finestre() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 0;
    Atom chiusura = XInternAtom(d, "WM_DELETE_WINDOW", False);
    std::vector<Window> trovate;
    // Walks the whole tree from the root, so nested windows are found too.
    std::vector<Window> da_vedere = {DefaultRootWindow(d)};
    while (!da_vedere.empty()) {
        Window w = da_vedere.back();
        da_vedere.pop_back();
        Atom* presi = nullptr;
        int n = 0;
        if (XGetWMProtocols(d, w, &presi, &n) != 0) {
            for (int i = 0; i < n; i++)
                if (presi[i] == chiusura) trovate.push_back(w);
            XFree(presi);
        }
        Window radice, padre, *figli = nullptr;
        unsigned k = 0;
        if (XQueryTree(d, w, &radice, &padre, &figli, &k) != 0) {
            da_vedere.insert(da_vedere.end(), figli, figli + k);
            if (figli != nullptr) XFree(figli);
        }
    }
    // Destroyed only after the walk, because destroying a window takes its children with it and
    // would leave dead ids in the list still to visit.
    for (Window w : trovate) XDestroyWindow(d, w);
    XSync(d, False);
    XCloseDisplay(d);
    return static_cast<int>(trovate.size());
}

// Returns the extension's major opcode and its first error code, the numbers by which an X error
// can be traced to it. Without a display both are 0.
std::pair<int, int> codici_estensione(const char* nome) {
    Display* d = XOpenDisplay(nullptr);
    int codice = 0;
    int evento = 0;
    int errore = 0;
    if (d != nullptr) {
        XQueryExtension(d, nome, &codice, &evento, &errore);
        XCloseDisplay(d);
    }
    return {codice, errore};
}

std::string eseguibile(const std::string& nome) {
    return nome.find("_porta_") != std::string::npos ? supporto::variante(nome) : supporto::programma(nome);
}

// Accepts a prefix of the model's text made of whole lines. For "ab\ncd\n", both "" and "ab\n"
// pass, while "ab\nc" fails for ending inside a line.
testing::AssertionResult righe_iniziali(const std::string& intero, const std::string& avuto) {
    if (intero.compare(0, avuto.size(), avuto) != 0 || avuto.size() > intero.size())
        return testing::AssertionFailure() << "not the model's start (" << avuto.size() << " bytes)";
    if (!avuto.empty() && avuto.back() != '\n')
        return testing::AssertionFailure() << "ends inside a line, after " << avuto.size() << " bytes";
    return testing::AssertionSuccess() << avuto.size() << " of " << intero.size() << " bytes";
}

}  // namespace fine
