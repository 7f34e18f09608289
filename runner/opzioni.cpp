#include "runner/opzioni.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/porte.h"
#include "process/componi.h"
#include "process/ingrandimento.h"
#include "process/fine.h"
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
    VIEW,
    SEED,
    PAUSE,
    WEIGHTS,
    NO_WINDOW,
    STEP,
    SHADE,
    RATE,
    SAVE,
    FILM,
    ZOOM,
    EXPLAIN,
    FIT,
    HELP,
    VERSION,
};

// The views a program has, in the table's order.
std::vector<const voce_vista*> viste_di(const programma& p) {
    std::vector<const voce_vista*> v;
    for (int i = 0; i < NUMERO_VISTE; i++) {
        if (vista_del_programma(VISTE[i], p.report == rapporto::rete,
                                p.genere == genere_programma::allenatore))
            v.push_back(&VISTE[i]);
    }
    return v;
}

std::string nomi_viste(const programma& p) {
    std::string s;
    for (const voce_vista* v : viste_di(p)) s += (s.empty() ? "" : ", ") + std::string(v->nome);
    return s;
}

// The options this program takes, in the order --help lists them, closed by getopt's empty entry.
// The trainers, which replay, take --pause, --step (the replay the keys drive), --rate and --film.
std::vector<option> opzioni_di(const programma& p) {
    bool riproduce = p.genere == genere_programma::allenatore;
    std::vector<option> v = {{"gate", required_argument, nullptr, GATE}};
    v.push_back({"view", required_argument, nullptr, VIEW});
    if (p.seme) v.push_back({"seed", required_argument, nullptr, SEED});
    if (riproduce) v.push_back({"pause", required_argument, nullptr, PAUSE});
    if (riproduce) v.push_back({"step", no_argument, nullptr, STEP});
    if (riproduce) v.push_back({"rate", required_argument, nullptr, RATE});
    if (p.pesi) v.push_back({"weights", required_argument, nullptr, WEIGHTS});
    v.push_back({"shade", no_argument, nullptr, SHADE});
    v.push_back({"explain", no_argument, nullptr, EXPLAIN});
    if (p.report == rapporto::rete) v.push_back({"fit", no_argument, nullptr, FIT});
    v.push_back({"no-window", no_argument, nullptr, NO_WINDOW});
    v.push_back({"save", required_argument, nullptr, SAVE});
    if (riproduce) v.push_back({"film", required_argument, nullptr, FILM});
    v.push_back({"zoom", required_argument, nullptr, ZOOM});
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

// The value's name in --help for the option that takes one.
const char* nome_valore(int codice) {
    switch (codice) {
        case GATE:
            return traduci("PORTA");
        case SEED:
            return "N";
        case PAUSE:
            return "MS";
        case RATE:
            return "R";
        case VIEW:
            return traduci("VISTA");
        case ZOOM:
            return "Z";
        default:
            return "FILE";
    }
}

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

// The view of a name, which the program must have.
bool leggi_vista(const char* nome, const programma& p, const voce_vista** v) {
    for (const voce_vista* n : viste_di(p)) {
        if (std::strcmp(nome, n->nome) == 0) {
            *v = n;
            return true;
        }
    }
    return false;
}

std::string riga_vista_sbagliata(const char* nome, const programma& p) {
    const char* formato =
        traduci_plurale("vista sconosciuta: «%s» (la vista di %s è %s)",
                        "vista sconosciuta: «%s» (le viste di %s sono %s)", viste_di(p).size());
    return componi(formato, {testo_stampabile(nome), p.nome, nomi_viste(p)});
}

// The --view lines of --help: what each view of the program shows, one after the other, then
// where a choice among them comes from (a trainer's V key under --step) and the default.
std::string testo_aiuto_vista(const programma& p) {
    std::vector<const voce_vista*> viste = viste_di(p);
    std::string s = traduci("  --view=VISTA     la vista della finestra: ");
    for (std::size_t i = 0; i < viste.size(); i++) {
        s += (i > 0 ? ";\n                   " : "") + std::string(traduci(viste[i]->aiuto));
    }
    if (viste.size() > 1) {
        s += " ";
        s += p.genere == genere_programma::allenatore
                 ? traduci(
                       "(con --step\n"
                       "                   il tasto V passa alla vista seguente; senza opzione: plane)")
                 : traduci("(senza opzione: plane)");
    }
    return s + "\n";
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

// The unknown short option that getopt gave byte by byte, as the whole character it begins: the
// programs take no short option, so it is the first of its element, which getopt has passed
// (optind moved on from `prima`) when nothing followed it, and is still in otherwise.
std::string opzione_corta(int argc, char* argv[], int byte, int prima) {
    std::string sola = std::string("-") + static_cast<char>(byte);
    if (static_cast<unsigned char>(byte) < 0x80) return sola;
    bool passato = optind > prima && sola == argv[optind - 1];
    if (passato || optind >= argc || argv[optind][0] != '-' || argv[optind][1] != static_cast<char>(byte))
        return sola;
    std::string intera = "-";
    intera.append(primo_carattere(argv[optind] + 1));
    return intera;
}

// The options that only two of the four programs take: the trainers' replay and the
// classifiers' weights, by the programs that take them.
struct opzione_altrui {
    const char* nome;
    const char* programmi[2];
};
constexpr opzione_altrui OPZIONI_ALTRUI[] = {
    {"pause", {"unit_trainer", "net_trainer"}},         {"step", {"unit_trainer", "net_trainer"}},
    {"rate", {"unit_trainer", "net_trainer"}},          {"film", {"unit_trainer", "net_trainer"}},
    {"weights", {"unit_classifier", "net_classifier"}},
};

// For an unknown --word: the line that names the programs it is an option of, when it is
// another program's ("" when no program takes it).
std::string opzione_di_altri(const std::string& argomento) {
    if (argomento.rfind("--", 0) != 0) return "";
    std::string nome = argomento.substr(2, argomento.find('=') - 2);
    for (const opzione_altrui& a : OPZIONI_ALTRUI) {
        if (nome == a.nome) {
            // TRANSLATORS: an option, then the two programs that take it.
            return componi(traduci("«%s» è un'opzione di %s e %s"),
                           {"--" + nome, a.programmi[0], a.programmi[1]});
        }
    }
    return "";
}

// The outcome of bad input: nothing to run, and the line that says why.
esito_opzioni errore(const std::string& messaggio) {
    esito_opzioni e;
    e.cosa = richiesta::errore;
    e.messaggio = messaggio;
    return e;
}

// The message for a word the command line did not expect: the option it is, if it names a gate.
std::string argomento_inatteso(const programma& p, const char* argomento) {
    if (porta_di_nome(argomento) >= 0) {
        return componi(traduci("argomento inatteso: «%s» (una porta si sceglie con --gate %s)"),
                       {testo_stampabile(argomento), nome_porta(porta_di_nome(argomento))});
    }
    return componi(
        traduci("argomento inatteso: «%s» (il programma vuole solo opzioni, elencate da «%s --help»)"),
        {testo_stampabile(argomento), p.nome});
}

// Reads the weights of every --weights in turn, so that each is checked, and keeps the last;
// standard input, which can be read once, is read once. The gate the last one's weights were
// learnt for becomes the scene's without --gate (a line on stderr says so when the text does not
// show it), and a line says it when --gate names another.
std::string leggi_tutti_i_pesi(const std::vector<std::string>& file, const programma& p, bool porta_data,
                               opzioni* o, std::string* avviso) {
    pesi_letti letti;
    pesi_letti da_stdin;
    bool stdin_letto = false;
    for (const std::string& f : file) {
        if (f == "-" && stdin_letto) {
            letti = da_stdin;
        } else {
            letti = leggi_pesi(f, p.report);
        }
        if (f == "-") {
            da_stdin = letti;
            stdin_letto = true;
        }
        if (letti.errore != errore_pesi::nessuno) return spiega_errore_pesi(letti, f, p.report);
    }
    o->pesi_dati = true;
    for (int u = 0; u < letti.numero_unita; u++) {
        o->pesi[u] = letti.unita[u];
    }
    if (letti.porta >= 0 && !porta_data) {
        o->tipo = letti.porta;
    } else if (letti.porta < 0 && !porta_data) {
        *avviso = avviso_porta_ignota(file.back(), o->tipo);
    } else if (letti.porta >= 0 && letti.porta != o->tipo) {
        *avviso = avviso_porta(file.back(), letti.porta, o->tipo);
    }
    return "";
}

}  // namespace

esito_opzioni analizza_opzioni(int argc, char* argv[], const programma& p) {
    esito_opzioni esito;
    opzioni& o = esito.scelte;
    o.nome = nome_invocato();
    o.rete = p.report == rapporto::rete;
    o.allenatore = p.genere == genere_programma::allenatore;
    o.tipo = p.tipo;
    o.pausa_ms = p.pausa_ms;
    std::vector<std::string> file_pesi;
    bool porta_data = false;

    const std::vector<option> lunghe = opzioni_di(p);
    // 0 starts getopt afresh (glibc), so the parse can run more than once in a process; its own
    // English messages stay off, ours are written in the programs' language.
    optind = 0;
    opterr = 0;
    int c = 0;
    int prima = optind;
    while ((c = getopt_long(argc, argv, ":", lunghe.data(), nullptr)) != -1) {
        unsigned long long valore = 0;
        switch (c) {
            case GATE:
                o.tipo = porta_di_nome(optarg);
                porta_data = true;
                if (o.tipo < 0) {
                    return errore(componi(
                        traduci("porta sconosciuta: «%s» (le porte sono %s, in maiuscole o minuscole)"),
                        {testo_stampabile(optarg), nomi_porte()}));
                }
                break;
            case VIEW:
                if (!leggi_vista(optarg, p, &o.vista_scelta)) {
                    return errore(riga_vista_sbagliata(optarg, p));
                }
                break;
            case SEED:
                if (!leggi_intero(optarg, 4294967295ULL, &valore)) {
                    return errore(componi(traduci("seme non valido: «%s» (un intero da 0 a 4294967295)"),
                                          {testo_stampabile(optarg)}));
                }
                o.seme_dato = true;
                o.seme = static_cast<unsigned>(valore);
                break;
            case PAUSE:
                if (!leggi_intero(optarg, PAUSA_MASSIMA_MS, &valore)) {
                    return errore(
                        componi(traduci("pausa non valida: «%s» (millisecondi, un intero da 0 a %s)"),
                                {testo_stampabile(optarg), std::to_string(PAUSA_MASSIMA_MS)}));
                }
                o.pausa_ms = static_cast<int>(valore);
                break;
            case WEIGHTS:
                file_pesi.emplace_back(optarg);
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
            case EXPLAIN:
                o.spiega = true;
                break;
            case FIT:
                o.adatta = true;
                break;
            case RATE:
                if (!leggi_decimale(optarg, TASSO_MINIMO, TASSO_MASSIMO, &o.tasso)) {
                    return errore(componi(traduci("tasso non valido: «%s» (un numero da 0.001 a 100)"),
                                          {testo_stampabile(optarg)}));
                }
                break;
            case SAVE:
            case FILM:
                // An empty name names no file: the same refusal as a file that cannot be made.
                if (*optarg == '\0') return errore(spiega_file_non_scrivibile(optarg, ENOENT));
                (c == SAVE ? o.immagine : o.film) = optarg;
                break;
            case ZOOM:
                if (std::strcmp(optarg, "fit") == 0) {
                    o.zoom = ZOOM_ADATTO;
                } else if (!leggi_decimale(optarg, ZOOM_MINIMO, ZOOM_MASSIMO, &o.zoom)) {
                    return errore(componi(traduci("zoom non valido: «%s» (un numero da 1 a 4, o fit)"),
                                          {testo_stampabile(optarg)}));
                }
                break;
            case HELP:
                esito.cosa = richiesta::aiuto;
                return esito;
            case VERSION:
                esito.cosa = richiesta::versione;
                return esito;
            case ':':
                return errore(componi(
                    traduci("l'opzione --%s vuole un valore: --%s=%s"),
                    {nome_opzione(lunghe, optopt), nome_opzione(lunghe, optopt), nome_valore(optopt)}));
            default: {
                // optopt names a long option given a value it does not take, or an unknown short one;
                // 0 for an unknown long one, which is the element just passed.
                if (optopt >= GATE) {
                    return errore(componi(traduci("l'opzione --%s non vuole valori: si scrive --%s da sola"),
                                          {nome_opzione(lunghe, optopt), nome_opzione(lunghe, optopt)}));
                }
                std::string argomento =
                    optopt != 0 ? opzione_corta(argc, argv, optopt, prima) : std::string(argv[optind - 1]);
                std::string candidate = ambigua(lunghe, argomento);
                if (!candidate.empty()) {
                    return errore(componi(traduci("opzione ambigua: «%s» (può essere %s)"),
                                          {testo_stampabile(argomento), candidate}));
                }
                std::string altrui = opzione_di_altri(argomento);
                if (!altrui.empty()) return errore(altrui);
                return errore(componi(
                    traduci("opzione non riconosciuta: «%s» (le opzioni sono elencate da «%s --help»)"),
                    {testo_stampabile(argomento), p.nome}));
            }
        }
        prima = optind;
    }
    if (optind < argc) {
        return errore(argomento_inatteso(p, argv[optind]));
    }
    if (o.passo_passo && o.senza_finestra) {
        return errore(
            traduci("--step e --no-window non vanno insieme: senza finestra non c'è ripresa da guidare"));
    }
    // Read last, once every option is known to be right; all the weights or none.
    if (!file_pesi.empty()) {
        std::string perche = leggi_tutti_i_pesi(file_pesi, p, porta_data, &o, &esito.avviso);
        if (!perche.empty()) return errore(perche);
    }
    return esito;
}

std::string testo_aiuto(const programma& p) {
    std::string s = componi(traduci("Uso: %s [OPZIONE]...\n"), {p.nome}) + traduci(p.descrizione) + "\n\n";
    s += componi(traduci("  --gate=PORTA     la porta: %s,\n"
                         "                   in maiuscole o minuscole (senza opzione: %s)\n"),
                 {nomi_porte(), nome_porta(p.tipo)});
    s += testo_aiuto_vista(p);
    if (p.seme && p.senza_seme != nullptr) {
        s += componi(traduci("  --seed=N         il seme dei numeri casuali, da 0 a 4294967295, che dà\n"
                             "                   i pesi iniziali (senza opzione: %s)\n"),
                     {traduci(p.senza_seme)});
    } else if (p.seme) {
        s += traduci(
            "  --seed=N         il seme dei numeri casuali, da 0 a 4294967295\n"
            "                   (senza opzione: l'ora corrente)\n");
    }
    if (p.genere == genere_programma::allenatore) {
        s += componi(traduci("  --pause=MS       la pausa di ogni fotogramma della ripresa, da 0 a %s\n"
                             "                   millisecondi (senza opzione: %s)\n"),
                     {std::to_string(PAUSA_MASSIMA_MS), std::to_string(p.pausa_ms)});
        s += traduci(
            "  --step           la ripresa si guida coi tasti: Destra o Spazio avanti,\n"
            "                   Sinistra indietro, PagGiù e PagSu un decimo della ripresa,\n"
            "                   Inizio e Fine la prima e l'ultima epoca, P avvia e ferma,\n"
            "                   Invio o Esc lascia la ripresa sull'ultima epoca; parte\n"
            "                   dai pesi iniziali (epoca 0) e ripercorre anche una porta\n"
            "                   non appresa\n");
        s += traduci(
            "  --rate=R         il tasso di apprendimento di ogni percettrone, da 0.001\n"
            "                   a 100 (senza opzione: 0.2)\n");
    }
    if (p.pesi) {
        s += componi(
            traduci("  --weights=FILE   i pesi del rapporto di %s in FILE (anche l'intera\n"
                    "                   traccia); - per lo standard input (senza opzione: i propri);\n"
                    "                   senza --gate, la scena della porta per cui sono appresi\n"),
            {autore_del_rapporto(p.report)});
    }
    s += traduci(
        "  --shade          colora il piano secondo l'uscita calcolata in ogni punto:\n"
        "                   verde dove la previsione è 1, rosso dove è 0, più chiaro\n"
        "                   vicino a 0.5\n");
    s += p.genere == genere_programma::allenatore
             ? traduci(
                   "  --explain        ogni quadro si spiega: un anello attorno ai campioni\n"
                   "                   sbagliati, quanti sono giusti, i pesi, le tacche degli\n"
                   "                   assi e, con --shade, la legenda delle tinte\n")
             : traduci(
                   "  --explain        ogni quadro si spiega: i pesi, quanti punti sono 1 e\n"
                   "                   quanti 0, le tacche degli assi e, con --shade, la\n"
                   "                   legenda delle tinte\n");
    if (p.report == rapporto::rete) {
        s += p.genere == genere_programma::allenatore
                 ? traduci(
                       "  --fit            il piano nascosto adattato alle immagini dei quattro\n"
                       "                   campioni in ogni quadro, con tacche a valori tondi (con\n"
                       "                   --step il tasto Z lo adatta e lo riporta com'era)\n")
                 : traduci(
                       "  --fit            il piano nascosto adattato alle immagini dei quattro\n"
                       "                   campioni, con tacche a valori tondi\n");
    }
    s += traduci(
        "  --no-window      solo la traccia, senza finestra e senza tasto finale\n"
        "  --save=FILE      scrive in FILE, come PNG, il quadro finale della finestra\n");
    if (p.genere == genere_programma::allenatore) {
        s += traduci("  --film=FILE      scrive in FILE, come GIF animata, l'intera ripresa al suo passo\n");
    }
    s += traduci(
        "  --zoom=Z         ingrandisce Z volte la finestra e i file, da 1 a 4 (anche\n"
        "                   1.5); fit: quanto lo schermo consente (senza opzione: 1)\n");
    s += traduci(
        "  --help           mostra questo aiuto ed esce\n"
        "  --version        mostra la versione ed esce\n\n");
    s += traduci(
        "Stato di uscita: 0 alla fine; 1 se la finestra non si apre o va persa, o se\n"
        "parte dell'uscita o un file chiesto non si è potuto scrivere; 2 per opzioni\n"
        "sbagliate; 128 + n se il segnale n termina il programma.\n");
    return s;
}

std::string testo_versione(const programma& p) {
    return std::string(p.nome) + " (percettroni) " + PERCETTRONI_VERSIONE + "\n" +
           traduci("Licenza MIT (Expat): software libero, senza alcuna garanzia.\n");
}

opzioni leggi_opzioni(int argc, char* argv[], const programma& p) {
    // Before the first word is said: --help and a usage error are in the user's language too.
    avvia_lingua();
    esito_opzioni e = analizza_opzioni(argc, argv, p);
    switch (e.cosa) {
        case richiesta::esegui:
            // The files are opened now, before any window: a path that cannot be written is
            // bad input like any other.
            e.messaggio = apri_file_richiesti(e.scelte);
            if (e.messaggio.empty()) {
                if (!e.avviso.empty()) std::fprintf(stderr, "%s: %s\n", nome_invocato(), e.avviso.c_str());
                return e.scelte;
            }
            break;
        case richiesta::aiuto:
            std::fputs(testo_aiuto(p).c_str(), stdout);
            termina(0);
        case richiesta::versione:
            std::fputs(testo_versione(p).c_str(), stdout);
            termina(0);
        case richiesta::errore:
            break;
    }
    std::fprintf(stderr, "%s: %s\n", nome_invocato(), e.messaggio.c_str());
    termina(2);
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
