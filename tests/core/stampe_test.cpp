/*
 * Checks the console text of the report routines character by character, blank lines and trailing
 * spaces included. Each routine runs inside scritto, which returns what it printed, and the result
 * is compared with a literal or with a layout filled in by uno_atteso or out_atteso. The worked
 * examples use mostly distinct values to pin down which argument lands where, while the later
 * tests cover spacing between blocks, unusual doubles and the two final reports.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "report/stampe.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_Q = std::numeric_limits<double>::quiet_NaN();

// What the routine wrote to stdout.
std::string scritto(const std::function<void()>& stampa) {
    testing::internal::CaptureStdout();
    stampa();
    // Pushes whatever stdio still buffers into the capture before it is read back.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The C library's own "%f" of the value.
std::string per_cento_f(double v) {
    // The longest finite double needs 317 characters here: a sign, 309 digits, the point and six
    // decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// This block opens with one empty line and closes with two, which the spacing test below counts.
TEST(ReportConsole, UnoBlockWorkedExample) {
    const std::string atteso =
        "\n"
        "\tW1: 0.300000\n"
        "X1: 1 -------->          \n"
        "\t\t( bias: 0.100000 ) -------> Y: 0.600000, errore: 0.450000\n"
        "X2: 0 -------->          \n"
        "\tW2: -0.200000\n"
        "\n\n";
    // The arguments are the output, the two inputs, the error and the unit; the unit's last field,
    // 0.2, is printed nowhere.
    EXPECT_EQ(scritto([] { stampa_layer_uno(0.6, 1, 0, 0.45, percettrone{0.3, -0.2, 0.1, 0.2}); }), atteso);
}

// Here the output is the whole number and the inputs are doubles, the reverse of the other block,
// and no empty line stands before or after.
TEST(ReportConsole, OutBlockWorkedExample) {
    const std::string atteso =
        "\t\t\t\t\t\tW1: 2.000000\n"
        "\t\t\t\t\tX1: 0.600000 -------->          \n"
        "\t\t\t\t\t\t\t( bias: 0.200000 ) -------> Y: 1, errore: 0.450000\n"
        "\t\t\t\t\tX2: 0.400000 -------->          \n"
        "\t\t\t\t\t\tW2: -0.500000\n";
    EXPECT_EQ(scritto([] { stampa_layer_out(1, 0.6, 0.4, 0.45, percettrone{2.0, -0.5, 0.2, 0.2}); }), atteso);
}

// Plain functions, so that the spacing table can hold them as function pointers.
void uno() { stampa_layer_uno(0.6, 1, 0, 0.45, percettrone{0.3, -0.2, 0.1, 0.2}); }
void out() { stampa_layer_out(0, 1.0, 0.0, -0.3, percettrone{2.0, -0.5, 0.2, 0.2}); }

// Empty lines between the first block's W2 line and the next non-empty line.
int righe_vuote_tra(const std::string& testo) {
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    // Only text ended by a newline counts as a line; a tail without one is dropped.
    for (std::size_t fine; (fine = testo.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
        righe.push_back(testo.substr(inizio, fine - inizio));
    }
    std::size_t k = 0;
    while (k < righe.size() && righe[k].find("W2:") == std::string::npos) {
        k++;
    }
    int vuote = 0;
    // Starts by stepping past the W2 line itself.
    for (k++; k < righe.size() && righe[k].empty(); k++) {
        vuote++;
    }
    // Gives -1 when there is no W2 line or nothing but empty lines follows it, so a missing second
    // block cannot pass for a count of zero.
    return k < righe.size() ? vuote : -1;
}

// The gap is the first block's closing empty lines plus the second's opening ones: uno then uno
// gives 2 + 1 = 3, out then uno gives 0 + 1 = 1.
TEST(ReportConsole, BlankLinesBetweenBlocks) {
    struct caso {
        void (*primo)();
        void (*secondo)();
        int vuote;
        const char* nome;
    };
    const caso casi[] = {
        {out, out, 0, "out/out"},
        {uno, out, 2, "uno/out"},
        {out, uno, 1, "out/uno"},
        {uno, uno, 3, "uno/uno"},
    };
    for (const caso& c : casi) {
        std::string testo = scritto([&] {
            c.primo();
            c.secondo();
        });
        EXPECT_EQ(righe_vuote_tra(testo), c.vuote) << c.nome;
    }
}

// The blocks laid out from their field texts, so one value can be put in every double field.
std::string uno_atteso(const std::string& w1, const std::string& w2, const std::string& bias,
                       const std::string& y, const std::string& errore) {
    // The inputs are whole numbers in this block, so they stay fixed at 0 and 1 to match the call
    // in the test.
    return "\n\tW1: " + w1 + "\nX1: 0 -------->          \n\t\t( bias: " + bias + " ) -------> Y: " + y +
           ", errore: " + errore + "\nX2: 1 -------->          \n\tW2: " + w2 + "\n\n\n";
}

std::string out_atteso(const std::string& w1, const std::string& w2, const std::string& bias,
                       const std::string& x1, const std::string& x2, const std::string& errore) {
    // Y is a whole number here and stays fixed at 0.
    return "\t\t\t\t\t\tW1: " + w1 + "\n\t\t\t\t\tX1: " + x1 +
           " -------->          \n\t\t\t\t\t\t\t( bias: " + bias + " ) -------> Y: 0, errore: " + errore +
           "\n\t\t\t\t\tX2: " + x2 + " -------->          \n\t\t\t\t\t\tW2: " + w2 + "\n";
}

TEST(ReportConsole, ValuesPrintWithoutWidthAndKeepTheirSign) {
    struct caso {
        double v;
        std::string testo;
    };
    // -1e-7 rounds to zero at six decimals yet keeps its minus sign. The expected text for
    // infinities and NaNs comes from snprintf, as their spelling is left to the C library.
    const caso casi[] = {
        {10.0, "10.000000"},         {-123456.25, "-123456.250000"}, {-0.0, "-0.000000"},
        {-1e-7, "-0.000000"},        {INF, per_cento_f(INF)},        {-INF, per_cento_f(-INF)},
        {NAN_Q, per_cento_f(NAN_Q)}, {-NAN_Q, per_cento_f(-NAN_Q)},
    };
    for (const caso& c : casi) {
        const double v = c.v;
        const std::string& t = c.testo;
        // The same value fills every double field, so a swap of two fields would go unnoticed
        // here; the worked examples catch that.
        EXPECT_EQ(scritto([&] {
                      stampa_layer_uno(v, 0, 1, v, percettrone{v, v, v, 0.2});
                  }),
                  uno_atteso(t, t, t, t, t))
            << t;
        EXPECT_EQ(scritto([&] {
                      stampa_layer_out(0, v, v, v, percettrone{v, v, v, 0.2});
                  }),
                  out_atteso(t, t, t, t, t, t))
            << t;
    }
}

TEST(ReportConsole, SingleUnitReport) {
    EXPECT_EQ(scritto([] {
                  stampa_risultati_unit_trainer(percettrone{0.3, -10.25, -0.0, 0.2});
              }),
              "\nPercettrone:\n\t W1: 0.300000, W2: -10.250000, bias: -0.000000\n");
}

TEST(ReportConsole, NetworkReport) {
    const std::string atteso =
        "\nPercettroni 1, 2 e out:\n"
        "\np_ext_1.w1 = 0.100000;"
        "\np_ext_1.w2 = -0.200000;"
        "\np_ext_1.bias = 0.300000;\n"
        "\np_ext_2.w1 = -1.500000;"
        "\np_ext_2.w2 = 2.250000;"
        "\np_ext_2.bias = -3.125000;\n"
        "\npout.w1 = 10.000000;"
        "\npout.w2 = -20.500000;"
        "\npout.bias = 0.000001;\n";
    EXPECT_EQ(scritto([] {
                  stampa_risultati_net_trainer(percettrone{0.1, -0.2, 0.3, 0.2},
                                               percettrone{-1.5, 2.25, -3.125, 0.2},
                                               percettrone{10.0, -20.5, 0.000001, 0.2});
              }),
              atteso);
}

}  // namespace
