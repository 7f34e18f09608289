// A seeded, reproducible probe of the classifiers' command line and weights reading (not a
// test): from SEED it makes CASES runs, each a trainer's real output changed in one way (a
// faithful copy; a fault: a byte changed, put in, taken out, a line cut or repeated, a value
// replaced; or the text cut short, often inside a value) or a command line of random options and
// words, and runs the classifier on it with --no-window. Every run must end with status 0 or 2;
// a refusal (2) prints nothing on stdout and one line on stderr with no raw control byte; a run
// (0) prints its 10,000 points and at most one warning line; a faithful copy prints exactly what
// the original prints, and a copy cut short is run only where it lost nothing but blanks.
// Usage: sonda_pesi SEED CASES FOLDER UNIT_CLASSIFIER UNIT_OUTPUT NET_CLASSIFIER NET_OUTPUT
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void scrivi(const std::string& percorso, const std::string& testo) {
    std::ofstream(percorso, std::ios::binary) << testo;
}

struct esito {
    int stato = -1;
    std::string uscita;
    std::string errori;
};

// Runs the command with stdin from `ingresso`, no display, stdout and stderr into files.
esito esegui(const std::vector<std::string>& comando, const std::string& cartella,
             const std::string& ingresso) {
    std::string out = cartella + "/out";
    std::string err = cartella + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        int i = open(ingresso.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (const std::string& a : comando) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    esito r;
    waitpid(pid, &r.stato, 0);
    r.uscita = leggi(out);
    r.errori = leggi(err);
    return r;
}

// The faithful copies a terminal or an editor makes.
std::string copia_fedele(const std::string& t, std::mt19937& g) {
    std::string s;
    switch (g() % 6) {
        case 0:  // each run of blanks another run of spaces and tabs
            for (std::size_t i = 0; i < t.size(); i++) {
                if (t[i] != ' ' && t[i] != '\t') {
                    s += t[i];
                    continue;
                }
                while (i + 1 < t.size() && (t[i + 1] == ' ' || t[i + 1] == '\t')) i++;
                for (unsigned k = 0; k <= g() % 4; k++) s += g() % 2 ? ' ' : '\t';
            }
            return s;
        case 1:  // CRLF
            for (char c : t) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return s;
        case 2:
            return "\xEF\xBB\xBF" + t;
        case 3:  // blanks at the ends of lines
            for (char c : t) s += c == '\n' ? std::string(g() % 2 ? " \t\n" : "\n") : std::string(1, c);
            return s;
        case 4:
            return t.substr(0, t.size() - 1);
        default:  // tabs as a terminal's selection shows them
            for (char c : t) s += c == '\t' ? std::string(8, ' ') : std::string(1, c);
            return s;
    }
}

// One fault somewhere in the text's last `coda` bytes, where the report stands.
std::string guasto(std::string t, std::size_t coda, std::mt19937& g) {
    static const char* const valori[] = {
        "nan", "-inf", "0x1p3", "1e5",     "1,5",     "+0.5",
        ".5",  "1.",   "",      "0.5 0.6", "\x1b[2J", "99999999999999999999999999999999999999.0"};
    std::size_t p = t.size() - 1 - g() % std::min(coda, t.size() - 1);
    switch (g() % 7) {
        case 0:
            t[p] = static_cast<char>(g() % 256);
            return t;
        case 1:
            return t.insert(p, 1, static_cast<char>(g() % 32));
        case 2:
            return t.erase(p, 1);
        case 3:
            return t.substr(0, p);
        case 4: {
            std::size_t inizio = t.rfind('\n', p);
            inizio = inizio == std::string::npos ? 0 : inizio + 1;
            std::size_t fine = t.find('\n', p);
            std::string riga =
                t.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio + 1);
            return t.insert(inizio, riga);
        }
        default: {
            // A value replaced: the digits around p, from the previous blank to the next , or ;.
            std::size_t inizio = t.find_last_of(" \t", p);
            std::size_t fine = t.find_first_of(",;\n", p);
            if (inizio == std::string::npos || fine == std::string::npos || fine < inizio) return t;
            return t.replace(inizio + 1, fine - inizio - 1, valori[g() % std::size(valori)]);
        }
    }
}

// The text cut short within its last `coda` bytes, half the time just after a digit (inside a
// value, or after its last decimal), as a copy interrupted there would be.
std::string troncato(const std::string& t, std::size_t coda, std::mt19937& g) {
    std::size_t p = t.size() - 1 - g() % std::min(coda, t.size() - 1);
    if (g() % 2) {
        std::size_t cifra = t.find_last_of("0123456789", p);
        if (cifra != std::string::npos) p = cifra + 1;
    }
    return t.substr(0, p);
}

// A command line of random options, values and words.
std::vector<std::string> riga_casuale(std::mt19937& g, const std::string& file_buono) {
    static const char* const pezzi[] = {"--gate",
                                        "--gate=xor",
                                        "--seed",
                                        "--seed=4294967296",
                                        "--pause",
                                        "--step",
                                        "--weights",
                                        "--weights=-",
                                        "--no-window=1",
                                        "--help=x",
                                        "-g",
                                        "--w",
                                        "OR",
                                        "nand",
                                        "-1",
                                        "12a",
                                        "/manca",
                                        "/dev/zero",
                                        "/",
                                        "a\nb",
                                        "\x1b]0;x\a",
                                        "--",
                                        "-"};
    std::vector<std::string> v;
    for (unsigned k = 0; k <= g() % 5; k++) {
        v.emplace_back(g() % 8 == 0 ? file_buono : pezzi[g() % std::size(pezzi)]);
    }
    return v;
}

