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

// Where no exact value is stated for a residue, the test recomputes r * 0.01 step by step.
double positivo_di(int r) { return static_cast<double>(r) * 0.01; }

double randomico_di(int r) {
    double a = static_cast<double>(r) * 0.01;
    double b = a + a;
    return b - 1.0;
}

const caso_casuale casi_casuali[] = {
    {47, 0, -1.0, 0.0},
    {662, 9, std::nextafter(-0.82, -INF), positivo_di(9)},
    {31, 35, randomico_di(35), std::nextafter(0.35, INF)},
    {124, 50, 0.0, positivo_di(50)},
    {52, 51, sopra(0.02, 5), positivo_di(51)},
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

TEST(CoreWeights, ZeroGradientsChangeNoBit) {
    const percettrone casi[] = {
        {0.3, -0.0, 1e-310, 0.2},
        {-1.0, 0.0, 1.0, 0.2},
        {123.456, -7e-5, -0.0, 0.75},
    };
    for (percettrone prima : casi) {
        percettrone p = prima;
        correggi_pesi(&p, 0.0, 0.0, 0.0);
        EXPECT_TRUE(stessi_bit(p, prima)) << prima.w1;
    }
}

TEST(CoreWeights, UnitGradientsLowerByTheRate) {
    percettrone p{0.3, -0.7, 0.1, 0.2};
    correggi_pesi(&p, 1.0, 1.0, 1.0);
    EXPECT_TRUE(stessi_bit(p.w1, 0.3 - 0.2 * 1.0));
    EXPECT_TRUE(stessi_bit(p.w2, -0.7 - 0.2 * 1.0));
    EXPECT_TRUE(stessi_bit(p.bias, 0.1 - 0.2 * 1.0));
    EXPECT_TRUE(stessi_bit(p.lr, 0.2));
}

TEST(CoreWeights, EachWeightUsesItsOwnGradient) {
    percettrone p{1.0, 2.0, 3.0, 0.5};
    correggi_pesi(&p, 1.0, 10.0, 100.0);
    EXPECT_EQ(p.w1, 0.5);
    EXPECT_EQ(p.w2, -3.0);
    EXPECT_EQ(p.bias, -47.0);
    EXPECT_EQ(p.lr, 0.5);
}

TEST(CoreWeights, ProductIsRoundedBeforeTheSubtraction) {
    const double w = 0.02, lr = 0.2, g = 0.1;
    double atteso = w - lr * g;
    ASSERT_NE(atteso, std::fma(-lr, g, w));
    percettrone p{w, w, w, lr};
    correggi_pesi(&p, g, g, g);
    EXPECT_TRUE(stessi_bit(p.w1, atteso));
    EXPECT_TRUE(stessi_bit(p.w2, atteso));
    EXPECT_TRUE(stessi_bit(p.bias, atteso));
}

}  // namespace
