#include "runner/opzioni.h"

#include <getopt.h>

#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <strings.h>
#include <vector>

#include "core/porte.h"
#include "process/lingua.h"
#include "process/stampabile.h"
#include "runner/esecuzione.h"

#ifndef PERCETTRONI_VERSIONE
#define PERCETTRONI_VERSIONE "sviluppo"
#endif

namespace {

// getopt_long's codes for the long options, past every character so none is taken for a short one.
enum codice_opzione : int {
    GATE = 256,
    SEED,
    PAUSE,
    WEIGHTS,
    NO_WINDOW,
    STEP,
    SHADE,
    RATE,
    SAVE,
    FILM,
    HELP,
    VERSION,
};

// The options this program takes, in the order --help lists them, closed by getopt's empty entry.
// The programs that replay (those with a pause) take --step too, the replay the keys drive.
std::vector<option> opzioni_di(const programma& p) {
    bool riproduce = p.pausa_ms >= 0;
    std::vector<option> v = {{"gate", required_argument, nullptr, GATE}};
    if (p.seme) v.push_back({"seed", required_argument, nullptr, SEED});
    if (riproduce) v.push_back({"pause", required_argument, nullptr, PAUSE});
    if (riproduce) v.push_back({"step", no_argument, nullptr, STEP});
    if (riproduce) v.push_back({"rate", required_argument, nullptr, RATE});
    if (p.pesi) v.push_back({"weights", required_argument, nullptr, WEIGHTS});
    v.push_back({"shade", no_argument, nullptr, SHADE});
    v.push_back({"no-window", no_argument, nullptr, NO_WINDOW});
    v.push_back({"save", required_argument, nullptr, SAVE});
    if (riproduce) v.push_back({"film", required_argument, nullptr, FILM});
    v.push_back({"help", no_argument, nullptr, HELP});
    v.push_back({"version", no_argument, nullptr, VERSION});
    v.push_back({nullptr, 0, nullptr, 0});
    return v;
}

// The long name of an option's code, for a message.
const char* nome_opzione(const std::vector<option>& v, int codice) {
    for (const option& o : v) {
        if (o.name != nullptr && o.val == codice) return o.name;
    }
    return "?";
}

std::string tra_virgolette(const std::string& s) { return "«" + s + "»"; }

std::string nomi_porte() {
    std::string s;
    for (int t = 0; t < NUM_PORTE; t++) {
        s += (t > 0 ? ", " : "") + std::string(nome_porta(t));
    }
    return s;
}

// The gate code of a name in any case, or -1.
int porta_di_nome(const char* nome) {
    for (int t = 0; t < NUM_PORTE; t++) {
        if (strcasecmp(nome, nome_porta(t)) == 0) return t;
    }
    return -1;
}

// A whole number of decimal digits alone (no sign, no blanks) up to `massimo`.
bool leggi_intero(const char* testo, unsigned long long massimo, unsigned long long* valore) {
    unsigned long long v = 0;
    if (*testo == '\0') return false;
    for (const char* c = testo; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') return false;
        v = v * 10 + static_cast<unsigned long long>(*c - '0');
        if (v > massimo) return false;
    }
    *valore = v;
    return true;
}

// A decimal number alone (no blanks), read in the same way whatever the locale, from `minimo`
// to `massimo`; "nan" and infinities are outside.
bool leggi_decimale(const char* testo, double minimo, double massimo, double* valore) {
    const char* fine = testo + std::strlen(testo);
    double v = 0;
    auto [dove, errore] = std::from_chars(testo, fine, v, std::chars_format::general);
    if (errore != std::errc() || dove != fine || !(v >= minimo && v <= massimo)) return false;
    *valore = v;
    return true;
}

// For an unknown --word: the options it abbreviates when it abbreviates more than one.
std::string ambigua(const std::vector<option>& v, const std::string& argomento) {
    if (argomento.rfind("--", 0) != 0) return "";
    std::string nome = argomento.substr(2, argomento.find('=') - 2);
    std::string candidate;
    int quante = 0;
    for (const option& o : v) {
        if (o.name != nullptr && !nome.empty() && std::string(o.name).rfind(nome, 0) == 0) {
            candidate += (quante++ > 0 ? ", --" : "--") + std::string(o.name);
        }
    }
    return quante > 1 ? candidate : "";
}

// The outcome of bad input: nothing to run, and the line that says why.
esito_opzioni errore(const std::string& messaggio) {
    esito_opzioni e;
    e.cosa = richiesta::errore;
    e.messaggio = messaggio;
    return e;
}

}  // namespace

esito_opzioni analizza_opzioni(int argc, char* argv[], const programma& p) {
    esito_opzioni esito;
    opzioni& o = esito.scelte;
    o.tipo = p.tipo;
    o.pausa_ms = p.pausa_ms;
    std::string file_pesi;
    bool con_pesi = false;

    const std::vector<option> lunghe = opzioni_di(p);
    // 0 starts getopt afresh (glibc), so the parse can run more than once in a process; its own
    // English messages stay off, ours are written in the programs' language.
    optind = 0;
    opterr = 0;
    int c = 0;
    while ((c = getopt_long(argc, argv, ":", lunghe.data(), nullptr)) != -1) {
        unsigned long long valore = 0;
        switch (c) {
            case GATE:
                o.tipo = porta_di_nome(optarg);
                if (o.tipo < 0) {
                    return errore("porta sconosciuta: " + tra_virgolette(optarg) + " (le porte sono " +
                                  nomi_porte() + ", in maiuscole o minuscole)");
                }
                break;
            case SEED:
                if (!leggi_intero(optarg, 4294967295ULL, &valore)) {
                    return errore("seme non valido: " + tra_virgolette(optarg) +
                                  " (un intero da 0 a 4294967295)");
                }
                o.seme_dato = true;
                o.seme = static_cast<unsigned>(valore);
                break;
            case PAUSE:
                if (!leggi_intero(optarg, PAUSA_MASSIMA_MS, &valore)) {
                    return errore("pausa non valida: " + tra_virgolette(optarg) +
                                  " (millisecondi, un intero da 0 a " + std::to_string(PAUSA_MASSIMA_MS) +
                                  ")");
                }
                o.pausa_ms = static_cast<int>(valore);
                break;
            case WEIGHTS:
                con_pesi = true;
                file_pesi = optarg;
                break;
            case NO_WINDOW:
                o.senza_finestra = true;
                break;
            case STEP:
                o.passo_passo = true;
                break;
            case SHADE:
                o.ombra = true;
                break;
            case RATE:
                if (!leggi_decimale(optarg, TASSO_MINIMO, TASSO_MASSIMO, &o.tasso)) {
                    return errore(traduci("tasso non valido:") + std::string(" ") +
                                  tra_virgolette(testo_stampabile(optarg)) + " " +
                                  traduci("(un numero da 0.001 a 100)"));
                }
                break;
            case SAVE:
            case FILM:
                // An empty name names no file: the same refusal as a file that cannot be made.
                if (*optarg == '\0') return errore(spiega_file_non_scrivibile(optarg, ENOENT));
                (c == SAVE ? o.immagine : o.film) = optarg;
                break;
            case HELP:
                esito.cosa = richiesta::aiuto;
                return esito;
            case VERSION:
                esito.cosa = richiesta::versione;
                return esito;
            case ':':
                return errore("l'opzione --" + std::string(nome_opzione(lunghe, optopt)) +
                              " vuole un valore");
            default: {
                // optopt names a long option given a value it does not take, or an unknown short one;
                // 0 for an unknown long one, which is the element just passed.
                if (optopt >= GATE) {
                    return errore("l'opzione --" + std::string(nome_opzione(lunghe, optopt)) +
                                  " non vuole valori");
                }
                std::string argomento = optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                                    : std::string(argv[optind - 1]);
                std::string candidate = ambigua(lunghe, argomento);
                if (!candidate.empty()) {
                    return errore("opzione ambigua: " + tra_virgolette(argomento) + " (" + candidate + ")");
                }
                return errore("opzione non riconosciuta: " + tra_virgolette(argomento));
            }
        }
    }
    if (optind < argc) {
        return errore("argomento inatteso: " + tra_virgolette(argv[optind]) +
                      " (il programma vuole solo opzioni)");
    }
    if (o.passo_passo && o.senza_finestra) {
        return errore("--step e --no-window non vanno insieme: senza finestra non c'è ripresa da guidare");
    }
    // Read last, once every option is known to be right; all the weights or none.
    if (con_pesi) {
        pesi_letti letti = leggi_pesi(file_pesi, p.report);
        if (letti.errore != errore_pesi::nessuno) {
            return errore(spiega_errore_pesi(letti, file_pesi, p.report));
        }
        o.pesi_dati = true;
        for (int u = 0; u < letti.numero_unita; u++) {
            o.pesi[u] = letti.unita[u];
        }
    }
    return esito;
}