// What a run must be, whatever its input.
std::string violazione(const esito& e) {
    if (!WIFEXITED(e.stato)) return "ended by a signal";
    int s = WEXITSTATUS(e.stato);
    auto una_riga_pulita = [](const std::string& t) {
        if (t.empty() || t.back() != '\n') return false;
        for (std::size_t i = 0; i + 1 < t.size(); i++) {
            unsigned char c = static_cast<unsigned char>(t[i]);
            if (c < 0x20 || c == 0x7F) return false;
        }
        return t.size() < 1000;
    };
    if (s == 2) {
        if (!e.uscita.empty()) return "a refusal with output";
        if (!una_riga_pulita(e.errori)) return "a refusal that is not one clean line";
        return "";
    }
    if (s != 0) return "status " + std::to_string(s);
    // --help and --version end with 0 too, and print no points.
    if (e.uscita.rfind("Uso: ", 0) == 0 || e.uscita.find("(percettroni)") != std::string::npos) return "";
    std::size_t righe = 0;
    for (char c : e.uscita) righe += c == '\n';
    if (righe != 10000) return "a run without its 10000 points";
    if (!e.errori.empty() && !una_riga_pulita(e.errori)) return "a run with more than one warning line";
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 8) {
        std::fprintf(
            stderr,
            "uso: sonda_pesi SEED CASES FOLDER UNIT_CLASSIFIER UNIT_OUTPUT NET_CLASSIFIER NET_OUTPUT\n");
        return 2;
    }
    std::mt19937 g(static_cast<unsigned>(std::stoul(argv[1])));
    int casi = std::stoi(argv[2]);
    std::string cartella = argv[3];
    struct classificatore {
        std::string programma;
        std::string testo;
        std::string atteso;  // its stdout with the original output
    } classificatori[2] = {{argv[4], leggi(argv[5]), ""}, {argv[6], leggi(argv[7]), ""}};
    std::string file = cartella + "/pesi.txt";
    for (classificatore& c : classificatori) {
        scrivi(file, c.testo);
        c.atteso =
            esegui({c.programma, "--seed", "1", "--no-window", "--weights", file}, cartella, "/dev/null")
                .uscita;
    }
    std::map<std::string, int> conti;
    int violazioni = 0;
    for (int n = 0; n < casi; n++) {
        classificatore& c = classificatori[g() % 2];
        unsigned tipo = g() % 5;
        std::vector<std::string> comando = {c.programma, "--seed", "1", "--no-window"};
        std::string ingresso = "/dev/null";
        std::string tagliato;  // what a copy cut short lost
        if (tipo == 0) {
            scrivi(file, copia_fedele(c.testo, g));
            comando.insert(comando.end(), {"--weights", file});
        } else if (tipo == 4) {
            std::string copia = troncato(c.testo, 700, g);
            tagliato = c.testo.substr(copia.size());
            scrivi(file, copia);
            comando.insert(comando.end(), {"--weights", file});
        } else if (tipo == 3) {
            for (const std::string& a : riga_casuale(g, cartella + "/buono.txt")) comando.push_back(a);
            scrivi(cartella + "/buono.txt", c.testo);
            ingresso = cartella + "/buono.txt";
        } else {
            scrivi(file, guasto(c.testo, 700, g));
            // Through standard input as often as from the file.
            if (g() % 2) {
                comando.insert(comando.end(), {"--weights", "-"});
                ingresso = file;
            } else {
                comando.insert(comando.end(), {"--weights", file});
            }
        }
        esito e = esegui(comando, cartella, ingresso);
        std::string v = violazione(e);
        bool accettato = WIFEXITED(e.stato) && WEXITSTATUS(e.stato) == 0;
        if (v.empty() && tipo == 0 && e.uscita != c.atteso) v = "a faithful copy read otherwise";
        // A copy cut short is run only where it lost no more than blanks (its last newline): a
        // cut inside the report, and inside its last value, is refused.
        if (v.empty() && tipo == 4 && accettato && tagliato.find_first_not_of(" \t\r\n") != std::string::npos)
            v = "a copy cut inside its report was run";
        if (!v.empty()) {
            violazioni++;
            std::fprintf(stderr, "case %d: %s\n", n, v.c_str());
        }
        const char* specie = tipo == 0   ? "faithful copies"
                             : tipo == 3 ? "command lines"
                             : tipo == 4 ? "copies cut short"
                                         : "faulty files";
        conti[specie]++;
        conti[std::string(specie) + (accettato ? ", run" : ", refused")]++;
    }
    for (const auto& [nome, n] : conti) std::printf("%s: %d\n", nome.c_str(), n);
    std::printf("violations: %d\n", violazioni);
    return violazioni == 0 ? 0 : 1;
}
