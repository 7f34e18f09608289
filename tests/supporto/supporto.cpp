#include "supporto.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace supporto {

double adesso() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void dormi(double secondi) { std::this_thread::sleep_for(std::chrono::duration<double>(secondi)); }

bool esiste(const std::string& percorso) {
    struct stat st;
    return stat(percorso.c_str(), &st) == 0;
}

std::string percorso_temporaneo(const std::string& suffisso) {
    char modello[] = "/tmp/percettroni-XXXXXX";
    int fd = mkstemp(modello);
    if (fd < 0) throw std::runtime_error("mkstemp");
    close(fd);
    // The unique name is what counts; the file mkstemp made to reserve it is not kept.
    unlink(modello);
    return std::string(modello) + suffisso;
}

cartella_temporanea::cartella_temporanea() {
    char modello[] = "/tmp/percettroni-XXXXXX";
    if (mkdtemp(modello) == nullptr) throw std::runtime_error("mkdtemp");
    percorso = modello;
}

cartella_temporanea::~cartella_temporanea() {
    std::error_code e;
    std::filesystem::remove_all(percorso, e);
}

std::string esegui_comunque(const std::string& comando, int* stato) {
    std::string completo = comando + " 2>&1";
    FILE* f = popen(completo.c_str(), "r");
    if (f == nullptr) throw std::runtime_error("popen");
    std::string uscita;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) uscita.append(buf, n);
    int s = pclose(f);
    if (stato != nullptr) *stato = s;
    return uscita;
}

// Built forwards: a prefix inserted in front of a temporary trips g++ 12's -Wrestrict at -O3.
std::string tra_apici(const std::filesystem::path& p) {
    return std::string("'").append(p.string()).append("'");
}

namespace {

Atom atomo(Display* d, const char* nome) { return XInternAtom(d, nome, False); }

// A window may go away between being listed and being asked about (the programs' own come and
// go, and so do the window manager's): Xlib's default handler would then end the test. Such an
// error only makes that one request fail, which its caller already allows for.
int errore_x_tollerato(Display*, XErrorEvent* e) {
    if (e->error_code != BadWindow) {
        std::fprintf(stderr, "X error %d (request %d)\n", e->error_code, e->request_code);
    }
    return 0;
}

Display* apri_display() {
    XSetErrorHandler(errore_x_tollerato);
    return XOpenDisplay(nullptr);
}

// Once the window manager runs, the root window names its check window.
bool gestore_attivo() {
    Display* d = apri_display();
    if (d == nullptr) return false;
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* dati = nullptr;
    bool attivo = XGetWindowProperty(d, DefaultRootWindow(d), atomo(d, "_NET_SUPPORTING_WM_CHECK"), 0, 1,
                                     False, XA_WINDOW, &tipo, &formato, &n, &resto, &dati) == Success &&
                  n == 1;
    if (dati != nullptr) XFree(dati);
    XCloseDisplay(d);
    return attivo;
}

// True when a window mapped now is taken in by the window manager (put inside a frame) within
// half a second. Until its event loop runs, openbox may drop such a request: a window mapped
// then would never show, and Allegro waits for its window to show.
bool gestore_accoglie() {
    Display* d = apri_display();
    if (d == nullptr) return false;
    Window radice = DefaultRootWindow(d);
    Window prova = XCreateSimpleWindow(d, radice, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, prova);
    XSync(d, False);
    bool accolta = false;
    for (double limite = adesso() + 0.5; !accolta && adesso() < limite; dormi(0.01)) {
        Window r, padre, *figli = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, prova, &r, &padre, &figli, &n) != 0) accolta = padre != radice;
        if (figli != nullptr) XFree(figli);
    }
    XDestroyWindow(d, prova);
    XCloseDisplay(d);
    return accolta;
}

// The window manager `nome`, its HOME at `casa` (when not empty), once it frames new windows.
pid_t avvia_gestore(const std::string& nome, const std::string& casa) {
    // Each one's plainest start: no session manager, no compositing.
    std::vector<const char*> comando = {nome.c_str()};
    if (nome == "openbox" || nome == "metacity") comando.push_back("--sm-disable");
    if (nome == "metacity") comando.push_back("--no-composite");
    comando.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int nulla = open("/dev/null", O_RDWR);
        dup2(nulla, 0);
        dup2(nulla, 1);
        dup2(nulla, 2);
        if (!casa.empty()) setenv("HOME", casa.c_str(), 1);
        execvp(comando[0], const_cast<char* const*>(comando.data()));
        _exit(127);
    }
    for (double limite = adesso() + 20; adesso() < limite; dormi(0.02)) {
        if (gestore_attivo() && gestore_accoglie()) return pid;
        if (waitpid(pid, nullptr, WNOHANG) == pid) throw std::runtime_error(nome + " ended at start");
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("could not start " + nome);
}

