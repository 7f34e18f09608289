// A program at its key wait, in its replay, or blocked on its output, on a desktop (a window
// manager runs on the X server): the CPU share it takes while it waits, how long a key takes to
// end it, and how long a close request takes to end it.
// Usage: attesa cpu SECONDS PRELOAD -- COMMAND...        prints the CPU share at the wait
//        attesa tasto attesa PRELOAD -- COMMAND...        prints "key_to_exit_s"
//        attesa chiudi attesa|replay|bloccata PRELOAD -- COMMAND...
//                                                         prints "close_to_exit_s"; with
//                                                         bloccata its stdout is a pipe nobody
//                                                         reads, and the close comes while its
//                                                         main thread is stuck writing to it
//        attesa pronto                                    waits until the window manager frames
//                                                         a new window (it may drop one before)
// PRELOAD holds the library that creates $PERCETTRONI_ATTESA at the key wait (and any other).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

double adesso() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void dormi(double s) {
    timespec t = {static_cast<time_t>(s),
                  static_cast<long>((s - static_cast<double>(static_cast<time_t>(s))) * 1e9)};
    nanosleep(&t, nullptr);
}

bool esiste(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

std::string leggi(const std::string& p) {
    std::ifstream f(p);
    std::string s;
    std::getline(f, s, '\0');
    return s;
}

// Where the program stands when the key or the close comes.
enum class momento { attesa, replay, bloccata };

// Starts the command, its stdout /dev/null, or for `bloccata` a pipe whose reading end the
// caller keeps in *lettura and never reads.
pid_t avvia(const char* marcatore, const std::string& segnale, char** comando, momento m, int* lettura) {
    int tubo[2] = {-1, -1};
    if (m == momento::bloccata && pipe(tubo) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("LD_PRELOAD", marcatore, 1);
        setenv("PERCETTRONI_ATTESA", segnale.c_str(), 1);
        int nulla = open("/dev/null", O_RDWR);
        dup2(nulla, 0);
        dup2(m == momento::bloccata ? tubo[1] : nulla, 1);
        execvp(comando[0], comando);
        _exit(127);
    }
    if (m == momento::bloccata) close(tubo[1]);
    *lettura = tubo[0];
    return pid;
}

// Seconds on the CPU of every thread of the process (from the scheduler, in nanoseconds).
double cpu(pid_t pid) {
    std::string base = "/proc/" + std::to_string(pid) + "/task";
    double totale = 0;
    DIR* d = opendir(base.c_str());
    if (d == nullptr) return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        totale += std::atof(leggi(base + "/" + e->d_name + "/schedstat").c_str()) / 1e9;
    }
    closedir(d);
    return totale;
}

// In the replay: the main thread in a pause, the key wait not reached.
bool in_replay(pid_t pid, const std::string& segnale) {
    return leggi("/proc/" + std::to_string(pid) + "/syscall").rfind("230 ", 0) == 0 && !esiste(segnale);
}

bool prende_chiusura(Display* d, Window w) {
    Atom* p = nullptr;
    int n = 0;
    bool si = false;
    if (XGetWMProtocols(d, w, &p, &n) != 0) {
        for (int i = 0; i < n; i++) si = si || p[i] == XInternAtom(d, "WM_DELETE_WINDOW", False);
        XFree(p);
    }
    return si;
}

void cerca(Display* d, Window w, std::vector<Window>* v) {
    if (prende_chiusura(d, w)) v->push_back(w);
    Window r, pa, *f = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &r, &pa, &f, &n) == 0) return;
    for (unsigned i = 0; i < n; i++) cerca(d, f[i], v);
    if (f != nullptr) XFree(f);
}

// Asks the window manager to close the window, as its close button does; the time it was sent.
double chiedi_chiusura() {
    Display* d = XOpenDisplay(nullptr);
    std::vector<Window> v;
    cerca(d, DefaultRootWindow(d), &v);
    for (Window w : v) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.format = 32;
        e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XSync(d, False);
    double t = adesso();
    XCloseDisplay(d);
    return v.empty() ? -1 : t;
}

