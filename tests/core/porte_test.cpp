#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/porte.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_Q = std::numeric_limits<double>::quiet_NaN();

TEST(CoreGates, TruthTableAndNames) {
    struct riga {
        const char* nome;
        int uscite[NUM_CAMPIONI];
    };
    const riga tabella[NUM_PORTE] = {
        {"AND", {0, 0, 0, 1}},  {"OR", {0, 1, 1, 1}},  {"XOR", {0, 1, 1, 0}},
        {"NAND", {1, 1, 1, 0}}, {"NOR", {1, 0, 0, 0}}, {"XNOR", {1, 0, 0, 1}},
    };
    for (tipo_porta t = 0; t < NUM_PORTE; t++) {
        EXPECT_EQ(std::string(nome_porta(t)), tabella[t].nome);
        for (int i = 0; i < NUM_CAMPIONI; i++) {
            EXPECT_EQ(uscita_porta(t, i), tabella[t].uscite[i]) << tabella[t].nome << " sample " << i;
        }
    }
}

TEST(CoreGates, OnlySixCodesAreValid) {
    EXPECT_FALSE(porta_valida(-1));
    EXPECT_TRUE(porta_valida(0));
    EXPECT_TRUE(porta_valida(5));
    EXPECT_FALSE(porta_valida(6));
}

TEST(CoreGates, SamplesInTheirOrder) {
    const int attesi[NUM_CAMPIONI][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < NUM_CAMPIONI; i++) {
        EXPECT_EQ(x[i][0], attesi[i][0]);
        EXPECT_EQ(x[i][1], attesi[i][1]);
    }
}

TEST(CoreGates, PredictionAtTheThreshold) {
    EXPECT_EQ(previsione(0.5, 0.5), 1);
    EXPECT_EQ(previsione(std::nextafter(0.5, 0.0), 0.5), 0);
    EXPECT_EQ(previsione(1.0, 0.5), 1);
    EXPECT_EQ(previsione(0.0, 0.5), 0);
    EXPECT_EQ(previsione(NAN_Q, 0.5), 0);
    EXPECT_EQ(previsione(-NAN_Q, 0.5), 0);
}

// Equal, zeros and NaNs with the same sign.
bool uguali_o_entrambi_nan(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

// m = -(w1 / w2) and q = -(bias / w2), each quotient rounded and then its sign flipped; the
// values worked out by hand in IEEE double. 0 / 0 gives x86-64's default NaN, whose sign bit
// is set, so its negation is a NaN without it; a quiet NaN keeps its sign through the quotient
// and the negation flips it.
TEST(CoreGates, DecisionLine) {
    struct caso {
        percettrone p;
        double m, q;
    };
    const caso casi[] = {
        {{1.0, 3.0, 2.0, 0.2}, -0.3333333333333333, -0.6666666666666666},
        {{0.3, -0.7, 0.1, 0.2}, 0.4285714285714286, 0.14285714285714288},
        {{-2.5, 0.5, 0.0, 0.2}, 5.0, -0.0},
        {{1.0, 4.0, -2.0, 0.2}, -0.25, 0.5},
        // A zero numerator gives a zero of the opposite sign to the quotient.
        {{0.0, 2.0, -0.0, 0.2}, -0.0, 0.0},
        // A zero w2: infinities of the signs the zero's own sign gives.
        {{1.0, 0.0, -1.0, 0.2}, -INF, INF},
        {{1.0, -0.0, 2.0, 0.2}, INF, INF},
        // 0 over 0: NaN; a nonzero intercept over 0 stays infinite.
        {{0.0, 0.0, 1.0, 0.2}, NAN_Q, -INF},
        {{0.0, 0.0, 0.0, 0.2}, NAN_Q, NAN_Q},
        {{INF, 2.0, NAN_Q, 0.2}, -INF, -NAN_Q},
    };
    for (const caso& c : casi) {
        retta r = retta_di(c.p);
        const percettrone& p = c.p;
        EXPECT_TRUE(uguali_o_entrambi_nan(r.m, c.m)) << p.w1 << " " << p.w2 << " " << p.bias << ": m " << r.m;
        EXPECT_TRUE(uguali_o_entrambi_nan(r.q, c.q)) << p.w1 << " " << p.w2 << " " << p.bias << ": q " << r.q;
    }
}

TEST(CoreGates, AllW2NonZero) {
    const percettrone a{0.1, 0.5, 0.1, 0.2}, b{0.1, -1.0, 0.1, 0.2}, c{0.1, 2.0, 0.1, 0.2};
    const percettrone zero{0.1, 0.0, 0.1, 0.2}, meno_zero{0.1, -0.0, 0.1, 0.2}, nan{0.1, NAN_Q, 0.1, 0.2};
    EXPECT_TRUE(w2_tutti_non_nulli({a, b, c}));
    EXPECT_FALSE(w2_tutti_non_nulli({zero, b, c}));
    EXPECT_FALSE(w2_tutti_non_nulli({a, zero, c}));
    EXPECT_FALSE(w2_tutti_non_nulli({a, b, meno_zero}));
    EXPECT_TRUE(w2_tutti_non_nulli({nan, b, c}));
    EXPECT_TRUE(w2_tutti_non_nulli({nan}));
    EXPECT_FALSE(w2_tutti_non_nulli({meno_zero}));
}

}  // namespace
