#include "runner/pesi.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/porte.h"
#include "process/componi.h"
#include "process/lingua.h"
#include "process/stampabile.h"
#include "runner/motivi.h"

namespace {

// The lines of each report as the trainers print them (report/stampe.cpp), seen as the reader
// sees every line: blanks at either end dropped, each run of blanks inside one space; '#' where
// a value stands. The first is the heading that opens it. The values fill w1, w2, bias of each unit.
constexpr const char* righe_unita[] = {"Percettrone:", "W1: #, W2: #, bias: #"};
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

rapporto altro(rapporto r) { return r == rapporto::unita ? rapporto::rete : rapporto::unita; }

// No line of a report comes near this many bytes (a double's "%f" has at most 317 characters):
// beyond it a line is kept cut, and only marked as too long.
constexpr std::size_t RIGA_MASSIMA = 4096;

// Files larger than this are no trainer's output (the longest trace is some 25 MB): reading
// stops there, so that a device that never ends is refused too.
constexpr std::size_t DIMENSIONE_MASSIMA = std::size_t{64} << 20;

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// The epochs a trainer runs before it gives up: an exhausted run's trace ends with epoch 9999.
constexpr long EPOCHE_MASSIME = 10000;

// The lines an epoch of the trace prints after its "Epoca" line, blank ones aside: a block of
// five per unit for each of the four samples (the network prints three units' blocks).
std::size_t righe_di_un_epoca(rapporto r) { return r == rapporto::unita ? 20 : 60; }

// Whether the line ends in a value with the six decimals "%f" prints, as a whole value does.
bool sei_decimali(std::string_view riga) {
    std::size_t punto = riga.rfind('.');
    if (punto == std::string_view::npos || punto == 0 || riga.size() - punto != 7) return false;
    auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    return cifra(riga[punto - 1]) &&
           std::all_of(riga.begin() + static_cast<long>(punto) + 1, riga.end(), cifra);
}

// How a token stands as a value.
enum class valore { buono, non_valido, fuori_scala };

// A plain decimal as the report prints it: an optional minus, digits, a point, digits; read
// with the C library's locale-free conversion, correctly rounded.
valore leggi_valore(std::string_view token, double* v) {
    auto cifre = [&](std::size_t i) {
        std::size_t j = i;
        while (j < token.size() && token[j] >= '0' && token[j] <= '9') j++;
        return j;
    };
    std::size_t inizio = !token.empty() && token[0] == '-' ? 1 : 0;
    std::size_t punto = cifre(inizio);
    if (punto == inizio || punto == token.size() || token[punto] != '.') return valore::non_valido;
    std::size_t fine = cifre(punto + 1);
    if (fine == punto + 1 || fine != token.size()) return valore::non_valido;
    auto esito = std::from_chars(token.data(), token.data() + token.size(), *v, std::chars_format::fixed);
    return esito.ec == std::errc() ? valore::buono : valore::fuori_scala;
}

// A whole number of digits alone, as the trace's epoch lines print it; -1 otherwise.
long leggi_naturale(std::string_view testo) {
    if (testo.empty() || testo.size() > 9) return -1;
    long n = 0;
    for (char c : testo) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool inizia_con(std::string_view s, std::string_view prefisso) {
    return s.substr(0, prefisso.size()) == prefisso;
}

// How a line compares with its form.
enum class confronto { uguale, altra_riga, non_valido, fuori_scala };

// Matches one line against its form, appending the values found; at a value that is not a
// plain decimal, `*token` is its text. A value runs up to the form's text that follows it (the
// line's end for the last one), so "1,5" or "0 2" is one bad value, not a different line.
confronto confronta_riga(std::string_view riga, std::string_view forma, std::vector<double>* valori,
                         std::string* token) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < forma.size(); k++) {
        if (forma[k] != '#') {
            if (i >= riga.size() || riga[i] != forma[k]) return confronto::altra_riga;
            i++;
            continue;
        }
        std::size_t dopo = forma.find('#', k + 1);
        std::string_view seguito = forma.substr(k + 1, dopo == std::string_view::npos ? dopo : dopo - k - 1);
        std::size_t fine = riga.size();
        if (dopo != std::string_view::npos) {
            fine = std::min(riga.find(seguito, i), riga.size());
        } else if (riga.size() >= i + seguito.size() && riga.ends_with(seguito)) {
            fine = riga.size() - seguito.size();
        }
        *token = riga.substr(i, fine - i);
        double v = 0;
        valore esito = leggi_valore(*token, &v);
        if (esito != valore::buono) {
            return esito == valore::non_valido ? confronto::non_valido : confronto::fuori_scala;
        }
        valori->push_back(v);
        i = fine;
    }
    return i == riga.size() ? confronto::uguale : confronto::altra_riga;
}

// Whether the line stops inside its form, as a line cut short does: its text matches the form,
// a value standing for each '#' in as much of it as there is, up to the line's end, before the
// form's own.
bool prefisso_della_forma(std::string_view riga, std::string_view forma) {
    std::size_t i = 0;
    for (char f : forma) {
        if (i == riga.size()) return true;
        if (f != '#') {
            if (riga[i] != f) return false;
            i++;
            continue;
        }
        if (riga[i] == '-') i++;
        while (i < riga.size() && ((riga[i] >= '0' && riga[i] <= '9') || riga[i] == '.')) i++;
    }
    return i == riga.size() && !forma.empty() && forma.back() == '#';
}

// The form of a line with "…" where each value stands, for a message.
std::string mostra_forma(std::string_view forma) {
    std::string s;
    for (char c : forma) {
        if (c == '#') {
            s += nel_locale("…");
        } else {
            s += c;
        }
    }
    return s;
}

// One line of a report as read: its text as the reader sees it, its number, and whether it was
// longer than the part kept.
struct riga_letta {
    std::string testo;
    int numero;
    bool troppo_lunga;
};

// Reads a text piece by piece as it comes, one line at a time, and keeps only what the last
// report needs: the lines after its heading, and the last epoch of the trace before it.
class lettore {
  public:
    explicit lettore(rapporto r) : forme_(righe_di(r)), tipo_(r) {}

    // The next piece of the text.
    void leggi(std::string_view pezzo) {
        for (char c : pezzo) {
            if (bom_possibile_) {
                if (c == BOM[bom_letto_]) {
                    if (++bom_letto_ == BOM.size()) bom_possibile_ = false;
                    continue;
                }
                restituisci_bom();
            }
            aggiungi(c);
        }
    }

    // The weights of the text read, once it is all there.
    pesi_letti concludi() {
        if (bom_possibile_) restituisci_bom();
        if (in_riga_) {
            // The text's last line has no newline: it may be cut.
            ultima_aperta_ = true;
            chiudi_riga();
        }
        pesi_letti esito;
        if (!testo_visto_) {
            esito.errore = errore_pesi::vuoto;
        } else if (titolo_ != 0) {
            esito = valida_rapporto();
        } else if (chiudi_epoca() || altro_titolo_) {
            esito.errore = errore_pesi::altro_rapporto;
        } else if (appresa_) {
            esito.errore = interrotta_dopo_il_conteggio() ? errore_pesi::prima_del_rapporto
                                                          : errore_pesi::senza_rapporto;
            if (esito.errore == errore_pesi::prima_del_rapporto) esito.trovata = conteggio_;
        } else if (ultima_epoca_ >= 0) {
            long intera = ultima_epoca_intera();
            esito.errore = intera == EPOCHE_MASSIME - 1 ? errore_pesi::non_appresa : errore_pesi::interrotta;
            esito.riga = static_cast<int>(intera == EPOCHE_MASSIME - 1 ? EPOCHE_MASSIME : intera);
        } else {
            esito.errore = errore_pesi::senza_rapporto;
        }
        return esito;
    }

  private:
    // The bytes that looked like a byte-order mark at the start of a line are text after all.
    void restituisci_bom() {
        bom_possibile_ = false;
        for (std::size_t k = 0; k < bom_letto_; k++) aggiungi(BOM[k]);
        bom_letto_ = 0;
    }

