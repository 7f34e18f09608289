// The manual pages of this build, as they are installed: compressed the way Debian wants them,
// rendered by man without a warning, and with the sections a student looks for; and every page of
// the sources, checked by groff and read as man shows it, with no two words run together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comandi.h"
#include "supporto.h"

using namespace comandi;

namespace {

// The hyphen that groff puts where it breaks a word at the end of a line (U+2010).
const std::string TRATTINO = "\xe2\x80\x90";

// The words of a page's source, and the pairs of them joined by a hyphen ("truth-table").
struct parole_sorgente {
    std::set<std::string> parole;
    std::set<std::pair<std::string, std::string>> composte;
};

// The runs of ASCII letters of a text, lower-cased; a run followed by a hyphen and another run
// gives a pair.
void aggiungi_parole(const std::string& testo, parole_sorgente* p) {
    std::string parola, prima;
    bool dopo_trattino = false;
    for (size_t i = 0; i <= testo.size(); i++) {
        char c = i < testo.size() ? testo[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            parola += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!parola.empty()) {
            p->parole.insert(parola);
            if (dopo_trattino) p->composte.insert({prima, parola});
        }
        dopo_trattino = c == '-' && !parola.empty();
        prima = parola;
        parola.clear();
    }
}

// A source line as the text it puts on the page: a request or macro line without its name,
// font changes and zero-width escapes taken out, \- as a hyphen, every other escape a space.
std::string testo_della_riga(std::string riga) {
    if (!riga.empty() && (riga[0] == '.' || riga[0] == '\'')) {
        size_t fine = riga.find_first_of(" \t");
        riga = fine == std::string::npos ? "" : riga.substr(fine);
    }
    std::string testo;
    for (size_t i = 0; i < riga.size(); i++) {
        if (riga[i] != '\\' || i + 1 == riga.size()) {
            testo += riga[i];
            continue;
        }
        char e = riga[++i];
        if (e == '"') break;  // a comment to the end of the line
        if (e == '-') {
            testo += '-';
        } else if (e == '&' || e == 'c') {
        } else if (e == 'f' || e == '(' || e == '*' || e == '[') {
            // \fB, \f(BI, \f[B], \(lq, \*S, \[em]: a name of one, two or any characters.
            if (e != '[' && i + 1 < riga.size()) e = riga[++i];
            if (e == '(') i += 2;
            if (e == '[') i = riga.find(']', i);
            if (i == std::string::npos) break;
            if (riga[i - (e == '(' ? 2 : 0)] != 'f') testo += ' ';
        } else {
            testo += ' ';
        }
    }
    return testo;
}

parole_sorgente leggi_sorgente(const fs::path& pagina) {
    parole_sorgente p;
    for (const std::string& riga : supporto::righe(supporto::leggi_file(pagina.string())))
        aggiungi_parole(testo_della_riga(riga), &p);
    return p;
}

// The rendered text with each word that groff broke at a line's end whole again; a break at a
// hyphen of the source's own ("truth-" then "table") stays a break between two words.
std::string senza_sillabazione(const std::string& testo, const parole_sorgente& p) {
    std::string unito;
    size_t da = 0;
    for (size_t t = testo.find(TRATTINO + "\n"); t != std::string::npos;
         t = testo.find(TRATTINO + "\n", da)) {
        size_t inizio = t;
        while (inizio > da && std::isalpha(static_cast<unsigned char>(testo[inizio - 1])) != 0) inizio--;
        size_t seguito = testo.find_first_not_of(' ', t + TRATTINO.size() + 1);
        size_t fine =
            testo.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", seguito);
        auto minuscole = [](std::string s) {
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        bool composta = p.composte.count({minuscole(testo.substr(inizio, t - inizio)),
                                          minuscole(testo.substr(seguito, fine - seguito))}) != 0;
        unito += testo.substr(da, t - da) + (composta ? " " : "");
        da = seguito;
    }
    return unito + testo.substr(da);
}

// Whether `parola`, which the source does not have, is two or more of its words run together
// (pieces of one letter, but "a", are too likely to fit by chance).
bool incollata(const std::string& parola, const std::set<std::string>& parole) {
    std::function<bool(size_t, int)> divisibile = [&](size_t da, int pezzi) {
        if (da == parola.size()) return pezzi >= 2;
        for (size_t fine = parola.size(); fine > da; fine--) {
            std::string pezzo = parola.substr(da, fine - da);
            if ((pezzo.size() > 1 || pezzo == "a") && parole.count(pezzo) != 0 && divisibile(fine, pezzi + 1))
                return true;
        }
        return false;
    };
    return parole.count(parola) == 0 && divisibile(0, 0);
}

// Every page of the sources, by its file name.
std::vector<std::string> pagine_sorgente() {
    std::vector<std::string> pagine;
    for (const fs::directory_entry& voce : fs::directory_iterator(fs::path(PERCETTRONI_SORGENTI) / "man"))
        if (voce.path().extension() == ".1") pagine.push_back(voce.path().filename().string());
    std::sort(pagine.begin(), pagine.end());
    return pagine;
}

class Pagina : public testing::TestWithParam<std::string> {
  protected:
    fs::path sorgente() const { return fs::path(PERCETTRONI_SORGENTI) / "man" / GetParam(); }
};

class Manuale : public testing::TestWithParam<const char*> {
  protected:
    fs::path pagina() const { return fs::path(PERCETTRONI_MANUALI) / (std::string(GetParam()) + ".1.gz"); }
};

}  // namespace

// gzip -9n: maximum compression flag, and neither a file name nor a time stamp in the header.
TEST_P(Manuale, CompressedWithoutNameOrTime) {
    std::string dati = supporto::leggi_file(pagina().string());
    ASSERT_GE(dati.size(), 18u) << pagina();
    EXPECT_EQ(static_cast<unsigned char>(dati[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(dati[1]), 0x8b);
    EXPECT_EQ(dati[3] & 0x08, 0) << "file name stored";
    EXPECT_EQ(dati.substr(4, 4), std::string(4, '\0')) << "time stamp stored";
    EXPECT_EQ(dati[8], 2) << "not compressed with -9";
}

// The way lintian renders a page: every groff warning on, output thrown away, stderr kept.
TEST_P(Manuale, RendersWithoutWarnings) {
    int stato = 0;
    std::string messaggi =
        esegui_comunque("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                            tra_apici(pagina()) + " 2>&1 >/dev/null",
                        &stato);
    EXPECT_EQ(stato, 0) << messaggi;
    EXPECT_EQ(messaggi, "");
    // whatis and apropos read the NAME line.
    EXPECT_EQ(esegui("lexgrog " + tra_apici(pagina())).find(pagina().string() + ": \"" + GetParam() + " - "),
              0u);
}

TEST_P(Manuale, TellsHowItEndsAndWhatItReads) {
    // Wide enough that no paragraph is broken, hyphenated or stretched.
    std::string testo = esegui("LC_ALL=C.UTF-8 MANWIDTH=1000 man -l " + tra_apici(pagina()));
    for (const char* sezione :
         {"SYNOPSIS", "DESCRIPTION", "HOW IT ENDS", "EXIT STATUS", "ENVIRONMENT", "SEE ALSO"})
        EXPECT_NE(testo.find(std::string("\n") + sezione + "\n"), std::string::npos) << sezione;
    // A signal's status as a shell reports it (128 + n), and the README wherever the prefix is.
    for (const char* voce : {"key press", "close button", "DISPLAY", "130 for SIGINT", "README.md",
                             "share/doc/percettroni under"})
        EXPECT_NE(testo.find(voce), std::string::npos) << voce;
}

// groff with every warning on finds nothing to say.
TEST_P(Pagina, GroffWarnsOfNothing) {
    int stato = 0;
    std::string messaggi = esegui_comunque("groff -man -ww -z " + tra_apici(sorgente()) + " 2>&1", &stato);
    EXPECT_EQ(stato, 0) << messaggi;
    EXPECT_EQ(messaggi, "");
}

// As man shows it in an 80-column terminal, no word is two words of the source run together, as
// an unquoted argument of .BR or .RB runs them ("numbered from 1" shown as "numberedfrom1").
TEST_P(Pagina, NoWordsRunTogether) {
    parole_sorgente p = leggi_sorgente(sorgente());
    std::vector<std::string> linee =
        supporto::righe(esegui("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + tra_apici(sorgente())));
    ASSERT_GT(linee.size(), 2u);
    // The first and the last line are man's header and footer.
    std::string corpo;
    for (size_t i = 1; i + 1 < linee.size(); i++) corpo += linee[i] + "\n";
    parole_sorgente mostrate;
    aggiungi_parole(senza_sillabazione(corpo, p), &mostrate);
    std::vector<std::string> incollate;
    for (const std::string& parola : mostrate.parole)
        if (incollata(parola, p.parole)) incollate.push_back(parola);
    EXPECT_EQ(incollate, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sorgenti, Pagina, testing::ValuesIn(pagine_sorgente()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string nome = info.param.substr(0, info.param.find('.'));
                             for (char& c : nome)
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                             return nome;
                         });

INSTANTIATE_TEST_SUITE_P(Programmi, Manuale,
                         testing::Values("unit_trainer", "net_trainer", "unit_classifier", "net_classifier"));