bool prende_chiusura(Display* d, Window w) {
    Atom* protocolli = nullptr;
    int n = 0;
    bool prende = false;
    if (XGetWMProtocols(d, w, &protocolli, &n) != 0) {
        for (int i = 0; i < n; i++) prende = prende || protocolli[i] == atomo(d, "WM_DELETE_WINDOW");
        XFree(protocolli);
    }
    return prende;
}

// The windows under `w`, at any depth (a window manager puts each one inside its frame), that
// take WM_DELETE_WINDOW.
void finestre_chiudibili(Display* d, Window w, std::vector<Window>* trovate) {
    if (prende_chiusura(d, w)) trovate->push_back(w);
    Window radice, padre, *figli = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &radice, &padre, &figli, &n) == 0) return;
    for (unsigned i = 0; i < n; i++) finestre_chiudibili(d, figli[i], trovate);
    if (figli != nullptr) XFree(figli);
}

void invia_chiusura(Display* d, Window w, chiusura modo) {
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.format = 32;
    e.xclient.window = w;
    if (modo == chiusura::gestore) {
        e.xclient.message_type = atomo(d, "_NET_CLOSE_WINDOW");
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2;  // from a pager or a tool, as wmctrl -c says it
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        e.xclient.message_type = atomo(d, "WM_PROTOCOLS");
        e.xclient.data.l[0] = static_cast<long>(atomo(d, "WM_DELETE_WINDOW"));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    }
}

std::vector<Window> elenca_chiudibili(Display* d) {
    std::vector<Window> trovate;
    finestre_chiudibili(d, DefaultRootWindow(d), &trovate);
    return trovate;
}

}  // namespace

int chiedi_chiusura(chiusura modo) {
    Display* d = apri_display();
    if (d == nullptr) return 0;
    std::vector<Window> trovate = elenca_chiudibili(d);
    for (Window w : trovate) invia_chiusura(d, w, modo);
    XSync(d, False);
    XCloseDisplay(d);
    return static_cast<int>(trovate.size());
}

bool attendi_finestra(double secondi) {
    for (double limite = adesso() + secondi;; dormi(0.02)) {
        Display* d = apri_display();
        bool trovata = d != nullptr && !elenca_chiudibili(d).empty();
        if (d != nullptr) XCloseDisplay(d);
        if (trovata) return true;
        if (adesso() >= limite) return false;
    }
}

