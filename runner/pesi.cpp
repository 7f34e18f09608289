#include "runner/pesi.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "process/lingua.h"

namespace {

// The lines of each report as the trainers print them (report/stampe.cpp), '#' where a value
// stands; the first is the heading that opens it. The values fill w1, w2, bias of each unit.
constexpr const char* righe_unita[] = {"Percettrone:", "\t W1: #, W2: #, bias: #"};
constexpr const char* righe_rete[] = {
    "Percettroni 1, 2 e out:", "", "p_ext_1.w1 = #;", "p_ext_1.w2 = #;",
    "p_ext_1.bias = #;",       "", "p_ext_2.w1 = #;", "p_ext_2.w2 = #;",
    "p_ext_2.bias = #;",       "", "pout.w1 = #;",    "pout.w2 = #;",
    "pout.bias = #;",
};

std::span<const char* const> righe_di(rapporto r) {
    if (r == rapporto::unita) return righe_unita;
    return righe_rete;
}

// One line of the text: where it starts, its length, and whether its newline follows.
struct riga_testo {
    size_t inizio;
    size_t lunghezza;
    bool intera;
};

std::vector<riga_testo> dividi_righe(const std::string& testo) {
    std::vector<riga_testo> righe;
    size_t inizio = 0;
    while (inizio < testo.size()) {
        size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) {
            righe.push_back({inizio, testo.size() - inizio, false});
            break;
        }
        righe.push_back({inizio, fine - inizio, true});
        inizio = fine + 1;
    }
    return righe;
}

// A value as printed: a decimal number taking up the whole token, and finite.
bool leggi_valore(const std::string& token, double* valore) {
    if (token.empty() || token[0] == ' ' || token[0] == '\t') {
        return false;
    }
    char* fine = nullptr;
    double v = std::strtod(token.c_str(), &fine);
    if (*fine != '\0' || !std::isfinite(v)) {
        return false;
    }
    *valore = v;
    return true;
}

// How a line compares with its form.
enum class confronto { uguale, altra_riga, valore_sbagliato };

// Matches one line against its form, appending the values found; at a value that is not a
// finite number, `*token` is its text.
confronto confronta_riga(const std::string& riga, const std::string& forma, std::vector<double>* valori,
                         std::string* token) {
    size_t i = 0;
    for (size_t k = 0; k < forma.size(); k++) {
        if (forma[k] != '#') {
            if (i >= riga.size() || riga[i] != forma[k]) {
                return confronto::altra_riga;
            }
            i++;
            continue;
        }
        // The value runs up to the form's next character, or to the end of the line.
        size_t fine = k + 1 < forma.size() ? riga.find(forma[k + 1], i) : riga.size();
        if (fine == std::string::npos) {
            fine = riga.size();
        }
        *token = riga.substr(i, fine - i);
        double v = 0;
        if (!leggi_valore(*token, &v)) {
            return confronto::valore_sbagliato;
        }
        valori->push_back(v);
        i = fine;
    }
    return i == riga.size() ? confronto::uguale : confronto::altra_riga;
}

// The form of a line with "…" where each value stands, for a message.
std::string mostra_forma(const std::string& forma) {
    std::string s;
    for (char c : forma) {
        if (c == '#') {
            s += "…";
        } else if (c == '\t') {
            s += "\\t";
        } else {
            s += c;
        }
    }
    return s;
}

}  // namespace

int unita_del_rapporto(rapporto r) { return r == rapporto::unita ? 1 : 3; }

const char* autore_del_rapporto(rapporto r) { return r == rapporto::unita ? "unit_trainer" : "net_trainer"; }

