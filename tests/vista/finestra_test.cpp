// The plane view drawn in a real window on a private X server, read back pixel by pixel.
#include <allegro.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "modello.h"
#include "schermo.h"
#include "supporto.h"
#include "process/processo.h"
#include "view/vista.h"

namespace {

using namespace vista_test;
using supporto::BIANCO;
using supporto::BLU;
using supporto::Immagine;
using supporto::NERO;
using supporto::ROSSO;
using supporto::VERDE;

const double INF = std::numeric_limits<double>::infinity();
const double NAN_Q = std::numeric_limits<double>::quiet_NaN();

// Each test owns its X server and opens the window on it; the window is closed while the
// server still runs, or Xlib would end the process at exit over the lost connection.
class Finestra : public ::testing::Test {
  protected:
    void SetUp() override { avvia_grafica("finestra_test"); }
    void TearDown() override { chiudi_grafica(); }

    supporto::Xvfb xvfb;
};

// Stops the test's X server.
void ferma_server(const supporto::Xvfb& server) { kill(server.pid(), SIGTERM); }

// Ends the process with a message when the guarded code has not returned in time; the stuck
// thread still holds the window, so the process cannot end in an orderly way and the X server,
// which the fixture would stop, is stopped here.
class Guardia {
  public:
    Guardia(double secondi, std::string cosa, const supporto::Xvfb& server) : cosa_(std::move(cosa)) {
        filo_ = std::thread([this, secondi, &server] {
            std::unique_lock<std::mutex> chiave(mutex_);
            if (!cv_.wait_for(chiave, std::chrono::duration<double>(secondi), [this] { return finito_; })) {
                std::fprintf(stderr, "%s did not return: it hangs\n", cosa_.c_str());
                ferma_server(server);
                std::_Exit(1);
            }
        });
    }
    ~Guardia() {
        {
            std::lock_guard<std::mutex> chiave(mutex_);
            finito_ = true;
        }
        cv_.notify_one();
        filo_.join();
    }