    // One byte: blanks at the ends of a line are dropped, each run inside becomes one space; a
    // carriage return is a blank at the end of a line only (CRLF), as itself elsewhere.
    void aggiungi(char c) {
        testo_visto_ = true;
        in_riga_ = true;
        if (c == '\n') {
            chiudi_riga();
            // A file appended to another brings its byte-order mark to the start of a line.
            bom_possibile_ = true;
            bom_letto_ = 0;
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            char s = c == '\r' ? '\r' : ' ';
            bool doppio = s == ' ' && !sospesi_.empty() && sospesi_.back() == ' ';
            if (!doppio && (s == '\r' || !riga_.empty())) {
                if (sospesi_.size() < RIGA_MASSIMA)
                    sospesi_ += s;
                else
                    troppo_lunga_ = true;
            }
            return;
        }
        if (riga_.size() + sospesi_.size() >= RIGA_MASSIMA) {
            troppo_lunga_ = true;
            sospesi_.clear();
            return;
        }
        riga_ += sospesi_;
        sospesi_.clear();
        riga_ += c;
    }

    void chiudi_riga() {
        numero_++;
        // An empty line tells nothing of the trace (a file of newlines is all such lines).
        bool vuota = riga_.empty() && !troppo_lunga_;
        if (!vuota) osserva_traccia();
        if (!vuota && riga_ == forme_[0]) {
            chiudi_epoca();
            titolo_ = numero_;
            porta_ = porta_dell_epoca();
            righe_.clear();
            seguito_ = {};
            predizioni_.clear();
        } else if (titolo_ != 0 && righe_.size() + 1 < forme_.size()) {
            righe_.push_back({riga_, numero_, troppo_lunga_});
        } else if (titolo_ != 0 && !vuota && seguito_.numero == 0) {
            seguito_ = {riga_, numero_, troppo_lunga_};
        }
        if (!vuota) ultima_piena_ = riga_;
        riga_.clear();
        sospesi_.clear();
        troppo_lunga_ = false;
        in_riga_ = false;
    }

    // What a line of the trace tells: the other trainer's heading, an epoch's start, the count of
    // a run that learnt, a network's input-side block, an output unit's prediction.
    void osserva_traccia() {
        std::string_view r = riga_;
        if (appresa_) righe_dopo_conteggio_++;
        if (r == righe_di(altro(tipo_))[0]) {
            altro_titolo_ = true;
        } else if (inizia_con(r, "Epoca ") && leggi_naturale(r.substr(6)) >= 0) {
            chiudi_epoca();
            if (ultima_epoca_ >= 0 && righe_epoca_ >= righe_di_un_epoca(tipo_))
                ultima_intera_ = ultima_epoca_;
            ultima_epoca_ = leggi_naturale(r.substr(6));
            righe_epoca_ = 0;
            predizioni_.clear();
            return;
        } else if (inizia_con(r, "Epoche necessarie: ")) {
            chiudi_epoca();
            appresa_ = true;
            conteggio_ = riga_;
            righe_dopo_conteggio_ = 0;
        } else if (constexpr std::string_view freccia = " -------->";
                   inizia_con(r, "X1: ") && r.ends_with(freccia) &&
                   leggi_naturale(r.substr(4, r.size() - 4 - freccia.size())) >= 0) {
            blocco_rete_ = true;
            nell_epoca_ = true;
        } else if (inizia_con(r, "( bias: ")) {
            constexpr std::string_view uscita = ") -------> Y: ";
            std::size_t y = r.find(uscita);
            if (y != std::string_view::npos) {
                std::string_view dopo = r.substr(y + uscita.size());
                std::string_view p = dopo.substr(0, dopo.find(','));
                if ((p == "0" || p == "1") && predizioni_.size() <= NUM_CAMPIONI) {
                    predizioni_.push_back(p[0] - '0');
                    nell_epoca_ = true;
                }
            }
        }
        righe_epoca_++;
    }

    // At the end of an epoch's blocks: whose trace they were. Only a network's input-side units
    // print their whole-number inputs; one unit's epoch has predictions and none of them. Returns
    // whether the trace is the other trainer's so far.
    bool chiudi_epoca() {
        if (nell_epoca_ && blocco_rete_)
            traccia_rete_ = true;
        else if (nell_epoca_)
            traccia_unita_ = true;
        blocco_rete_ = false;
        nell_epoca_ = false;
        return tipo_ == rapporto::unita ? traccia_rete_ : traccia_unita_;
    }