pesi_letti leggi_rapporto(const std::string& testo, rapporto r) {
    pesi_letti esito;
    if (testo.empty()) {
        esito.errore = errore_pesi::vuoto;
        return esito;
    }
    std::span<const char* const> forme = righe_di(r);
    std::vector<riga_testo> righe = dividi_righe(testo);
    // The report is at the end of a trace: the last heading opens it.
    size_t titolo = righe.size();
    for (size_t n = righe.size(); n-- > 0;) {
        if (testo.compare(righe[n].inizio, righe[n].lunghezza, forme[0]) == 0) {
            titolo = n;
            break;
        }
    }
    if (titolo == righe.size()) {
        esito.errore = errore_pesi::senza_rapporto;
        return esito;
    }
    std::vector<double> valori;
    for (size_t k = 1; k < forme.size(); k++) {
        size_t n = titolo + k;
        esito.riga = static_cast<int>(n) + 1;
        // A last line without its newline is cut short too: the trainer always ends it.
        confronto c = confronto::altra_riga;
        std::string token;
        if (n < righe.size() && righe[n].intera) {
            c = confronta_riga(testo.substr(righe[n].inizio, righe[n].lunghezza), forme[k], &valori, &token);
        }
        if (c == confronto::valore_sbagliato) {
            esito.errore = errore_pesi::non_finito;
            esito.dettaglio = token;
            return esito;
        }
        if (c == confronto::altra_riga) {
            esito.errore = errore_pesi::interrotto;
            esito.dettaglio = mostra_forma(forme[k]);
            return esito;
        }
    }
    esito.riga = 0;
    esito.numero_unita = unita_del_rapporto(r);
    for (int u = 0; u < esito.numero_unita; u++) {
        size_t v = static_cast<size_t>(u) * 3;
        esito.unita[u] = percettrone{valori[v], valori[v + 1], valori[v + 2], LRE};
    }
    return esito;
}

// Files larger than this are no trainer's output (the longest trace is some 25 MB): reading
// stops there rather than fill the memory from a device that never ends.
constexpr size_t DIMENSIONE_MASSIMA = 64u << 20;

// The reason for an errno, in the programs' language where it is a usual one.
std::string motivo(int numero) {
    switch (numero) {
        case ENOENT:
            return traduci("il file non esiste");
        case EACCES:
            return traduci("permesso negato");
        case EISDIR:
            return traduci("è una cartella");
        default:
            return std::strerror(numero);
    }
}

pesi_letti leggi_pesi(const std::string& percorso, rapporto r) {
    bool da_stdin = percorso == "-";
    std::FILE* f = da_stdin ? stdin : std::fopen(percorso.c_str(), "rb");
    pesi_letti esito;
    esito.errore = errore_pesi::illeggibile;
    if (f == nullptr) {
        esito.dettaglio = motivo(errno);
        return esito;
    }
    std::string testo;
    char blocco[65536];
    size_t letti = 0;
    while ((letti = std::fread(blocco, 1, sizeof blocco, f)) > 0 && testo.size() <= DIMENSIONE_MASSIMA) {
        testo.append(blocco, letti);
    }
    bool errore = std::ferror(f) != 0;
    int numero = errno;
    if (!da_stdin) {
        std::fclose(f);
    }
    if (errore) {
        esito.dettaglio = motivo(numero);
        return esito;
    }
    if (testo.size() > DIMENSIONE_MASSIMA) {
        esito.dettaglio = traduci("supera i 64 MiB");
        return esito;
    }
    return leggi_rapporto(testo, r);
}

std::string spiega_errore_pesi(const pesi_letti& letti, const std::string& percorso, rapporto r) {
    bool da_stdin = percorso == "-";
    const char* file = percorso.c_str();
    // TRANSLATORS: the file's name and the words around it, as the messages below take them.
    std::string soggetto = da_stdin ? traduci("lo standard input") : componi(traduci("il file %s"), file);
    std::string da = da_stdin ? traduci("dallo standard input") : componi(traduci("dal file %s"), file);
    std::string in = da_stdin ? traduci("nello standard input") : componi(traduci("nel file %s"), file);
    const char* autore = autore_del_rapporto(r);
    switch (letti.errore) {
        case errore_pesi::nessuno:
            return "";
        case errore_pesi::illeggibile:
            return componi(traduci("impossibile leggere i pesi %s: %s"), da.c_str(), letti.dettaglio.c_str());
        case errore_pesi::vuoto:
            return componi(traduci("%s è vuoto: nessun peso da leggere"), soggetto.c_str());
        case errore_pesi::senza_rapporto:
            return componi(traduci("nessun rapporto di %s %s (manca la riga «%s»)"), autore, in.c_str(),
                           righe_di(r)[0]);
        case errore_pesi::interrotto:
            if (letti.dettaglio.empty()) {
                return componi(
                    traduci("il rapporto di %s %s si interrompe alla riga %d, che dovrebbe essere vuota"),
                    autore, in.c_str(), letti.riga);
            }
            return componi(
                traduci("il rapporto di %s %s si interrompe alla riga %d, che dovrebbe essere «%s»"), autore,
                in.c_str(), letti.riga, letti.dettaglio.c_str());
        case errore_pesi::non_finito:
            return componi(
                traduci("valore non valido alla riga %d del rapporto di %s %s: «%s» non è un numero finito"),
                letti.riga, autore, in.c_str(), letti.dettaglio.c_str());
    }
    return "";
}
