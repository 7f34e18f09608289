#include "supporto.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

Xvfb::Xvfb() {
    for (int numero = 200 + getpid() % 500; numero < 2000; numero++) {
        // Each name is built forwards from one copy of the number, never by inserting a prefix
        // in front of a temporary: g++ 12 at -O3 then sees a false overlap (-Wrestrict).
        const std::string cifre = std::to_string(numero);
        std::string lock = "/tmp/.X" + cifre + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + cifre;
        if (esiste(lock) || esiste(socket)) continue;
        std::string nome = ":" + cifre;
        pid_t pid = fork();
        if (pid == 0) {
            int nulla = open("/dev/null", O_RDWR);
            dup2(nulla, 1);
            dup2(nulla, 2);
            execlp("Xvfb", "Xvfb", nome.c_str(), "-screen", "0", "1024x768x24", "-noreset", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        double limite = adesso() + 10;
        while (adesso() < limite && !esiste(socket)) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            dormi(0.02);
        }
        if (pid > 0 && esiste(socket)) {
            pid_ = pid;
            display_ = nome;
            setenv("DISPLAY", nome.c_str(), 1);
            return;
        }
        if (pid > 0) kill(pid, SIGKILL);
    }
    throw std::runtime_error("could not start Xvfb");
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

long Immagine::conta(rgb colore) const {
    long n = 0;
    for (rgb p : pixel) n += p == colore;
    return n;
}

Immagine cattura(int larghezza, int altezza) {
    Immagine im;
    Display* d = XOpenDisplay(nullptr);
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

Immagine attendi_immagine(const std::function<bool(const Immagine&)>& pronta, double secondi) {
    double limite = adesso() + secondi;
    Immagine im = cattura();
    while (!(!im.vuota() && pronta(im)) && adesso() < limite) {
        dormi(0.05);
        im = cattura();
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

Processo::Processo(const std::string& eseguibile, const std::vector<std::string>& ambiente,
                   bool stdout_in_pipe) {
    file_out_ = percorso_temporaneo("-out");
    file_err_ = percorso_temporaneo("-err");
    int fds[2] = {-1, -1};
    if (stdout_in_pipe && pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
        int out = stdout_in_pipe ? fds[1] : open(file_out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(file_err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (stdout_in_pipe) close(fds[0]);
        for (const std::string& voce : ambiente) putenv(const_cast<char*>(voce.c_str()));
        execl(eseguibile.c_str(), eseguibile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (stdout_in_pipe) {
        close(fds[1]);
        pipe_ = fds[0];
    }
}

Processo::~Processo() {
    uccidi();
    if (pipe_ >= 0) close(pipe_);
    unlink(file_out_.c_str());
    unlink(file_err_.c_str());
}

bool Processo::attendi(double secondi) {
    double limite = adesso() + secondi;
    while (!finito_) {
        if (pipe_ >= 0) {
            // Keep draining so the child never blocks on a full pipe while we wait.
            int flags = fcntl(pipe_, F_GETFL);
            fcntl(pipe_, F_SETFL, flags | O_NONBLOCK);
            char buf[65536];
            ssize_t n;
            while ((n = read(pipe_, buf, sizeof buf)) > 0) dalla_pipe_.append(buf, static_cast<size_t>(n));
            fcntl(pipe_, F_SETFL, flags);
        }
        if (waitpid(pid_, &stato_, WNOHANG) == pid_) {
            finito_ = true;
            break;
        }
        if (adesso() >= limite) return false;
        dormi(0.01);
    }
    return true;
}

bool Processo::vivo() { return !attendi(0); }

std::string Processo::uscita() {
    if (pipe_ >= 0) return dalla_pipe_;
    return leggi_file(file_out_);
}

std::string Processo::errori() const { return leggi_file(file_err_); }

bool Processo::attendi_testo(const std::string& testo, double secondi) {
    double limite = adesso() + secondi;
    while (uscita().find(testo) == std::string::npos) {
        if (adesso() >= limite) return false;
        if (pipe_ >= 0)
            attendi(0.01);
        else
            dormi(0.01);
    }
    return true;
}

void Processo::svuota_pipe() {
    if (pipe_ < 0) return;
    char buf[65536];
    ssize_t n;
    while ((n = read(pipe_, buf, sizeof buf)) > 0) dalla_pipe_.append(buf, static_cast<size_t>(n));
}

void Processo::uccidi() {
    if (pid_ > 0 && !finito_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &stato_, 0);
        finito_ = true;
    }
}

std::string leggi_file(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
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

std::vector<std::string> con_seme(unsigned seme) {
    return {"LD_PRELOAD=" + std::string(PERCETTRONI_TEMPO_LIB), "PERCETTRONI_TEMPO=" + std::to_string(seme),
            // The preloaded clock comes before the sanitizer runtime in the load order.
            "ASAN_OPTIONS=verify_asan_link_order=0:" +
                std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "")};
}

}  // namespace supporto