std::string testo_aiuto(const programma& p) {
    std::string s = "Uso: " + std::string(p.nome) + " [OPZIONE]...\n" + p.descrizione + "\n\n";
    s += "  --gate=PORTA     la porta: " + nomi_porte() + ",\n";
    s += "                   in maiuscole o minuscole (senza opzione: " + std::string(nome_porta(p.tipo)) +
         ")\n";
    if (p.seme && p.senza_seme != nullptr) {
        s += "  --seed=N         il seme dei numeri casuali, da 0 a 4294967295, che dà\n";
        s += "                   i pesi iniziali (senza opzione: " + std::string(p.senza_seme) + ")\n";
    } else if (p.seme) {
        s += "  --seed=N         il seme dei numeri casuali, da 0 a 4294967295\n";
        s += "                   (senza opzione: l'ora corrente)\n";
    }
    if (p.pausa_ms >= 0) {
        s += "  --pause=MS       la pausa di ogni fotogramma della ripresa, da 0 a " +
             std::to_string(PAUSA_MASSIMA_MS) + "\n";
        s += "                   millisecondi (senza opzione: " + std::to_string(p.pausa_ms) + ")\n";
        s += "  --step           la ripresa si guida coi tasti: Destra o Spazio avanti,\n";
        s += "                   Sinistra indietro, PagGiù e PagSu un decimo della ripresa,\n";
        s += "                   Inizio e Fine la prima e l'ultima epoca, P avvia e ferma,\n";
        s += "                   Invio o Esc lascia la ripresa sull'ultima epoca; parte\n";
        s += "                   dai pesi iniziali (epoca 0) e ripercorre anche una porta\n";
        s += "                   non appresa\n";
        s += "  --rate=R         il tasso di apprendimento di ogni percettrone, da 0.001\n";
        s += "                   a 100 (senza opzione: 0.2)\n";
    }
    if (p.pesi) {
        s += "  --weights=FILE   i pesi del rapporto di " + std::string(autore_del_rapporto(p.report)) +
             " in FILE (anche l'intera\n";
        s += "                   traccia); - per lo standard input (senza opzione: i propri)\n";
    }
    s += "  --shade          colora il piano secondo l'uscita calcolata in ogni punto:\n";
    s += "                   verde dove la previsione è 1, rosso dove è 0, più chiaro\n";
    s += "                   vicino a 0.5\n";
    s += "  --no-window      solo la traccia, senza finestra e senza tasto finale\n";
    s += "  --save=FILE      scrive in FILE, come PNG, il quadro finale della finestra\n";
    if (p.pausa_ms >= 0) {
        s += "  --film=FILE      scrive in FILE, come GIF animata, l'intera ripresa al suo passo\n";
    }
    s += "  --help           mostra questo aiuto ed esce\n";
    s += "  --version        mostra la versione ed esce\n\n";
    s += "Stato di uscita: 0 alla fine; 1 se la finestra non si apre o va persa, o se\n";
    s += "parte dell'uscita o un file chiesto non si è potuto scrivere; 2 per opzioni\n";
    s += "sbagliate; 128 + n se il segnale n termina il programma.\n";
    return s;
}

std::string testo_versione(const programma& p) {
    return std::string(p.nome) + " (percettroni) " + PERCETTRONI_VERSIONE +
           "\nLicenza MIT (Expat): software libero, senza alcuna garanzia.\n";
}

opzioni leggi_opzioni(int argc, char* argv[], const programma& p) {
    esito_opzioni e = analizza_opzioni(argc, argv, p);
    switch (e.cosa) {
        case richiesta::esegui:
            // The files are opened now, before any window: a path that cannot be written is
            // bad input like any other.
            e.messaggio = apri_file_richiesti(e.scelte);
            if (e.messaggio.empty()) return e.scelte;
            break;
        case richiesta::aiuto:
            std::fputs(testo_aiuto(p).c_str(), stdout);
            std::exit(0);
        case richiesta::versione:
            std::fputs(testo_versione(p).c_str(), stdout);
            std::exit(0);
        case richiesta::errore:
            break;
    }
    std::fprintf(stderr, "%s: %s\nUsare «%s --help» per le istruzioni.\n", p.nome, e.messaggio.c_str(),
                 p.nome);
    std::exit(2);
}

void usa_pesi_letti(const opzioni& o, std::initializer_list<percettrone*> unita) {
    if (!o.pesi_dati) return;
    int u = 0;
    for (percettrone* q : unita) {
        q->w1 = o.pesi[u].w1;
        q->w2 = o.pesi[u].w2;
        q->bias = o.pesi[u].bias;
        u++;
    }
}