double tempo_cpu(pid_t pid) {
    std::string stato = leggi_file("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold spaces: count the fields after its closing one.
    size_t fine_nome = stato.rfind(')');
    if (fine_nome == std::string::npos) return -1;
    std::istringstream campi(stato.substr(fine_nome + 2));
    std::string campo;
    double tick = 0;
    // Fields 3 to 13, then utime (14) and stime (15).
    for (int i = 3; i <= 15 && campi >> campo; i++)
        if (i >= 14) tick += std::stod(campo);
    return tick / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool memoria_separabile() {
    pid_t pid = fork();
    if (pid == 0) _exit(unshare(CLONE_NEWIPC) == 0 ? 0 : 1);
    int stato = 0;
    return pid > 0 && waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

bool utente_cambiabile() { return geteuid() == 0 && getpwnam(ALTRO_UTENTE) != nullptr; }

bool diventa_altro_utente() {
    const passwd* chi = getpwnam(ALTRO_UTENTE);
    return chi != nullptr && setgroups(0, nullptr) == 0 && setgid(chi->pw_gid) == 0 &&
           setuid(chi->pw_uid) == 0;
}

Xvfb::Xvfb(bool gestore_finestre, bool memoria_separata, bool altro_utente)
    : Xvfb(gestore_finestre, memoria_separata, altro_utente, {1024, 768}) {}

Xvfb::Xvfb(schermo s) : Xvfb(false, false, false, s) {}

Xvfb::Xvfb(bool gestore_finestre, bool memoria_separata, bool altro_utente, schermo s) {
    // The sockets' folder, made as the servers run by root make it: another user's server would
    // make it its own.
    if (altro_utente && mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    // The server writes the number it took, once it accepts connections, to the pipe it is
    // given with -displayfd.
    int numero[2];
    if (pipe(numero) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid == 0) {
        close(numero[0]);
        int nulla = open("/dev/null", O_RDWR);
        dup2(nulla, 0);
        dup2(nulla, 1);
        dup2(nulla, 2);
        const std::string fd = std::to_string(numero[1]);
        const std::string geometria = std::to_string(s.larghezza) + "x" + std::to_string(s.altezza) + "x24";
        if (memoria_separata && unshare(CLONE_NEWIPC) != 0) _exit(127);
        if (altro_utente && !diventa_altro_utente()) _exit(127);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometria.c_str(), "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numero[1]);
    std::string cifre;
    char c = 0;
    for (double limite = adesso() + 30; c != '\n' && adesso() < limite;) {
        pollfd p = {numero[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            if (read(numero[0], &c, 1) != 1) break;
            if (c != '\n') cifre += c;
        }
    }
    close(numero[0]);
    if (pid < 0 || c != '\n' || cifre.empty()) {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        throw std::runtime_error("could not start Xvfb");
    }
    pid_ = pid;
    // Built forwards from one copy of the number: g++ 12 at -O3 sees a false overlap in a prefix
    // inserted in front of a temporary (-Wrestrict).
    display_ = std::string(":").append(cifre);
    setenv("DISPLAY", display_.c_str(), 1);
    if (gestore_finestre) {
        try {
            gestore_ = avvia_gestore("openbox", "");
        } catch (...) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            throw;
        }
    }
}

// Once the server runs the object is whole: should the manager fail, the destructor stops the
// server and removes the folder.
Xvfb::Xvfb(const std::string& gestore) : Xvfb(false) {
    char modello[] = "/tmp/percettroni-casa-XXXXXX";
    if (mkdtemp(modello) == nullptr) throw std::runtime_error("mkdtemp");
    casa_ = modello;
    gestore_ = avvia_gestore(gestore, casa_);
}

namespace {

// Asks the child to end (SIGTERM) and reaps it; one that has not ended within five seconds is
// killed. fluxbox's handler of SIGTERM may deadlock in its own X call.
void termina_figlio(pid_t pid) {
    kill(pid, SIGTERM);
    for (double limite = adesso() + 5; adesso() < limite; dormi(0.01)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

Xvfb::~Xvfb() {
    if (gestore_ > 0) {
        termina_figlio(gestore_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!casa_.empty()) {
        std::error_code e;
        std::filesystem::remove_all(casa_, e);
    }
}

long Immagine::conta(rgb colore) const {
    long n = 0;
    for (rgb p : pixel) n += p == colore;
    return n;
}

Immagine cattura(int larghezza, int altezza) {
    Immagine im;
    Display* d = apri_display();
    if (d == nullptr) return im;
    XImage* x = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(larghezza),
                          static_cast<unsigned>(altezza), AllPlanes, ZPixmap);
    if (x != nullptr) {
        im.larghezza = larghezza;
        im.altezza = altezza;
        im.pixel.resize(static_cast<size_t>(larghezza * altezza));
        for (int r = 0; r < altezza; r++)
            for (int c = 0; c < larghezza; c++)
                im.pixel[static_cast<size_t>(r * larghezza + c)] =
                    static_cast<rgb>(XGetPixel(x, c, r) & 0xFFFFFF);
        XDestroyImage(x);
    }
    XCloseDisplay(d);
    return im;
}

Immagine attendi_immagine(const std::function<bool(const Immagine&)>& pronta, double secondi, int larghezza,
                          int altezza) {
    double limite = adesso() + secondi;
    Immagine im = cattura(larghezza, altezza);
    while (!(!im.vuota() && pronta(im)) && adesso() < limite) {
        dormi(0.05);
        im = cattura(larghezza, altezza);
    }
    return im;
}

void salva_ppm(const Immagine& im, const std::string& percorso) {
    std::ofstream f(percorso, std::ios::binary);
    f << "P6\n" << im.larghezza << " " << im.altezza << "\n255\n";
    for (rgb p : im.pixel) {
        char c[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        f.write(c, 3);
    }
}

void premi_tasto(const std::string& tasto) {
    std::string comando = "xdotool mousemove 400 300 key " + tasto + " >/dev/null 2>&1";
    if (std::system(comando.c_str()) != 0) throw std::runtime_error("xdotool failed");
}

const char* nome_destino(destino d) {
    switch (d) {
        case destino::file:
            return "File";
        case destino::pipe:
            return "Pipe";
        case destino::chiusa:
            return "Closed";
        case destino::piena:
            return "DevFull";
    }
    return "?";
}

void PrintTo(destino d, std::ostream* os) { *os << nome_destino(d); }

namespace {

// In the child: every catchable signal back to its default, then the chosen ones ignored; none
// blocked; no core file for the signals whose default makes one.
void prepara_segnali(const std::vector<int>& ignorati) {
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

Processo::Processo(const std::string& eseguibile, const std::vector<std::string>& ambiente,
                   bool stdout_in_pipe)
    : Processo(avvio{.eseguibile = eseguibile,
                     .ambiente = ambiente,
                     .stdout_a = stdout_in_pipe ? destino::pipe : destino::file}) {}

Processo::Processo(const avvio& a) {
    file_out_ = percorso_temporaneo("-out");
    file_err_ = percorso_temporaneo("-err");
    std::vector<std::string> ambiente = a.ambiente;
    if (a.seme) {
        ambiente = con_precarica(std::move(ambiente), PERCETTRONI_TEMPO_LIB);
        ambiente.push_back("PERCETTRONI_TEMPO=" + std::to_string(*a.seme));
    }
    if (a.segna_attesa) {
        file_attesa_ = percorso_temporaneo("-attesa");
        ambiente = con_precarica(std::move(ambiente), PERCETTRONI_ATTESA_LIB);
        ambiente.push_back("PERCETTRONI_ATTESA=" + file_attesa_);
    }
    if (a.pause_nulle) {
        ambiente = con_precarica(std::move(ambiente), PERCETTRONI_PAUSE_LIB);
        ambiente.push_back("PERCETTRONI_PAUSA=nulla");
    }
    int fds[2] = {-1, -1};
    con_pipe_ = a.stdout_a == destino::pipe;
    if (con_pipe_) {
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        capienza_ = a.pipe_piccola ? fcntl(fds[1], F_SETPIPE_SZ, 4096) : fcntl(fds[1], F_GETPIPE_SZ);
    }
    pid_ = fork();
    if (pid_ == 0) {
        int in = open(a.ingresso.empty() ? "/dev/null" : a.ingresso.c_str(), O_RDONLY);
        int err = open(file_err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(err, 2);
        switch (a.stdout_a) {
            case destino::file:
                dup2(open(file_out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
                break;
            case destino::pipe:
                dup2(fds[1], 1);
                close(fds[0]);
                close(fds[1]);
                break;
            case destino::chiusa:
                close(1);
                break;
            case destino::piena:
                dup2(open("/dev/full", O_WRONLY), 1);
                break;
        }
        // Last, so that no descriptor opened above takes the freed number.
        if (a.stderr_chiuso) close(2);
        prepara_segnali(a.ignorati);
        // The messages are in the language the test names, and in the programs' own (none set)
        // otherwise, whatever the developer's own setting.
        for (const char* lingua : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(lingua);
        for (std::string& voce : ambiente) putenv(voce.data());
        if (a.senza_display) unsetenv("DISPLAY");
        std::vector<std::string> parole = a.argomenti;
        parole.insert(parole.begin(), a.eseguibile);
        std::vector<char*> argv;
        for (std::string& parola : parole) argv.push_back(parola.data());
        argv.push_back(nullptr);
        execv(a.eseguibile.c_str(), argv.data());
        _exit(127);
    }
    if (con_pipe_) {
        close(fds[1]);
        pipe_ = fds[0];
    }
}

Processo::~Processo() {
    uccidi();
    if (pipe_ >= 0) close(pipe_);
    unlink(file_out_.c_str());
    unlink(file_err_.c_str());
    if (!file_attesa_.empty()) unlink(file_attesa_.c_str());
}

// Takes what the pipe holds now, without waiting; closes it once the child's end is gone.
void Processo::leggi_disponibile() {
    char buf[65536];
    pollfd p = {pipe_, POLLIN, 0};
    while (pipe_ >= 0 && poll(&p, 1, 0) > 0) {
        ssize_t n = read(pipe_, buf, sizeof buf);
        if (n <= 0) {
            chiudi_pipe();
            return;
        }
        dalla_pipe_.append(buf, static_cast<size_t>(n));
    }
}

bool Processo::attendi(double secondi) {
    double limite = adesso() + secondi;
    while (!finito_) {
        // Keep draining so the child never blocks on a full pipe while we wait.
        leggi_disponibile();
        if (waitpid(pid_, &stato_, WNOHANG) == pid_) {
            finito_ = true;
            break;
        }
        if (adesso() >= limite) return false;
        dormi(0.005);
    }
    // What it wrote before it ended is all in the pipe now.
    while (pipe_ >= 0) {
        pollfd p = {pipe_, POLLIN, 0};
        poll(&p, 1, 100);
        leggi_disponibile();
    }
    return true;
}

bool Processo::vivo() { return !attendi(0); }

std::string Processo::uscita() {
    if (!con_pipe_) return leggi_file(file_out_);
    leggi_disponibile();
    return dalla_pipe_;
}

std::string Processo::errori() const { return leggi_file(file_err_); }

bool Processo::attendi_testo(const std::string& testo, double secondi) {
    double limite = adesso() + secondi;
    while (uscita().find(testo) == std::string::npos) {
        if (adesso() >= limite) return false;
        dormi(0.01);
    }
    return true;
}

bool Processo::svuota_pipe(double secondi) {
    double limite = adesso() + secondi;
    while (pipe_ >= 0) {
        if (adesso() >= limite) return false;
        pollfd p = {pipe_, POLLIN, 0};
        poll(&p, 1, 50);
        leggi_disponibile();
    }
    return true;
}

bool Processo::leggi(size_t byte) {
    size_t obiettivo = dalla_pipe_.size() + byte;
    char buf[4096];
    while (dalla_pipe_.size() < obiettivo && pipe_ >= 0) {
        ssize_t n = read(pipe_, buf, std::min(sizeof buf, obiettivo - dalla_pipe_.size()));
        if (n <= 0) return false;
        dalla_pipe_.append(buf, static_cast<size_t>(n));
    }
    return dalla_pipe_.size() >= obiettivo;
}

std::string Processo::leggi_righe(int n) {
    std::string letto;
    char c;
    while (n > 0 && pipe_ >= 0 && read(pipe_, &c, 1) == 1) {
        letto += c;
        n -= c == '\n';
    }
    dalla_pipe_ += letto;
    return letto;
}

void Processo::chiudi_pipe() {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
}

bool Processo::attendi_attesa(double secondi) {
    if (file_attesa_.empty()) throw std::logic_error("attendi_attesa needs segna_attesa");
    double limite = adesso() + secondi;
    while (!esiste(file_attesa_)) {
        if (!vivo() || adesso() >= limite) return false;
        dormi(0.01);
    }
    return true;
}

bool Processo::attendi_replay(double secondi) {
    if (file_attesa_.empty()) throw std::logic_error("attendi_replay needs segna_attesa");
    double limite = adesso() + secondi;
    // clock_nanosleep (230 on x86-64) is how glibc's nanosleep reaches the kernel.
    while (dove().rfind("230 ", 0) != 0 || esiste(file_attesa_)) {
        if (!vivo() || adesso() >= limite || esiste(file_attesa_)) return false;
        dormi(0.002);
    }
    return true;
}

bool Processo::fermo_in_scrittura(double secondi) {
    for (double limite = adesso() + secondi; adesso() < limite; dormi(0.01)) {
        // write (1 on x86-64) on fd 1.
        if (leggi_file("/proc/" + std::to_string(pid_) + "/syscall").rfind("1 0x1 ", 0) == 0) return true;
    }
    return false;
}

std::string Processo::dove() const {
    std::string base = "/proc/" + std::to_string(pid_);
    return leggi_file(base + "/syscall") + " wchan " + leggi_file(base + "/wchan");
}

void Processo::uccidi() {
    if (pid_ > 0 && !finito_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &stato_, 0);
        finito_ = true;
    }
}

std::string descrivi_stato(int stato) {
    if (WIFEXITED(stato)) return "exit status " + std::to_string(WEXITSTATUS(stato));
    if (WIFSIGNALED(stato)) return std::string("signal ") + strsignal(WTERMSIG(stato));
    return "status " + std::to_string(stato);
}

std::string destinazione(pid_t pid, int fd) {
    char buf[256];
    std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    return n < 0 ? "<none>" : std::string(buf, static_cast<size_t>(n));
}

std::string leggi_file(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string con_cartella(std::string testo, const std::string& cartella) {
    for (size_t p = testo.find('@'); p != std::string::npos; p = testo.find('@', p + cartella.size()))
        testo.replace(p, 1, cartella);
    return testo;
}

std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> r;
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) fine = testo.size();
        r.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return r;
}

std::string programma(const std::string& nome) { return std::string(PERCETTRONI_BIN_DIR) + "/" + nome; }

std::string variante(const std::string& nome) { return std::string(PERCETTRONI_TEST_BIN_DIR) + "/" + nome; }

std::vector<std::string> in_lingua(const std::string& lang) {
    return {"LANG=" + lang, "LOCPATH=" + std::string(PERCETTRONI_LOCALI)};
}

std::string precaricata(const std::string& nome) {
    return std::string(PERCETTRONI_PRECARICATE_DIR).append("/lib").append(nome).append(".so");
}

std::vector<std::string> con_seme(unsigned seme) {
    return {"LD_PRELOAD=" + std::string(PERCETTRONI_TEMPO_LIB), "PERCETTRONI_TEMPO=" + std::to_string(seme),
            // The preloaded clock comes before the sanitizer runtime in the load order.
            "ASAN_OPTIONS=verify_asan_link_order=0:" +
                std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "")};
}

std::vector<std::string> con_precarica(std::vector<std::string> ambiente, const std::string& libreria) {
    for (std::string& voce : ambiente) {
        if (voce.rfind("LD_PRELOAD=", 0) == 0) {
            voce += " " + libreria;
            return ambiente;
        }
    }
    ambiente.push_back("LD_PRELOAD=" + libreria);
    // The preloaded library comes before the sanitizer runtime in the load order.
    ambiente.push_back("ASAN_OPTIONS=verify_asan_link_order=0:" +
                       std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : ""));
    return ambiente;
}

Pause::Pause(bool passo_a_passo) : passo_a_passo_(passo_a_passo) {
    registro_ = percorso_temporaneo("-pause");
    if (!passo_a_passo_) return;
    cartella_ = percorso_temporaneo("-passo");
    if (mkdir(cartella_.c_str(), 0700) != 0 || mkfifo((cartella_ + "/pronto").c_str(), 0600) != 0 ||
        mkfifo((cartella_ + "/vai").c_str(), 0600) != 0)
        throw std::runtime_error("FIFOs for the pauses");
    // Both ends held here from the start, so the child's opens never wait.
    pronto_ = open((cartella_ + "/pronto").c_str(), O_RDONLY | O_NONBLOCK);
    via_ = open((cartella_ + "/vai").c_str(), O_RDWR);
    if (pronto_ < 0 || via_ < 0) throw std::runtime_error("FIFOs for the pauses");
}

Pause::~Pause() {
    unlink(registro_.c_str());
    if (!passo_a_passo_) return;
    close(pronto_);
    close(via_);
    unlink((cartella_ + "/pronto").c_str());
    unlink((cartella_ + "/vai").c_str());
    rmdir(cartella_.c_str());
}

std::vector<std::string> Pause::ambiente(std::vector<std::string> ambiente) const {
    ambiente = con_precarica(std::move(ambiente), PERCETTRONI_PAUSE_LIB);
    ambiente.push_back("PERCETTRONI_PAUSE=" + registro_);
    if (passo_a_passo_) ambiente.push_back("PERCETTRONI_SOSTA=" + cartella_);
    return ambiente;
}

std::vector<richiesta_pausa> Pause::richieste() const {
    std::vector<richiesta_pausa> v;
    for (const std::string& r : righe(leggi_file(registro_))) {
        richiesta_pausa p{};
        if (std::sscanf(r.c_str(), "%lld %ld", &p.secondi, &p.nanosecondi) == 2) v.push_back(p);
    }
    return v;
}

bool Pause::in_pausa(double secondi) {
    // The child writes the pause's number and a newline.
    double limite = adesso() + secondi;
    char c = 0;
    while (c != '\n') {
        pollfd p = {pronto_, POLLIN, 0};
        int resta = static_cast<int>(std::max(0.0, limite - adesso()) * 1000);
        if (poll(&p, 1, resta) <= 0 || read(pronto_, &c, 1) != 1) return false;
    }
    return true;
}

void Pause::prosegui() {
    char c = 'v';
    if (write(via_, &c, 1) != 1) throw std::runtime_error("go-ahead for a pause");
}

}  // namespace supporto