  private:
    std::string cosa_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool finito_ = false;
    std::thread filo_;
};

int allegro(rgb c) {
    return makecol(static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

void riempi(rgb c) { clear_to_color(screen, allegro(c)); }

// The scene of a gate in the 800x600 window, from the independent model.
Atteso scena_attesa(int tipo, int legenda) {
    Atteso a;
    a.colore = modello::scena(tipo, legenda).pixel;
    return a;
}

// A line's end in the 800x600 window, column then row; a row may lie far outside it.
struct estremo {
    long long colonna;
    long long riga;
};

// The ends of traccia_retta's line in the 800x600 window: the heights at x = -3 and 3,
// scaled and truncated, then taken from the centre row.
estremo estremo_retta(double m, double q, double x) {
    double altezza = m * x + q;
    return estremo{static_cast<long long>(400 + 100 * x),
                   300 - static_cast<long long>(std::trunc(100 * altezza))};
}

std::string retta_descritta(double m, double q) {
    char testo[64];
    std::snprintf(testo, sizeof testo, "m %.10g q %.10g", m, q);
    return testo;
}

// Draws one line over a white screen and reads it back once it has surely gone out.
Immagine retta_su_bianco(double m, double q, rgb c) {
    riempi(BIANCO);
    traccia_retta(screen, m, q, allegro(c));
    attendi_disegno();
    return supporto::cattura();
}

// A line that must leave the white screen as it was.
void verifica_niente_disegnato(double m, double q) {
    SCOPED_TRACE(retta_descritta(m, q));
    Immagine im = retta_su_bianco(m, q, BLU);
    Atteso a = tinta_unita(BIANCO);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

TEST(VistaSenzaFinestra, MappingIsTheFramesWithNoWindowOpen) {
    pixel p = coordinate(1, 1);
    EXPECT_EQ(p.colonna, 500);
    EXPECT_EQ(p.riga, 200);
    p = coordinate(0, 0);
    EXPECT_EQ(p.colonna, 400);
    EXPECT_EQ(p.riga, 300);
}

TEST_F(Finestra, MappingTruncatesTowardZero) {
    struct caso {
        double x, y;
        int colonna, riga;
    };
    const caso casi[] = {
        {-4.005, 0, 0, 300}, {0, 3.005, 400, 0}, {0, 0.255, 400, 274}, {0, 0, 400, 300},
        {0, 1, 400, 200},    {1, 0, 500, 300},   {1, 1, 500, 200},
    };
    for (const caso& c : casi) {
        pixel p = coordinate(c.x, c.y);
        EXPECT_EQ(p.colonna, c.colonna) << "x " << c.x << " y " << c.y;
        EXPECT_EQ(p.riga, c.riga) << "x " << c.x << " y " << c.y;
    }
}

TEST_F(Finestra, SceneOfEveryGateCodeAndLegendFlag) {
    struct caso {
        int tipo, legenda;
    };
    const caso casi[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0}, {-1, 1}, {6, 2}};
    for (const caso& c : casi) {
        SCOPED_TRACE("gate code " + std::to_string(c.tipo) + ", legend flag " + std::to_string(c.legenda));
        Atteso a = scena_attesa(c.tipo, c.legenda);
        cls(screen, c.tipo, c.legenda);
        Immagine im = attendi_atteso(a);
        EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
    }
}

TEST_F(Finestra, EpochNumberShowsAllFiveDigitsBesideTheLabel) {
    Atteso a = scena_attesa(0, 0);
    testo(a, "10000", 750, 20, ROSSO);
    cls(screen, 0, 0);
    stampa_epoca(screen, 10000);
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

TEST_F(Finestra, TextLeavesWhatLiesUnderItVisible) {
    // A green ground instead of the white one, so an opaque text box would show.
    Atteso a = tinta_unita(VERDE);
    for (int r = 0; r < ALTEZZA; r++) a.metti(400, r, NERO);
    for (int k = 0; k < LARGHEZZA; k++) a.metti(k, 300, NERO);
    testo(a, "0", 390, 305, NERO);
    testo(a, "Epoca:", 700, 20, ROSSO);
    testo(a, "Percettrone", 10, 10, ROSSO);
    testo(a, "10000", 750, 20, ROSSO);
    riempi(VERDE);
    disegna_assi(screen);
    disegna_punti(screen, 6);
    disegna_legenda(screen, 0);
    stampa_epoca(screen, 10000);
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

TEST_F(Finestra, FlatLineTruncatesItsHeightBeforeTakingItFromTheCentre) {
    // 100 * 0.255 truncates to 25: row 275, where the mapping of the same height gives 274.
    Atteso a = tinta_unita(BIANCO);
    for (int k = 100; k <= 700; k++) a.metti(k, 275, BLU);
    riempi(BIANCO);
    traccia_retta(screen, 0, 0.255, allegro(BLU));
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

// Which drawing a decision line's expected pixels come from.
enum class oracolo {
    allegro,  // the library's own line on a memory bitmap
    passi,    // the test's 64-bit walk, where the library's int arithmetic fails
};

struct caso_retta {
    const char* gruppo;
    double m, q;
    oracolo da;
};

// Lines grouped by what they exercise; the rows of their ends are in the comments.
const caso_retta CASI_RETTE[] = {
    // The examples of the drawing rule: (100, 600) to (700, 0), (100, 425) to (700, 125), row 275.
    {"rule's examples", 1, 0, oracolo::allegro},
    {"rule's examples", 0.5, 0.25, oracolo::allegro},
    {"rule's examples", 0, 0.255, oracolo::allegro},
    // Gentle slopes, rows rising and falling from left to right, some leaving the window.
    {"gentle", -0.5, 0.1, oracolo::allegro},     // 140 to 440
    {"gentle", -1, 0, oracolo::allegro},         // 0 to 600
    {"gentle", 0.4, -2.9, oracolo::allegro},     // 709 to 469
    {"gentle", 0.9, 2.5, oracolo::allegro},      // 320 to -220
    {"gentle", -0.001, -3.0, oracolo::allegro},  // 599 to 600: the window's last row
    {"gentle", 0.001, 2.997, oracolo::allegro},  // 1 to 0: the window's first row
    // Steep slopes with ends near the window, both ways.
    {"steep", 2, 0.5, oracolo::allegro},     // 850 to -350
    {"steep", -2, 0.5, oracolo::allegro},    // -350 to 850
    {"steep", 7.3, -1, oracolo::allegro},    // 2590 to -1790
    {"steep", -15.5, 3, oracolo::allegro},   // -4650 to 4650
    {"steep", -1.3, 0, oracolo::allegro},    // -90 to 690
    {"steep", 1.2, -0.7, oracolo::allegro},  // 730 to 11
    // Ends about 5,000 rows away.
    {"5e3 rows", 17.7, 0, oracolo::allegro},    // 5609 to -5009
    {"5e3 rows", -17.7, 0, oracolo::allegro},   // -5009 to 5609
    {"5e3 rows", 16, 3, oracolo::allegro},      // 4800 to -4800
    {"5e3 rows", -18, -1.5, oracolo::allegro},  // -4950 to 5850
    // Ends about 100,000 rows away.
    {"1e5 rows", 333.4, 0, oracolo::allegro},    // 100320 to -99720
    {"1e5 rows", -333.4, 0, oracolo::allegro},   // -99720 to 100320
    {"1e5 rows", 334, 12.34, oracolo::allegro},  // 99266 to -101134
    {"1e5 rows", -320, -800, oracolo::allegro},  // -15700 to 176300
    // Ends about 2,000,000 rows away, or one end inside the window.
    {"2e6 rows", 6667, 0, oracolo::allegro},       // 2000400 to -1999800
    {"2e6 rows", -6667, 0, oracolo::allegro},      // -1999800 to 2000400
    {"2e6 rows", 6600, -123.4, oracolo::allegro},  // 1992640 to -1967359
    {"2e6 rows", -6500, 19000, oracolo::allegro},  // -3849700 to 50300
    {"2e6 rows", 1000, 3000.5, oracolo::allegro},  // 250 to -599750
    // Ends more than about 1.07e9 rows apart overflow the library's int walk: it draws nothing,
    // or never returns when an end is near the int range.
    {"1e9 rows", 3.4e6, 0, oracolo::passi},                          // 1020000300 to -1019999700
    {"1e9 rows", -3.4e6, 1, oracolo::passi},                         // -1019999800 to 1020000200
    {"1e9 rows", 1.7e6, 5.1e6, oracolo::passi},                      // 300 to -1019999700
    {"int range", 7.158e6, 0, oracolo::passi},                       // 2147400300 to -2147399700
    {"int range", -7.158e6, 0.5, oracolo::passi},                    // -2147399750 to 2147400250
    {"int range", -3.3e6, 9.9e6, oracolo::passi},                    // -1979999700 to 300
    {"int range", -3579138.9116667, -10737416.735, oracolo::passi},  // 300 to INT_MAX
    {"int range", 3579138.9116667, -10737416.735, oracolo::passi},   // INT_MAX to 300
};

// The expected window for a line over white: its ends from the drawing rule, its pixels from
// the case's oracle.
Atteso retta_attesa(double m, double q, oracolo da, rgb c) {
    estremo s = estremo_retta(m, q, -3);
    estremo d = estremo_retta(m, q, 3);
    Atteso a = tinta_unita(BIANCO);
    if (da == oracolo::allegro) {
        vista_test::retta(a, static_cast<int>(s.colonna), static_cast<int>(s.riga),
                          static_cast<int>(d.colonna), static_cast<int>(d.riga), c);
    } else {
        retta_a_passi(a, s.colonna, s.riga, d.colonna, d.riga, c);
    }
    return a;
}

// Draws the line over white and compares every pixel with the expected window.
void verifica_retta(const supporto::Xvfb& server, double m, double q, oracolo da, rgb c) {
    Atteso a = retta_attesa(m, q, da, c);
    riempi(BIANCO);
    {
        // A line that walks its far-away rows would hang here: end the test instead.
        Guardia g(60, "traccia_retta", server);
        traccia_retta(screen, m, q, allegro(c));
    }
    Immagine im = attendi_atteso(a);
    EXPECT_GT(im.conta(c), 0) << "nothing of the line shows";
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

// True when the two expected windows are the same.
bool stesso_atteso(const Atteso& a, const Atteso& b) { return a.colore == b.colore; }

TEST_F(Finestra, DecisionLinesMatchTheLibrarysLinePixelForPixel) {
    // The rule's first example runs from (100, 600) to (700, 0).
    EXPECT_EQ(estremo_retta(1, 0, -3).colonna, 100);
    EXPECT_EQ(estremo_retta(1, 0, -3).riga, 600);
    EXPECT_EQ(estremo_retta(1, 0, 3).colonna, 700);
    EXPECT_EQ(estremo_retta(1, 0, 3).riga, 0);
    for (const caso_retta& c : CASI_RETTE) {
        SCOPED_TRACE(std::string(c.gruppo) + ": " + retta_descritta(c.m, c.q));
        verifica_retta(xvfb, c.m, c.q, c.da, VERDE);
        // Where the library can still be asked, the test's walk must agree with it.
        estremo s = estremo_retta(c.m, c.q, -3);
        estremo d = estremo_retta(c.m, c.q, 3);
        if (c.da == oracolo::allegro && std::llabs(d.riga - s.riga) > d.colonna - s.colonna) {
            EXPECT_TRUE(stesso_atteso(retta_attesa(c.m, c.q, oracolo::passi, VERDE),
                                      retta_attesa(c.m, c.q, oracolo::allegro, VERDE)))
                << "the test's walk parts from the library's line";
        }
    }
}

TEST_F(Finestra, SeededRandomSteepLinesMatchTheLibrarysLine) {
    // Slopes from 1.5 to 7000 either way, crossing the window somewhere: ends up to about
    // 2e6 rows away, where the library is still quick enough to draw the expected line.
    std::mt19937 generatore(20261222);
    std::uniform_real_distribution<double> esponente(std::log(1.5), std::log(7000.0));
    std::uniform_real_distribution<double> altezza(-3.0, 3.0);
    for (int i = 0; i < 8; i++) {
        double m = std::exp(esponente(generatore)) * (i % 2 == 0 ? 1 : -1);
        // The line passes through height h at some x between -2.9 and 2.9.
        double x_passaggio = altezza(generatore) * 0.95;
        double q = altezza(generatore) - m * x_passaggio;
        SCOPED_TRACE(retta_descritta(m, q));
        verifica_retta(xvfb, m, q, oracolo::allegro, BLU);
    }
}

TEST_F(Finestra, LinesWithoutAnIntRowDrawNothing) {
    struct caso {
        double m, q;
    };
    // Infinite or NaN slope or intercept (a unit whose w2 is zero), and scaled heights beyond an int.
    const caso casi[] = {{INF, 0},   {-INF, 0},  {0, INF},    {0, -INF},  {NAN_Q, 0},
                         {0, NAN_Q}, {1e300, 0}, {-1e300, 0}, {0, 2.2e7}, {0, -2.2e7}};
    for (const caso& c : casi) verifica_niente_disegnato(c.m, c.q);
}

TEST_F(Finestra, LinesWhollyAboveOrBelowTheWindowDrawNothing) {
    struct caso {
        double m, q;
    };
    // Rows -50 and 650 across; -50 to -350; about -7e8 to -1.3e9; rows 601 and 600; 7e8 to 1.3e9.
    const caso casi[] = {{0, 3.5}, {0, -3.5}, {0.5, 5}, {1e6, 1e7}, {0.001, -3.01}, {-1e6, -1e7}};
    for (const caso& c : casi) verifica_niente_disegnato(c.m, c.q);
}

TEST_F(Finestra, ClassifiedPointIsADiscOfRadiusOne) {
    struct caso {
        punto p;
        rgb colore;
    };
    const caso casi[] = {
        {{0.5, 0.5}, VERDE}, {{-1.234, 2.5}, ROSSO}, {{-0.005, -0.005}, BLU}, {{-4, 3}, NERO}};
    Atteso a = tinta_unita(BIANCO);
    riempi(BIANCO);
    for (const caso& c : casi) {
        // The mapping: 100 pixels a unit around (400, 300), truncated toward zero.
        int colonna = static_cast<int>(100 * c.p.x + 400);
        int riga = static_cast<int>(300 - 100 * c.p.y);
        disco(a, colonna, riga, 1, c.colore);
        traccia_inputs(screen, c.p, allegro(c.colore));
    }
    EXPECT_EQ(a.colore[250 * LARGHEZZA + 450], VERDE);
    EXPECT_EQ(a.colore[50 * LARGHEZZA + 276], ROSSO);
    EXPECT_EQ(a.colore[300 * LARGHEZZA + 399], BLU);
    EXPECT_EQ(a.colore[0], NERO);
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

// The shade: every pixel in the tint of its own output, as the model computes it pixel by pixel,
// for units and networks whose tints change often, seldom, exactly on pixels (x + y = 0 gives
// 0.5 on the diagonal), nowhere (all zero: 0.5 everywhere), too steeply to see, and where an
// infinite or NaN weight makes some outputs NaN.
TEST_F(Finestra, ShadeIsEachPixelsOwnTint) {
    struct caso {
        const char* nome;
        std::vector<modello::pesi> unita;
    };
    const caso casi[] = {
        {"DiagonalThroughPixels", {{1, 1, 0}}},
        {"AllZero", {{0, 0, 0}}},
        {"Tiny", {{1e-9, 0, -1e-12}}},
        {"Steep", {{1e6, -1e6, 3}}},
        {"Stripes", {{-2.5, 1.75, 0.3}}},
        {"InfiniteWeight", {{INF, 1, 0}}},
        {"NaNBias", {{0.5, 0.5, NAN_Q}}},
        {"XorNetwork",
         {{1.581975, -2.066535, -1.387014},
          {-1.059334, 0.707257, 0.350181},
          {0.163974, 0.202448, -0.152495}}},
        {"SharpNetwork", {{20, -20, 10}, {-20, 20, 10}, {30, 30, -45}}},
        {"OpposedNetwork", {{3, 1, -1}, {2.9, 1.1, -0.9}, {40, -40, 0.2}}},
    };
    for (const caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rete_del_piano rete{static_cast<int>(c.unita.size()), {}};
        for (size_t u = 0; u < c.unita.size(); u++)
            rete.p[u] = {c.unita[u].w1, c.unita[u].w2, c.unita[u].bias, 0.2};
        Atteso a;
        for (int r = 0; r < ALTEZZA; r++)
            for (int k = 0; k < LARGHEZZA; k++)
                a.metti(k, r,
                        modello::tinta(modello::uscita_unita(c.unita, (k - 400) / 100.0, (300 - r) / 100.0)));
        ombreggia(screen, rete);
        Immagine im = attendi_atteso(a);
        EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
    }
}

TEST_F(Finestra, KeyPressedEarlierEndsTheWaitAtOnce) {
    cls(screen, 0, 0);
    supporto::premi_tasto();
    // The key travels through the X server to Allegro's own thread: wait until it is buffered.
    for (int i = 0; i < 500 && !keypressed(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(keypressed()) << "the key never reached the keyboard buffer";
    {
        Guardia g(20, "attendi_tasto", xvfb);
        attendi_tasto();
    }
    EXPECT_FALSE(keypressed()) << "the key should have been taken from the buffer";
}

}  // namespace