// A space pressed through XTEST, as a keyboard would; the time the server had it.
double premi_tasto() {
    Display* d = XOpenDisplay(nullptr);
    KeyCode spazio = XKeysymToKeycode(d, XK_space);
    XTestFakeKeyEvent(d, spazio, True, CurrentTime);
    XSync(d, False);
    double t = adesso();
    XTestFakeKeyEvent(d, spazio, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return t;
}

// The main thread in a write to its stdout (write is 1 on x86-64), the pipe full.
bool in_scrittura(pid_t pid) {
    return leggi("/proc/" + std::to_string(pid) + "/syscall").rfind("1 0x1 ", 0) == 0;
}

bool arrivato(const std::string& segnale, pid_t pid, momento m) {
    switch (m) {
        case momento::replay:
            return in_replay(pid, segnale);
        case momento::bloccata:
            return in_scrittura(pid);
        case momento::attesa:
            break;
    }
    return esiste(segnale);
}

bool attendi(const std::string& segnale, pid_t pid, momento m) {
    for (double limite = adesso() + 120; adesso() < limite; dormi(0.002)) {
        if (arrivato(segnale, pid, m)) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    }
    return false;
}

// True once a window mapped now is put inside a frame within half a second.
bool incorniciata() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    Window radice = DefaultRootWindow(d);
    Window prova = XCreateSimpleWindow(d, radice, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, prova);
    XSync(d, False);
    bool si = false;
    for (double limite = adesso() + 0.5; !si && adesso() < limite; dormi(0.01)) {
        Window r, padre, *f = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, prova, &r, &padre, &f, &n) != 0) si = padre != radice;
        if (f != nullptr) XFree(f);
    }
    XDestroyWindow(d, prova);
    XCloseDisplay(d);
    return si;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "pronto") == 0) {
        for (double limite = adesso() + 20; adesso() < limite; dormi(0.05))
            if (incorniciata()) return 0;
        std::fprintf(stderr, "attesa: no window manager frames windows\n");
        return 1;
    }
    if (argc < 6 || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr,
                     "usage: attesa cpu SECONDS|tasto attesa|chiudi attesa|replay|bloccata PRELOAD -- "
                     "COMMAND...\n");
        return 2;
    }
    std::string modo = argv[1];
    momento m = modo != "chiudi"                        ? momento::attesa
                : std::strcmp(argv[2], "replay") == 0   ? momento::replay
                : std::strcmp(argv[2], "bloccata") == 0 ? momento::bloccata
                                                        : momento::attesa;
    bool replay = m == momento::replay;
    char modello[] = "/tmp/percettroni-attesa-XXXXXX";
    close(mkstemp(modello));
    unlink(modello);
    std::string segnale = modello;
    int lettura = -1;
    pid_t pid = avvia(argv[3], segnale, argv + 5, m, &lettura);
    if (pid < 0 || !attendi(segnale, pid, m)) {
        std::fprintf(stderr, "attesa: %s never reached the moment\n", argv[5]);
        return 1;
    }
    // A random phase against the program's 10 ms steps, so the times spread over them.
    std::srand(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(adesso() * 1e6));
    dormi((replay ? 0.3 : 0.5) + (std::rand() % 1000) / 1e5);
    double quota = 0;
    double inizio = 0;
    if (modo == "cpu") {
        double c0 = cpu(pid), t0 = adesso();
        dormi(std::atof(argv[2]));
        quota = (cpu(pid) - c0) / (adesso() - t0);
    }
    inizio = modo == "chiudi" ? chiedi_chiusura() : premi_tasto();
    int stato = 0;
    waitpid(pid, &stato, 0);
    double fine = adesso();
    if (lettura >= 0) close(lettura);
    unlink(segnale.c_str());
    if (inizio < 0 || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
        std::fprintf(stderr, "attesa: %s ended with status %d\n", argv[5], stato);
        return 1;
    }
    std::printf("%.6f\n", modo == "cpu" ? quota : fine - inizio);
    return 0;
}