    // The last epoch whose lines are all in the text (-1 for none): the one the text ends in
    // counts when all its lines are there, the last one whole (a value with its six decimals).
    long ultima_epoca_intera() const {
        bool ultima_intera =
            righe_epoca_ >= righe_di_un_epoca(tipo_) && (!ultima_aperta_ || sei_decimali(ultima_piena_));
        return ultima_intera ? ultima_epoca_ : ultima_intera_;
    }

    // Whether the text ends just after the count of epochs, or inside the heading that follows it.
    bool interrotta_dopo_il_conteggio() const {
        if (righe_dopo_conteggio_ == 0) return true;
        return righe_dopo_conteggio_ == 1 && ultima_aperta_ && inizia_con(forme_[0], ultima_piena_);
    }

    // The gate whose truth table the epoch's four predictions are, or -1.
    int porta_dell_epoca() const {
        if (predizioni_.size() != NUM_CAMPIONI) return -1;
        for (int t = 0; t < NUM_PORTE; t++) {
            std::array<int, NUM_CAMPIONI> bersagli = target_porta(t);
            if (std::equal(bersagli.begin(), bersagli.end(), predizioni_.begin())) return t;
        }
        return -1;
    }

    // The report after the last heading, line by line against its forms, and nothing after it.
    pesi_letti valida_rapporto() const {
        pesi_letti esito;
        std::vector<double> valori;
        for (std::size_t k = 1; k < forme_.size(); k++) {
            if (k > righe_.size()) {
                esito.errore = errore_pesi::finito_prima;
                esito.riga = numero_;
                esito.dettaglio = mostra_forma(forme_[k]);
                return esito;
            }
            const riga_letta& riga = righe_[k - 1];
            esito.riga = riga.numero;
            if (riga.troppo_lunga) {
                esito.errore = errore_pesi::riga_troppo_lunga;
                return esito;
            }
            std::string token;
            confronto c = confronta_riga(riga.testo, forme_[k], &valori, &token);
            // The text's last line, with no newline after it, is whole only if it ends where its
            // form does: after the six decimals of a last value.
            bool aperta = ultima_aperta_ && riga.numero == numero_;
            std::string_view forma = forme_[k];
            bool intera = c == confronto::uguale && (!forma.ends_with('#') || sei_decimali(riga.testo));
            if (aperta && !intera && prefisso_della_forma(riga.testo, forme_[k])) {
                esito.errore = errore_pesi::riga_interrotta;
                esito.trovata = riga.testo;
                return esito;
            }
            switch (c) {
                case confronto::uguale:
                    continue;
                case confronto::altra_riga:
                    esito.errore = errore_pesi::riga_diversa;
                    esito.dettaglio = mostra_forma(forme_[k]);
                    esito.trovata = riga.testo;
                    return esito;
                case confronto::non_valido:
                    esito.errore = errore_pesi::valore_non_valido;
                    esito.dettaglio = token;
                    return esito;
                case confronto::fuori_scala:
                    esito.errore = errore_pesi::fuori_scala;
                    esito.dettaglio = token;
                    return esito;
            }
        }
        if (seguito_.numero != 0) {
            esito.errore = errore_pesi::seguito;
            esito.riga = seguito_.numero;
            esito.trovata = seguito_.testo;
            return esito;
        }
        esito.riga = 0;
        esito.porta = porta_;
        esito.numero_unita = unita_del_rapporto(tipo_);
        for (int u = 0; u < esito.numero_unita; u++) {
            std::size_t v = static_cast<std::size_t>(u) * 3;
            esito.unita[u] = percettrone{valori[v], valori[v + 1], valori[v + 2], LRE};
        }
        return esito;
    }

