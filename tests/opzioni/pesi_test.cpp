// The weights a classifier takes from a trainer's report, read from text alone: the report as
// each trainer prints it, found at the end of a trace, in every faithful copy of it; the gate
// its trace shows; and every way a text can fail to be one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rapporti.h"
#include "runner/pesi.h"
#include "simulatore.h"

namespace {

// The end of a trace before a report: an epoch line and the count.
const std::string TRACCIA = "\nEpoca 0\n\t\t\t\t\t\tW1: 0.100000\n\nEpoche necessarie: 1\n";

const std::vector<double> PESI_UNITA = {0.042967, 0.029020, -0.019373};
const std::vector<double> PESI_RETE = {1.581975, -2.066535, -1.387014, -1.059334, 0.707257,
                                       0.350181, 0.163974,  0.202448,  -0.152495};

struct caso_valido {
    const char* nome;
    std::string testo;
    rapporto tipo;
    std::vector<double> valori;  // w1, w2, bias of each unit, in order
};

class RapportoValido : public testing::TestWithParam<caso_valido> {};

const caso_valido validi[] = {
    {"UnitReportAlone", RAPPORTO_UNITA_INTERO, rapporto::unita, PESI_UNITA},
    {"UnitReportAtTheEndOfATrace", TRACCIA + RAPPORTO_UNITA_INTERO, rapporto::unita, PESI_UNITA},
    {"NetReportAlone", RAPPORTO_RETE_INTERO, rapporto::rete, PESI_RETE},
    // Two reports in one file (two runs appended): the last is the one at the end.
    {"LastOfTwoReports",
     sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", "9.000000") + TRACCIA + RAPPORTO_UNITA_INTERO,
     rapporto::unita, PESI_UNITA},
    // Text before the report (a note) is not read; blank lines after it neither.
    {"TextBeforeTheReport",
     "appunti\nPercettrone:\n\t W1: 1.0, W2: -2.5, bias: 0.000001\n\n \n",
     rapporto::unita,
     {1.0, -2.5, 0.000001}},
    // Whole values at the very end with no newline: the six decimals that "%f" prints.
    {"UnitLastValueWholeWithoutNewline",
     "Percettrone:\n\t W1: 1.5, W2: -2.5, bias: 12.000001",
     rapporto::unita,
     {1.5, -2.5, 12.000001}},
    {"NetLastLineWholeWithoutNewline",
     sostituisci(senza_ultimo_a_capo(RAPPORTO_RETE_INTERO), "-0.152495", "-0.15"),
     rapporto::rete,
     {1.581975, -2.066535, -1.387014, -1.059334, 0.707257, 0.350181, 0.163974, 0.202448, -0.15}},
    // A file appended to another (cat) brings its byte-order mark before the heading.
    {"ByteOrderMarkBeforeTheHeading", TRACCIA + "\xEF\xBB\xBF" + RAPPORTO_RETE_INTERO.substr(1),
     rapporto::rete, PESI_RETE},
    {"MoreDecimalsThanPrinted",
     "Percettrone:\n\t W1: 0.12345678901234567, W2: -0.000000, bias: 12.5\n",
     rapporto::unita,
     {0.12345678901234567, -0.0, 12.5}},
    {"UnitTabsAsSpaces", tab_in_spazi(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitCrlf", crlf(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitByteOrderMark", con_bom(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitTrailingBlanks", spazi_in_coda(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitNoFinalNewline", senza_ultimo_a_capo(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitIndentLost", senza_rientri(RAPPORTO_UNITA_INTERO), rapporto::unita, PESI_UNITA},
    {"UnitRunsOfBlanks", "Percettrone:\n \t  W1:\t0.042967,  W2: \t 0.029020,\t\tbias:   -0.019373\n",
     rapporto::unita, PESI_UNITA},
    {"UnitEveryCopyAtOnce",
     con_bom(senza_ultimo_a_capo(crlf(spazi_in_coda(tab_in_spazi(TRACCIA + RAPPORTO_UNITA_INTERO))))),
     rapporto::unita, PESI_UNITA},
    {"NetTabsAsSpaces", tab_in_spazi(RAPPORTO_RETE_INTERO), rapporto::rete, PESI_RETE},
    {"NetCrlf", crlf(RAPPORTO_RETE_INTERO), rapporto::rete, PESI_RETE},
    {"NetByteOrderMark", con_bom(RAPPORTO_RETE_INTERO), rapporto::rete, PESI_RETE},
    {"NetTrailingBlanksAndBlankLines", spazi_in_coda(RAPPORTO_RETE_INTERO), rapporto::rete, PESI_RETE},
    {"NetNoFinalNewline", senza_ultimo_a_capo(RAPPORTO_RETE_INTERO), rapporto::rete, PESI_RETE},
    {"NetTabsAroundEquals", sostituisci(RAPPORTO_RETE_INTERO, " = ", "\t=\t", true), rapporto::rete,
     PESI_RETE},
    {"NetEveryCopyAtOnce", con_bom(senza_ultimo_a_capo(crlf(spazi_in_coda(RAPPORTO_RETE_INTERO)))),
     rapporto::rete, PESI_RETE},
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
    // A report without the trace's last epoch before it shows no gate.
    EXPECT_EQ(letti.porta, -1);
}

INSTANTIATE_TEST_SUITE_P(Pesi, RapportoValido, testing::ValuesIn(validi),
                         [](const testing::TestParamInfo<caso_valido>& i) {
                             return std::string(i.param.nome);
                         });

// The gate a whole trace was learnt for: the four predictions of its last epoch, the
// gate's truth table, as the model's run of each gate prints them; in a terminal's copy too.
TEST(PortaAppresa, LastEpochOfEachTrainersTrace) {
    for (int porta = 0; porta < 6; porta++) {
        SCOPED_TRACE(simulatore::nome_porta(porta));
        simulatore::corsa_rete rete = simulatore::simula_net_trainer(porta);
        ASSERT_TRUE(rete.convergente);
        EXPECT_EQ(leggi_rapporto(rete.testo, rapporto::rete).porta, porta);
        EXPECT_EQ(leggi_rapporto(crlf(tab_in_spazi(rete.testo)), rapporto::rete).porta, porta);
        simulatore::corsa_unita unita = simulatore::simula_unit_trainer(porta, 1);
        if (!unita.convergente) continue;
        EXPECT_EQ(leggi_rapporto(unita.testo, rapporto::unita).porta, porta);
        EXPECT_EQ(leggi_rapporto(tab_in_spazi(unita.testo), rapporto::unita).porta, porta);
    }
}

struct caso_errato {
    const char* nome;
    std::string testo;
    rapporto tipo;
    errore_pesi errore;
    int riga;  // where the report stops or the bad value stands (epochs, for a run that did not learn)
    std::string dettaglio;  // the bad value, or the form of the line the report expects
    std::string trovata;    // the line found instead
};

class RapportoErrato : public testing::TestWithParam<caso_errato> {};

// The unit report with its W2 value written otherwise.
std::string con_w2(const std::string& valore) {
    return sostituisci(RAPPORTO_UNITA_INTERO, "0.029020", valore);
}

const std::string FORMA_UNITA = "W1: …, W2: …, bias: …";

// A net_trainer run cut before it learnt: its trace up to the start of epoch 40.
std::string rete_interrotta() {
    std::string t = simulatore::simula_net_trainer(2).testo;
    return t.substr(0, t.find("\nEpoca 40\n"));
}

// net_trainer's XOR run up to `fino` and `oltre` bytes of it.
std::string rete_fino_a(const std::string& fino, std::size_t oltre) {
    std::string t = simulatore::simula_net_trainer(2).testo;
    return t.substr(0, t.find(fino) + oltre);
}

// unit_trainer's run on XOR: all its 10000 epochs and no report.
const std::string& unita_non_appresa() {
    static const std::string t = simulatore::simula_unit_trainer(2, 1).testo;
    return t;
}

// The number of the last "Epoca" line of the text.
int ultima_epoca_iniziata(const std::string& t) {
    std::size_t p = t.rfind("\nEpoca ");
    return std::stoi(t.substr(p + 7));
}

const caso_errato errati[] = {
    {"Empty", "", rapporto::unita, errore_pesi::vuoto, 0, "", ""},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", rapporto::rete, errore_pesi::vuoto, 0, "", ""},
    {"NoReport", "appunti della lezione\n", rapporto::rete, errore_pesi::senza_rapporto, 0, "", ""},
    {"CutAfterTheCount", TRACCIA, rapporto::rete, errore_pesi::prima_del_rapporto, 0, "",
     "Epoche necessarie: 1"},
    {"NetOutputCutInsideItsHeading", rete_fino_a("Percettroni 1, 2 e", 18), rapporto::rete,
     errore_pesi::prima_del_rapporto, 0, "", "Epoche necessarie: 2326"},
    {"OnlyBlankLines", "\n\n \n", rapporto::unita, errore_pesi::senza_rapporto, 0, "", ""},
    {"NetReportToUnitClassifier", RAPPORTO_RETE_INTERO, rapporto::unita, errore_pesi::altro_rapporto, 0, "",
     ""},
    {"UnitReportToNetClassifier", RAPPORTO_UNITA_INTERO, rapporto::rete, errore_pesi::altro_rapporto, 0, "",
     ""},
    {"NetTraceWithoutReportToUnitClassifier", rete_interrotta(), rapporto::unita, errore_pesi::altro_rapporto,
     0, "", ""},
    {"UnitRunThatDidNotLearn", simulatore::simula_unit_trainer(2, 1).testo, rapporto::unita,
     errore_pesi::non_appresa, 10000, "", ""},
    {"NetRunCutBeforeItLearnt", rete_interrotta(), rapporto::rete, errore_pesi::interrotta, 39, "", ""},
    // Cut inside an epoch's line, or just before the end of its last one: the epoch before is
    // the last whole one.
    {"NetRunCutMidLine", rete_fino_a("\nEpoca 538\n", 200), rapporto::rete, errore_pesi::interrotta, 537, "",
     ""},
    // A copy of the first MB: the last whole epoch is the one before the last "Epoca" line in it.
    {"NetRunCutAtOneMegabyte", rete_fino_a("", 1000000), rapporto::rete, errore_pesi::interrotta,
     ultima_epoca_iniziata(rete_fino_a("", 1000000)) - 1, "", ""},
    {"UnitRunCutInsideItsFirstEpoch", unita_non_appresa().substr(0, 300), rapporto::unita,
     errore_pesi::interrotta, -1, "", ""},
    {"UnitRunCutInsideItsLastEpoch", unita_non_appresa().substr(0, unita_non_appresa().size() - 2),
     rapporto::unita, errore_pesi::interrotta, 9998, "", ""},
    {"UnitRunThatDidNotLearnWithoutNewline", senza_ultimo_a_capo(unita_non_appresa()), rapporto::unita,
     errore_pesi::non_appresa, 10000, "", ""},
    {"HeadingAlone", "\nPercettrone:\n", rapporto::unita, errore_pesi::finito_prima, 2, FORMA_UNITA, ""},
    {"NetWithoutItsLastLine", RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("pout.bias")),
     rapporto::rete, errore_pesi::finito_prima, 13, "pout.bias = …;", ""},
    {"NetCutBeforeAnEmptyLine", RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("\npout.w1")),
     rapporto::rete, errore_pesi::finito_prima, 10, "", ""},
    {"CutInsideAValue", RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.find("0.029")) + "0.02",
     rapporto::unita, errore_pesi::riga_interrotta, 3, "", "W1: 0.042967, W2: 0.02"},
    {"CutInsideTheLastValue", RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.size() - 3),
     rapporto::unita, errore_pesi::riga_interrotta, 3, "", "W1: 0.042967, W2: 0.029020, bias: -0.0193"},
    {"CutAfterAName", RAPPORTO_UNITA_INTERO.substr(0, RAPPORTO_UNITA_INTERO.find(" -0.019")), rapporto::unita,
     errore_pesi::riga_interrotta, 3, "", "W1: 0.042967, W2: 0.029020, bias:"},
    {"NetCutInsideAValue", RAPPORTO_RETE_INTERO.substr(0, RAPPORTO_RETE_INTERO.find("066535")),
     rapporto::rete, errore_pesi::riga_interrotta, 5, "", "p_ext_1.w2 = -2."},
    // What follows the report makes it another text: a note, the other trainer's output, a run
    // that did not learn.
    {"TextAfterTheReport", RAPPORTO_UNITA_INTERO + "\nfine\n", rapporto::unita, errore_pesi::seguito, 5, "",
     "fine"},
    {"NetTrainersOutputAfterTheReport", RAPPORTO_UNITA_INTERO + rete_interrotta(), rapporto::unita,
     errore_pesi::seguito, 5, "", "Epoca 0"},
    {"RunThatDidNotLearnAfterTheReport", RAPPORTO_UNITA_INTERO + unita_non_appresa(), rapporto::unita,
     errore_pesi::seguito, 5, "", "Epoca 0"},
    {"NetLineWithoutSemicolon", sostituisci(RAPPORTO_RETE_INTERO, "0.202448;", "0.202448"), rapporto::rete,
     errore_pesi::riga_diversa, 13, "pout.w2 = …;", "pout.w2 = 0.202448"},
    {"NetEmptyLineMissing", sostituisci(RAPPORTO_RETE_INTERO, ";\n\npout.w1", ";\npout.w1"), rapporto::rete,
     errore_pesi::riga_diversa, 11, "", "pout.w1 = 0.163974;"},
    {"BlankInsideAName", sostituisci(RAPPORTO_UNITA_INTERO, "W1:", "W1 :"), rapporto::unita,
     errore_pesi::riga_diversa, 3, FORMA_UNITA, "W1 : 0.042967, W2: 0.029020, bias: -0.019373"},
    {"NotANumber", con_w2("nan"), rapporto::unita, errore_pesi::valore_non_valido, 3, "nan", ""},
    {"MinusNan", sostituisci(RAPPORTO_RETE_INTERO, "0.350181", "-nan"), rapporto::rete,
     errore_pesi::valore_non_valido, 10, "-nan", ""},
    {"Infinite", sostituisci(RAPPORTO_UNITA_INTERO, "-0.019373", "-inf"), rapporto::unita,
     errore_pesi::valore_non_valido, 3, "-inf", ""},
    {"Exponent", sostituisci(RAPPORTO_RETE_INTERO, "1.581975", "1e999"), rapporto::rete,
     errore_pesi::valore_non_valido, 4, "1e999", ""},
    {"HexFloat", con_w2("0x1p3"), rapporto::unita, errore_pesi::valore_non_valido, 3, "0x1p3", ""},
    {"PlusSign", con_w2("+0.5"), rapporto::unita, errore_pesi::valore_non_valido, 3, "+0.5", ""},
    {"NoPoint", con_w2("1"), rapporto::unita, errore_pesi::valore_non_valido, 3, "1", ""},
    {"NoDigitsBeforeThePoint", con_w2(".5"), rapporto::unita, errore_pesi::valore_non_valido, 3, ".5", ""},
    {"NoDigitsAfterThePoint", con_w2("1."), rapporto::unita, errore_pesi::valore_non_valido, 3, "1.", ""},
    {"DecimalComma", sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", "0,042967"), rapporto::unita,
     errore_pesi::valore_non_valido, 3, "0,042967", ""},
    {"NulInsideAValue", con_w2(std::string("0\0", 2) + "055040"), rapporto::unita,
     errore_pesi::valore_non_valido, 3, std::string("0\0", 2) + "055040", ""},
    {"FormFeedFirst", con_w2("\f0.5"), rapporto::unita, errore_pesi::valore_non_valido, 3, "\f0.5", ""},
    {"VerticalTabFirst", con_w2("\v0.5"), rapporto::unita, errore_pesi::valore_non_valido, 3, "\v0.5", ""},
    {"CarriageReturnFirst", con_w2("\r0.5"), rapporto::unita, errore_pesi::valore_non_valido, 3, "\r0.5", ""},
    {"TwoNumbers", sostituisci(RAPPORTO_UNITA_INTERO, "-0.019373", "-0.019373 0.5"), rapporto::unita,
     errore_pesi::valore_non_valido, 3, "-0.019373 0.5", ""},
    {"NumberWithTrailingText", sostituisci(RAPPORTO_RETE_INTERO, "0.163974", "0.163974x"), rapporto::rete,
     errore_pesi::valore_non_valido, 12, "0.163974x", ""},
    {"NoValue", sostituisci(RAPPORTO_UNITA_INTERO, "0.042967", ""), rapporto::unita,
     errore_pesi::valore_non_valido, 3, "", ""},
    {"EscapeSequences", sostituisci(RAPPORTO_UNITA_INTERO, "-0.019373", "\x1b]0;pwned\a\x1b[2J"),
     rapporto::unita, errore_pesi::valore_non_valido, 3, "\x1b]0;pwned\a\x1b[2J", ""},
    {"TooLargeForADouble", con_w2("1" + std::string(400, '0') + ".0"), rapporto::unita,
     errore_pesi::fuori_scala, 3, "1" + std::string(400, '0') + ".0", ""},
    {"TooCloseToZero", con_w2("0." + std::string(400, '0') + "1"), rapporto::unita, errore_pesi::fuori_scala,
     3, "0." + std::string(400, '0') + "1", ""},
    {"LineLongerThanAnyReports", con_w2("0." + std::string(5000, '1')), rapporto::unita,
     errore_pesi::riga_troppo_lunga, 3, "", ""},
};

TEST_P(RapportoErrato, NoWeightsAndWhy) {
    const caso_errato& c = GetParam();
    pesi_letti letti = leggi_rapporto(c.testo, c.tipo);
    EXPECT_EQ(letti.errore, c.errore);
    EXPECT_EQ(letti.numero_unita, 0) << "nothing of a failed report is kept";
    EXPECT_EQ(letti.riga, c.riga);
    EXPECT_EQ(letti.dettaglio, c.dettaglio);
    EXPECT_EQ(letti.trovata, c.trovata);
}

INSTANTIATE_TEST_SUITE_P(Pesi, RapportoErrato, testing::ValuesIn(errati),
                         [](const testing::TestParamInfo<caso_errato>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace
