// unit_trainer's report and net_trainer's, whole, as the trainers print them (each led by an
// empty line): the weight files of the option tests are made of them, as they are and in the
// copies a terminal or an editor makes of them.
#pragma once

#include <string>

inline const std::string RAPPORTO_UNITA_INTERO =
    "\nPercettrone:\n\t W1: 0.042967, W2: 0.029020, bias: -0.019373\n";
inline const std::string RAPPORTO_RETE_INTERO =
    "\nPercettroni 1, 2 e out:\n"
    "\np_ext_1.w1 = 1.581975;\np_ext_1.w2 = -2.066535;\np_ext_1.bias = -1.387014;\n"
    "\np_ext_2.w1 = -1.059334;\np_ext_2.w2 = 0.707257;\np_ext_2.bias = 0.350181;\n"
    "\npout.w1 = 0.163974;\npout.w2 = 0.202448;\npout.bias = -0.152495;\n";

// The text with its first `da` replaced (all of them with `tutte`).
inline std::string sostituisci(const std::string& testo, const std::string& da, const std::string& con,
                               bool tutte = false) {
    std::string nuovo;
    size_t inizio = 0;
    for (size_t p = testo.find(da); p != std::string::npos; p = testo.find(da, inizio)) {
        nuovo += testo.substr(inizio, p - inizio) + con;
        inizio = p + da.size();
        if (!tutte) break;
    }
    return nuovo + testo.substr(inizio);
}

// The copies a terminal or an editor makes of a text: tabs turned into spaces (a terminal's
// selection), CRLF line ends, a byte-order mark, blanks at the line ends, the last newline gone.
inline std::string tab_in_spazi(const std::string& t) { return sostituisci(t, "\t", "        ", true); }
inline std::string crlf(const std::string& t) { return sostituisci(t, "\n", "\r\n", true); }
inline std::string con_bom(const std::string& t) { return "\xEF\xBB\xBF" + t; }
inline std::string spazi_in_coda(const std::string& t) { return sostituisci(t, "\n", " \t \n", true); }
inline std::string senza_ultimo_a_capo(const std::string& t) { return t.substr(0, t.size() - 1); }
inline std::string senza_rientri(const std::string& t) { return sostituisci(t, "\n\t ", "\n", true); }