    std::span<const char* const> forme_;
    // Bytes of a byte-order mark matched at the start of the line, while one may still stand there.
    std::size_t bom_letto_ = 0;
    // The trace so far: the epoch being read, its lines and predictions, the last whole epoch
    // before it, what showed whose trace it is, and the count of a run that learnt.
    long ultima_epoca_ = -1;
    long ultima_intera_ = -1;
    std::size_t righe_epoca_ = 0;
    std::vector<int> predizioni_;
    std::string conteggio_;
    // The line being read: its kept text, the blanks that follow it so far.
    std::string riga_;
    std::string sospesi_;
    std::string ultima_piena_;  // the last line that was not empty
    // The lines after the last heading of this report, and the first line that is not empty after
    // the whole report (numero 0: none).
    std::vector<riga_letta> righe_;
    riga_letta seguito_{};
    rapporto tipo_;
    int numero_ = 0;  // lines read
    int titolo_ = 0;  // the line of the last heading (0: none yet)
    int porta_ = -1;  // the gate of the report's last epoch
    int righe_dopo_conteggio_ = 0;
    bool bom_possibile_ = true;
    bool testo_visto_ = false;
    bool troppo_lunga_ = false;  // the line being read overflowed
    bool in_riga_ = false;
    bool ultima_aperta_ = false;  // the text's last line has no newline after it
    bool nell_epoca_ = false;
    bool blocco_rete_ = false;
    bool traccia_rete_ = false;
    bool traccia_unita_ = false;
    bool altro_titolo_ = false;
    bool appresa_ = false;
};

// The reading's source as the start of its message.
std::string sorgente(const std::string& percorso) {
    if (percorso == "-") return traduci("--weights - (lo standard input)");
    return componi(traduci("--weights «%s»"), {testo_stampabile(percorso)});
}

// Hands the stream to the reader piece by piece; what kept it from being read whole, if anything.
errore_pesi leggi_flusso(std::FILE* f, lettore* l, std::string* perche) {
    std::vector<char> blocco(std::size_t{1} << 16);
    std::size_t totale = 0;
    std::size_t letti = 0;
    while ((letti = std::fread(blocco.data(), 1, blocco.size(), f)) > 0) {
        totale += letti;
        if (totale > DIMENSIONE_MASSIMA) return errore_pesi::troppo_grande;
        l->leggi(std::string_view(blocco.data(), letti));
    }
    if (std::ferror(f) != 0) {
        *perche = motivo_lettura(errno);
        return errore_pesi::illeggibile;
    }
    return errore_pesi::nessuno;
}

}  // namespace

int unita_del_rapporto(rapporto r) { return r == rapporto::unita ? 1 : 3; }

const char* autore_del_rapporto(rapporto r) { return r == rapporto::unita ? "unit_trainer" : "net_trainer"; }

const char* lettore_del_rapporto(rapporto r) {
    return r == rapporto::unita ? "unit_classifier" : "net_classifier";
}

pesi_letti leggi_rapporto(std::string_view testo, rapporto r) {
    lettore l(r);
    l.leggi(testo);
    return l.concludi();
}

pesi_letti leggi_pesi(const std::string& percorso, rapporto r) {
    pesi_letti esito;
    try {
        bool da_stdin = percorso == "-";
        std::FILE* f = da_stdin ? stdin : std::fopen(percorso.c_str(), "rb");
        if (f == nullptr) {
            esito.errore = errore_pesi::illeggibile;
            esito.dettaglio = motivo_lettura(errno);
            return esito;
        }
        lettore l(r);
        esito.errore = leggi_flusso(f, &l, &esito.dettaglio);
        if (!da_stdin) std::fclose(f);
        if (esito.errore != errore_pesi::nessuno) return esito;
        return l.concludi();
    } catch (const std::bad_alloc&) {
        pesi_letti senza_memoria;
        senza_memoria.errore = errore_pesi::illeggibile;
        senza_memoria.dettaglio = traduci("memoria insufficiente");
        return senza_memoria;
    }
}

