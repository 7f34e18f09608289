// The weights a classifier takes from a trainer's report, read from text alone: the report as
// each trainer prints it, found at the end of a trace, and every way a text can fail to be one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rapporti.h"
#include "runner/pesi.h"

namespace {

// The end of a trace before a report: an epoch line and the count.
const std::string TRACCIA = "\nEpoca 0\n\t\t\t\t\t\tW1: 0.100000\n\nEpoche necessarie: 1\n";

std::string sostituisci(std::string testo, const std::string& da, const std::string& con) {
    return testo.replace(testo.find(da), da.size(), con);
}

struct caso_valido {
    const char* nome;
    std::string testo;
    rapporto tipo;
    std::vector<double> valori;  // w1, w2, bias of each unit, in order
};

class RapportoValido : public testing::TestWithParam<caso_valido> {};

const caso_valido validi[] = {
    {"UnitReportAlone", RAPPORTO_UNITA_INTERO, rapporto::unita, {0.042967, 0.029020, -0.019373}},
    {"UnitReportAtTheEndOfATrace",
     TRACCIA + RAPPORTO_UNITA_INTERO,
     rapporto::unita,
     {0.042967, 0.029020, -0.019373}},
    {"NetReportAlone",
     RAPPORTO_RETE_INTERO,
     rapporto::rete,
     {1.581975, -2.066535, -1.387014, -1.059334, 0.707257, 0.350181, 0.163974, 0.202448, -0.152495}},
    // Two reports in one file (two runs appended): the last is the one at the end.
    {"LastOfTwoReports",
     sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", "9.000000") + TRACCIA + RAPPORTO_UNITA_INTERO,
     rapporto::unita,
     {0.042967, 0.029020, -0.019373}},
    // Other text after the report (a note, a shell prompt) is not read; nor is the line before it.
    {"TextAroundTheReport",
     "appunti\nPercettrone:\n\t W1: 1, W2: -2.5, bias: 0.000001\nfine\n",
     rapporto::unita,
     {1.0, -2.5, 0.000001}},
};

TEST_P(RapportoValido, ValuesAsPrinted) {
    const caso_valido& c = GetParam();
    pesi_letti letti = leggi_rapporto(c.testo, c.tipo);
    ASSERT_EQ(letti.errore, errore_pesi::nessuno) << letti.dettaglio << " at line " << letti.riga;
    ASSERT_EQ(static_cast<size_t>(letti.numero_unita) * 3, c.valori.size());
    for (int u = 0; u < letti.numero_unita; u++) {
        size_t v = static_cast<size_t>(u) * 3;
        // Exactly the doubles of the printed decimals, as the same literals in a source would be.
        EXPECT_EQ(letti.unita[u].w1, c.valori[v]) << "unit " << u;
        EXPECT_EQ(letti.unita[u].w2, c.valori[v + 1]) << "unit " << u;
        EXPECT_EQ(letti.unita[u].bias, c.valori[v + 2]) << "unit " << u;
        EXPECT_EQ(letti.unita[u].lr, 0.2) << "unit " << u;
    }
}

INSTANTIATE_TEST_SUITE_P(Pesi, RapportoValido, testing::ValuesIn(validi),
                         [](const testing::TestParamInfo<caso_valido>& i) {
                             return std::string(i.param.nome);
                         });

struct caso_errato {
    const char* nome;
    std::string testo;
    rapporto tipo;
    errore_pesi errore;
    int riga;               // where the report stops or the bad value stands (0: none)
    std::string dettaglio;  // the bad value, or the form of the line the report expects
};

class RapportoErrato : public testing::TestWithParam<caso_errato> {};

const caso_errato errati[] = {
    {"Empty", "", rapporto::unita, errore_pesi::vuoto, 0, ""},
    {"NoReport", TRACCIA, rapporto::rete, errore_pesi::senza_rapporto, 0, ""},
    {"OtherTrainersReport", RAPPORTO_RETE_INTERO, rapporto::unita, errore_pesi::senza_rapporto, 0, ""},
    {"HeadingAlone", "\nPercettrone:\n", rapporto::unita, errore_pesi::interrotto, 3,
     "\\t W1: …, W2: …, bias: …"},
    {"LastLineWithoutNewline", RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.size() - 1),
     rapporto::unita, errore_pesi::interrotto, 3, "\\t W1: …, W2: …, bias: …"},
    {"CutInsideAValue", RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.find("0.029")) + "0.02",
     rapporto::unita, errore_pesi::interrotto, 3, "\\t W1: …, W2: …, bias: …"},
    {"NetWithoutItsLastLine", RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("pout.bias")),
     rapporto::rete, errore_pesi::interrotto, 14, "pout.bias = …;"},
    {"NetLineWithoutSemicolon", sostituisci(RAPPORTO_RETE_INTERO, "0.202448;", "0.202448"), rapporto::rete,
     errore_pesi::interrotto, 13, "pout.w2 = …;"},
    {"NetEmptyLineMissing", sostituisci(RAPPORTO_RETE_INTERO, ";\n\npout.w1", ";\npout.w1"), rapporto::rete,
     errore_pesi::interrotto, 11, ""},
    {"NotANumber", sostituisci(RAPPORTO_UNITA_INTERO, "0.029020", "nan"), rapporto::unita,
     errore_pesi::non_finito, 3, "nan"},
    {"MinusNan", sostituisci(RAPPORTO_RETE_INTERO, "0.350181", "-nan"), rapporto::rete,
     errore_pesi::non_finito, 10, "-nan"},
    {"Infinite", sostituisci(RAPPORTO_UNITA_INTERO, "-0.019373", "-inf"), rapporto::unita,
     errore_pesi::non_finito, 3, "-inf"},
    {"TooLargeForADouble", sostituisci(RAPPORTO_RETE_INTERO, "1.581975", "1e999"), rapporto::rete,
     errore_pesi::non_finito, 4, "1e999"},
    {"Word", sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", "zero"), rapporto::unita, errore_pesi::non_finito,
     3, "zero"},
    {"NumberWithTrailingText", sostituisci(RAPPORTO_RETE_INTERO, "0.163974", "0.163974x"), rapporto::rete,
     errore_pesi::non_finito, 12, "0.163974x"},
    {"NoValue", sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", ""), rapporto::unita, errore_pesi::non_finito,
     3, ""},
};

TEST_P(RapportoErrato, NoWeightsAndWhy) {
    const caso_errato& c = GetParam();
    pesi_letti letti = leggi_rapporto(c.testo, c.tipo);
    EXPECT_EQ(letti.errore, c.errore);
    EXPECT_EQ(letti.numero_unita, 0) << "nothing of a failed report is kept";
    if (c.riga != 0) {
        EXPECT_EQ(letti.riga, c.riga);
    }
    if (!c.dettaglio.empty()) {
        EXPECT_EQ(letti.dettaglio, c.dettaglio);
    }
}

INSTANTIATE_TEST_SUITE_P(Pesi, RapportoErrato, testing::ValuesIn(errati),
                         [](const testing::TestParamInfo<caso_errato>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace
