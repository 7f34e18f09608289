#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/percettrone.h"

namespace {

const double INF = std::numeric_limits<double>::infinity();
const double NAN_Q = std::numeric_limits<double>::quiet_NaN();

// The double `passi` units in the last place above `v`.
double sopra(double v, int passi) {
    for (int k = 0; k < passi; k++) {
        v = std::nextafter(v, INF);
    }
    return v;
}

bool stessi_bit(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool stessi_bit(percettrone a, percettrone b) {
    return stessi_bit(a.w1, b.w1) && stessi_bit(a.w2, b.w2) && stessi_bit(a.bias, b.bias) &&
           stessi_bit(a.lr, b.lr);
}

// A seed whose first rand() % 101 is `residuo`, with the expected value of each source.
struct caso_casuale {
    unsigned seme;
    int residuo;
    double randomico;
    double positivo;
};

// The values of r * 0.01 and (r * 0.01 + r * 0.01) - 1.0, worked out in IEEE double apart
// from the code (Python's floats): where a decimal is written, it is the double nearest to it.
const caso_casuale casi_casuali[] = {
    {47, 0, -1.0, 0.0},
    {662, 9, std::nextafter(-0.82, -INF), 0.09},
    {31, 35, -0.29999999999999993, std::nextafter(0.35, INF)},
    {124, 50, 0.0, 0.5},
    {52, 51, sopra(0.02, 5), 0.51},
    {220, 100, 1.0, 1.0},
};

TEST(CoreRandom, SeedsGiveTheirResidue) {
    for (const caso_casuale& c : casi_casuali) {
        std::srand(c.seme);
        EXPECT_EQ(std::rand() % 101, c.residuo) << "seed " << c.seme;
    }
}

TEST(CoreRandom, RandomicoIsExactPerResidue) {
    for (const caso_casuale& c : casi_casuali) {
        std::srand(c.seme);
        double v = randomico();
        EXPECT_TRUE(stessi_bit(v, c.randomico)) << "residue " << c.residuo << ": " << v;
    }
}

TEST(CoreRandom, RandomicoPositivoIsExactPerResidue) {
    for (const caso_casuale& c : casi_casuali) {
        std::srand(c.seme);
        double v = randomico_positivo();
        EXPECT_TRUE(stessi_bit(v, c.positivo)) << "residue " << c.residuo << ": " << v;
    }
}

TEST(CoreRandom, EachCallConsumesOneValue) {
    double (*sorgenti[])() = {randomico, randomico_positivo};
    for (auto sorgente : sorgenti) {
        std::srand(12345);
        std::rand();
        int atteso = std::rand();
        std::srand(12345);
        sorgente();
        EXPECT_EQ(std::rand(), atteso);
    }
}

TEST(CoreUnit, CreaPercettroneTakesThreeDrawsInOrder) {
    const unsigned seme = 385602;
    std::srand(seme);
    ASSERT_EQ(std::rand() % 101, 0);
    ASSERT_EQ(std::rand() % 101, 50);
    ASSERT_EQ(std::rand() % 101, 100);
    int quarto = std::rand();

    std::srand(seme);
    percettrone p = crea_percettrone();
    EXPECT_TRUE(stessi_bit(p.w1, -1.0));
    EXPECT_TRUE(stessi_bit(p.w2, 0.0));
    EXPECT_TRUE(stessi_bit(p.bias, 1.0));
    EXPECT_EQ(p.lr, 0.2);
    EXPECT_EQ(LRE, 0.2);
    EXPECT_EQ(std::rand(), quarto);
}

TEST(CoreSigmoid, ZeroUnitGivesOneHalf) {
    const double m = std::numeric_limits<double>::max();
    const double d = std::numeric_limits<double>::denorm_min();
    const double ingressi[][2] = {{0, 0}, {1, 1}, {-3.5, 7}, {m, -m}, {d, -d}, {-0.0, 1e300}};
    percettrone zero{0.0, 0.0, 0.0, 0.2};
    for (const auto& in : ingressi) {
        EXPECT_EQ(funzione_sigmoide(in[0], in[1], zero), 0.5) << in[0] << ", " << in[1];
    }
}

TEST(CoreSigmoid, SaturatesExactly) {
    EXPECT_EQ(funzione_sigmoide(0, 0, percettrone{0, 0, -800, 0.2}), 0.0);
    EXPECT_EQ(funzione_sigmoide(1, 1, percettrone{-400, -400, 0, 0.2}), 0.0);
    EXPECT_EQ(funzione_sigmoide(0, 0, percettrone{0, 0, 40, 0.2}), 1.0);
    EXPECT_EQ(funzione_sigmoide(2, 0, percettrone{20, 5, 0, 0.2}), 1.0);
}

TEST(CoreSigmoid, LearningRateIsNotRead) {
    percettrone p{0.37, -1.25, 0.05, 0.2};
    double atteso = funzione_sigmoide(0.6, 0.9, p);
    for (double lr : {0.0, -1.0, 1e300, INF, NAN_Q}) {
        p.lr = lr;
        EXPECT_TRUE(stessi_bit(funzione_sigmoide(0.6, 0.9, p), atteso)) << lr;
    }
}

TEST(CoreSigmoid, RoundsEachStepInOrder) {
    const double w1 = 0.1, x1 = 2.7, w2 = 1.1, x2 = -7.1, bias = 2.6;
    auto logistica = [](double z) { return 1.0 / (std::exp(-z) + 1.0); };
    double p1 = w1 * x1;
    double p2 = w2 * x2;
    double s = p1 + p2;
    double atteso = logistica(bias + s);
    // The fixture only proves something if the other orders give other results.
    ASSERT_NE(atteso, logistica(bias + std::fma(w1, x1, p2)));
    ASSERT_NE(atteso, logistica(bias + std::fma(w2, x2, p1)));
    ASSERT_NE(atteso, logistica((bias + p1) + p2));
    EXPECT_TRUE(stessi_bit(funzione_sigmoide(x1, x2, percettrone{w1, w2, bias, 0.2}), atteso));
}

// Each weight less the rate times its own gradient, the product rounded before the
// subtraction; the values worked out in IEEE double apart from the code (Python's floats).
TEST(CoreWeights, EachWeightLoweredByTheRateTimesItsGradient) {
    struct caso {
        percettrone prima;
        double gw1, gw2, gb;
        percettrone dopo;
    };
    const caso casi[] = {
        // Zero gradients change no bit, not even of a negative zero or a subnormal.
        {{0.3, -0.0, 1e-310, 0.2}, 0.0, 0.0, 0.0, {0.3, -0.0, 1e-310, 0.2}},
        {{-1.0, 0.0, 1.0, 0.2}, 0.0, 0.0, 0.0, {-1.0, 0.0, 1.0, 0.2}},
        {{123.456, -7e-5, -0.0, 0.75}, 0.0, 0.0, 0.0, {123.456, -7e-5, -0.0, 0.75}},
        // Unit gradients lower each weight by the rate.
        {{0.3, -0.7, 0.1, 0.2}, 1.0, 1.0, 1.0, {0.09999999999999998, -0.8999999999999999, -0.1, 0.2}},
        // Each weight takes its own gradient.
        {{1.0, 2.0, 3.0, 0.5}, 1.0, 10.0, 100.0, {0.5, -3.0, -47.0, 0.5}},
        // 0.02 - 0.2 * 0.1 with the product rounded first; fused, it would be another value.
        {{0.02, 0.02, 0.02, 0.2},
         0.1,
         0.1,
         0.1,
         {-3.469446951953614e-18, -3.469446951953614e-18, -3.469446951953614e-18, 0.2}},
    };
    // The last case only proves something if the fused operation gives another result.
    ASSERT_NE(-3.469446951953614e-18, std::fma(-0.2, 0.1, 0.02));
    for (const caso& c : casi) {
        percettrone p = c.prima;
        correggi_pesi(&p, c.gw1, c.gw2, c.gb);
        EXPECT_TRUE(stessi_bit(p, c.dopo)) << c.prima.w1 << " " << c.prima.w2 << " " << c.prima.bias << ": "
                                           << p.w1 << " " << p.w2 << " " << p.bias;
    }
}

}  // namespace