std::string spiega_errore_pesi(const pesi_letti& letti, const std::string& percorso, rapporto r) {
    const char* autore = autore_del_rapporto(r);
    std::string riga = std::to_string(letti.riga);
    std::string motivo_letto;
    switch (letti.errore) {
        case errore_pesi::nessuno:
            return "";
        case errore_pesi::illeggibile:
            motivo_letto = letti.dettaglio;
            break;
        case errore_pesi::troppo_grande:
            motivo_letto = componi(traduci("supera i 64 MiB, più di ogni uscita di %s"), {autore});
            break;
        case errore_pesi::vuoto:
            motivo_letto = componi(traduci("è vuoto; vi va l'uscita di %s, per esempio «%s > run.txt»"),
                                   {autore, autore});
            break;
        case errore_pesi::altro_rapporto:
            motivo_letto = componi(traduci("è l'uscita di %s, che va a %s; qui serve quella di %s"),
                                   {autore_del_rapporto(altro(r)), lettore_del_rapporto(altro(r)), autore});
            break;
        case errore_pesi::non_appresa:
            motivo_letto =
                componi(traduci_plurale("è un'esecuzione di %s che non ha appreso la sua porta in %s "
                                        "epoca, quindi non ha pesi; serve quella di un'esecuzione che "
                                        "l'abbia appresa",
                                        "è un'esecuzione di %s che non ha appreso la sua porta in %s "
                                        "epoche, quindi non ha pesi; serve quella di un'esecuzione che "
                                        "l'abbia appresa",
                                        static_cast<unsigned long>(letti.riga)),
                        {autore, riga});
            break;
        case errore_pesi::interrotta:
            motivo_letto =
                letti.riga < 0
                    ? traduci(
                          "si interrompe nella prima epoca, la 0, senza rapporto: è una copia incompleta?")
                    : componi(traduci("si interrompe all'epoca %s senza rapporto: è una copia incompleta?"),
                              {riga});
            break;
        case errore_pesi::prima_del_rapporto:
            motivo_letto =
                componi(traduci("si interrompe dopo «%s», prima del rapporto: è una copia incompleta?"),
                        {testo_stampabile(letti.trovata)});
            break;
        case errore_pesi::riga_interrotta:
            motivo_letto = componi(traduci("riga %s: «%s» si interrompe a metà: è una copia incompleta?"),
                                   {riga, testo_stampabile(letti.trovata)});
            break;
        case errore_pesi::seguito:
            motivo_letto =
                componi(traduci("riga %s: dopo il rapporto segue «%s», ma il rapporto di %s chiude "
                                "la sua uscita"),
                        {riga, testo_stampabile(letti.trovata), autore});
            break;
        case errore_pesi::senza_rapporto:
            motivo_letto =
                componi(traduci("non c'è il rapporto di %s (la riga «%s» e i pesi che la seguono)"),
                        {autore, righe_di(r)[0]});
            break;
        case errore_pesi::finito_prima:
            motivo_letto =
                letti.dettaglio.empty()
                    ? componi(
                          traduci("finisce alla riga %s, a metà del rapporto di %s, prima di una riga vuota"),
                          {riga, autore})
                    : componi(traduci("finisce alla riga %s, a metà del rapporto di %s, prima di «%s»"),
                              {riga, autore, letti.dettaglio});
            break;
        case errore_pesi::riga_diversa:
            motivo_letto =
                letti.dettaglio.empty()
                    ? componi(traduci("riga %s: nel rapporto di %s qui va una riga vuota, non «%s»"),
                              {riga, autore, testo_stampabile(letti.trovata)})
                    : componi(traduci("riga %s: nel rapporto di %s qui va «%s», non «%s»"),
                              {riga, autore, letti.dettaglio, testo_stampabile(letti.trovata)});
            break;
        case errore_pesi::riga_troppo_lunga:
            motivo_letto =
                componi(traduci("riga %s: è troppo lunga per una riga del rapporto di %s"), {riga, autore});
            break;
        case errore_pesi::valore_non_valido:
            motivo_letto =
                componi(traduci("riga %s: «%s» non è un numero scritto come nel rapporto (cifre, un "
                                "punto, cifre, e un meno se negativo: per esempio -0.070448)"),
                        {riga, testo_stampabile(letti.dettaglio)});
            break;
        case errore_pesi::fuori_scala:
            motivo_letto =
                componi(traduci("riga %s: «%s» è troppo grande, o troppo vicino a zero, per un peso"),
                        {riga, testo_stampabile(letti.dettaglio)});
            break;
    }
    return sorgente(percorso) + ": " + motivo_letto;
}

std::string avviso_porta_ignota(const std::string& percorso, int scena) {
    return sorgente(percorso) + ": " +
           componi(traduci("pesi letti, ma la porta per cui sono stati appresi non si vede da questa copia "
                           "(manca l'ultima epoca della traccia): scena di %s; si può scegliere con --gate"),
                   {nome_porta(scena)});
}

std::string avviso_porta(const std::string& percorso, int appresa, int scelta) {
    return sorgente(percorso) + ": " +
           componi(traduci("pesi appresi per la porta %s, mostrati sulla scena di %s come chiede --gate"),
                   {nome_porta(appresa), nome_porta(scelta)});
}
