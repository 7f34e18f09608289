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
#include <string>
#include <thread>

#include "schermo.h"
#include "supporto.h"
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
    void SetUp() override { avvia_grafica(); }
    void TearDown() override { allegro_exit(); }

    supporto::Xvfb xvfb;
};

// Stops the test's X server, found through the pid in its lock file.
void ferma_server(const supporto::Xvfb& server) {
    std::string lock = "/tmp/.X" + server.display().substr(1) + "-lock";
    std::string pid = supporto::leggi_file(lock);
    if (!pid.empty()) kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
}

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

// The scene of a gate in the 800x600 window, from the drawing rules.
Atteso scena_attesa(int tipo, int legenda) {
    struct porta {
        const char* nome;
        rgb dischi[4];
    };
    const porta porte[6] = {
        {"AND", {ROSSO, ROSSO, ROSSO, VERDE}}, {"OR", {ROSSO, VERDE, VERDE, VERDE}},
        {"XOR", {ROSSO, VERDE, VERDE, ROSSO}}, {"NAND", {VERDE, VERDE, VERDE, ROSSO}},
        {"NOR", {VERDE, ROSSO, ROSSO, ROSSO}}, {"XNOR", {VERDE, ROSSO, ROSSO, VERDE}},
    };
    // (0,0), (0,1), (1,0), (1,1) mapped at 100 pixels a unit around (400, 300).
    const int centri[4][2] = {{400, 300}, {400, 200}, {500, 300}, {500, 200}};

    Atteso a = tinta_unita(BIANCO);
    for (int r = 0; r < ALTEZZA; r++) a.metti(400, r, NERO);
    for (int k = 0; k < LARGHEZZA; k++) a.metti(k, 300, NERO);
    testo(a, "0", 390, 305, NERO);
    testo(a, "Epoca:", 700, 20, ROSSO);
    if (tipo >= 0 && tipo <= 5) {
        for (int i = 0; i < 4; i++) disco(a, centri[i][0], centri[i][1], 3, porte[tipo].dischi[i]);
        testo(a, porte[tipo].nome, 750, 10, NERO);
    }
    if (legenda == 0) {
        testo(a, "Percettrone", 10, 10, ROSSO);
    } else {
        testo(a, "Percettrone 1", 10, 10, ROSSO);
        testo(a, "Percettrone 2", 10, 20, VERDE);
        testo(a, "Percettrone out", 10, 30, BLU);
    }
    return a;
}

// A segment's end, column then row, possibly far outside the window.
struct estremo {
    double colonna;
    double riga;
};

// Checks a line drawn in colour `c` over a white screen: nothing but white and `c` shows, every
// pixel of `c` lies within one pixel of the ideal segment, and every step of the long axis that
// falls inside the window (away from its border) holds one.
void verifica_segmento(const Immagine& im, estremo a, estremo b, rgb c) {
    bool per_colonne = std::fabs(b.colonna - a.colonna) >= std::fabs(b.riga - a.riga);
    double a_lungo = per_colonne ? a.colonna : a.riga;
    double b_lungo = per_colonne ? b.colonna : b.riga;
    double a_corto = per_colonne ? a.riga : a.colonna;
    double b_corto = per_colonne ? b.riga : b.colonna;
    auto ideale = [&](double lungo) {
        return a_corto + (b_corto - a_corto) * (lungo - a_lungo) / (b_lungo - a_lungo);
    };
    double minimo = std::min(a_lungo, b_lungo);
    double massimo = std::max(a_lungo, b_lungo);

    long estranei = 0;
    long fuori = 0;
    for (int r = 0; r < ALTEZZA; r++) {
        for (int k = 0; k < LARGHEZZA; k++) {
            if (k == LARGHEZZA - 1 && r == ALTEZZA - 1) continue;
            rgb p = im.at(k, r);
            if (p == BIANCO) continue;
            if (p != c) {
                estranei++;
                continue;
            }
            double lungo = per_colonne ? k : r;
            double corto = per_colonne ? r : k;
            if (lungo < minimo || lungo > massimo || std::fabs(corto - ideale(lungo)) > 1.0) fuori++;
        }
    }
    EXPECT_EQ(estranei, 0) << "pixels of another colour";
    EXPECT_EQ(fuori, 0) << "pixels off the segment";

    int limite_lungo = per_colonne ? LARGHEZZA : ALTEZZA;
    int limite_corto = per_colonne ? ALTEZZA : LARGHEZZA;
    long mancanti = 0;
    int primo_mancante = -1;
    for (int lungo = std::max(0, static_cast<int>(std::ceil(minimo)));
         lungo <= std::min(limite_lungo - 1, static_cast<int>(std::floor(massimo))); lungo++) {
        double atteso = ideale(lungo);
        if (atteso < 1 || atteso > limite_corto - 2) continue;
        bool trovato = false;
        for (int corto = static_cast<int>(atteso) - 1; corto <= static_cast<int>(atteso) + 2; corto++) {
            if (corto < 0 || corto >= limite_corto || std::fabs(corto - atteso) > 1.0) continue;
            trovato = trovato || (per_colonne ? im.at(lungo, corto) : im.at(corto, lungo)) == c;
        }
        if (!trovato && mancanti++ == 0) primo_mancante = lungo;
    }
    EXPECT_EQ(mancanti, 0) << (per_colonne ? "columns" : "rows") << " without a pixel of the line, the first "
                           << primo_mancante;
}

// The ends of traccia_retta's line in the 800x600 window: the heights at x = -3 and 3,
// scaled and truncated, then taken from the centre row.
estremo estremo_retta(double m, double q, double x) {
    double altezza = m * x + q;
    return estremo{400 + 100 * x, 300 - std::trunc(100 * altezza)};
}

std::string retta_descritta(double m, double q) {
    char testo[64];
    std::snprintf(testo, sizeof testo, "m %.10g q %.10g", m, q);
    return testo;
}

// Draws one line over a white screen and reads it back once it has surely gone out.
Immagine retta_su_bianco(double m, double q, rgb c) {
    riempi(BIANCO);
    traccia_retta(m, q, allegro(c));
    attendi_disegno();
    return supporto::cattura();
}

TEST(VistaSenzaFinestra, MappingBeforeAnyModeUsesAZeroCentre) {
    pixel p = coordinate(1, 1);
    EXPECT_EQ(p.colonna, 100);
    EXPECT_EQ(p.riga, -100);
    p = coordinate(0, 0);
    EXPECT_EQ(p.colonna, 0);
    EXPECT_EQ(p.riga, 0);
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
        cls(c.tipo, c.legenda);
        Immagine im = attendi_atteso(a);
        EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
    }
}

TEST_F(Finestra, EpochNumberShowsAllFiveDigitsBesideTheLabel) {
    Atteso a = scena_attesa(0, 0);
    testo(a, "10000", 750, 20, ROSSO);
    cls(0, 0);
    stampa_epoca(10000);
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
    disegna_assi();
    disegna_punti(6);
    disegna_legenda(0);
    stampa_epoca(10000);
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

TEST_F(Finestra, FlatLineTruncatesItsHeightBeforeTakingItFromTheCentre) {
    // 100 * 0.255 truncates to 25: row 275, where the mapping of the same height gives 274.
    Atteso a = tinta_unita(BIANCO);
    for (int k = 100; k <= 700; k++) a.metti(k, 275, BLU);
    riempi(BIANCO);
    traccia_retta(0, 0.255, allegro(BLU));
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

// True when a pixel of colour `c` lies at most one pixel away from (colonna, riga).
bool colore_vicino(const Immagine& im, int colonna, int riga, rgb c) {
    for (int r = riga - 1; r <= riga + 1; r++)
        for (int k = colonna - 1; k <= colonna + 1; k++)
            if (k >= 0 && k < LARGHEZZA && r >= 0 && r < ALTEZZA && im.at(k, r) == c) return true;
    return false;
}

TEST_F(Finestra, SlopedLinesSpanColumns100To700) {
    struct caso {
        double m, q;
        estremo sinistro, destro;
        // Where the line comes into the window: its left end, or near the clipped one.
        int entrata_colonna, entrata_riga;
    };
    const caso casi[] = {{1, 0, {100, 600}, {700, 0}, 101, 599},
                         {0.5, 0.25, {100, 425}, {700, 125}, 100, 425},
                         {-2, 0.5, {100, -350}, {700, 850}, 275, 0}};
    for (const caso& c : casi) {
        SCOPED_TRACE(retta_descritta(c.m, c.q));
        estremo s = estremo_retta(c.m, c.q, -3);
        estremo d = estremo_retta(c.m, c.q, 3);
        ASSERT_EQ(s.colonna, c.sinistro.colonna);
        ASSERT_EQ(s.riga, c.sinistro.riga);
        ASSERT_EQ(d.colonna, c.destro.colonna);
        ASSERT_EQ(d.riga, c.destro.riga);
        Immagine im = retta_su_bianco(c.m, c.q, VERDE);
        verifica_segmento(im, s, d, VERDE);
        EXPECT_TRUE(colore_vicino(im, c.entrata_colonna, c.entrata_riga, VERDE));
        // The ends inside the window are drawn exactly.
        for (estremo e : {s, d}) {
            if (e.riga >= 0 && e.riga < ALTEZZA) {
                EXPECT_EQ(im.at(static_cast<int>(e.colonna), static_cast<int>(e.riga)), VERDE)
                    << "end (" << e.colonna << "," << e.riga << ")";
            }
        }
    }
}

TEST_F(Finestra, LinesWithoutAnIntRowDrawNothing) {
    struct caso {
        double m, q;
    };
    // Infinite or NaN slope or intercept (a unit whose w2 is zero), and scaled heights beyond an int.
    const caso casi[] = {{INF, 0},   {-INF, 0},  {0, INF},    {0, -INF},  {NAN_Q, 0},
                         {0, NAN_Q}, {1e300, 0}, {-1e300, 0}, {0, 2.2e7}, {0, -2.2e7}};
    for (const caso& c : casi) {
        SCOPED_TRACE(retta_descritta(c.m, c.q));
        Immagine im = retta_su_bianco(c.m, c.q, BLU);
        Atteso a = tinta_unita(BIANCO);
        EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
    }
}

TEST_F(Finestra, SteepLineShowsItsVisiblePart) {
    // m = 1e6: ends on rows about 3e8 below and above the window, clipped by the library.
    Immagine im = retta_su_bianco(1e6, 0, BLU);
    verifica_segmento(im, estremo_retta(1e6, 0, -3), estremo_retta(1e6, 0, 3), BLU);
}

// Rows that fit in an int but lie beyond about 5e8 overflow Allegro's line stepping: it draws
// nothing of the visible part, or never returns when an end row is INT_MAX.
TEST_F(Finestra, HugeRowsStillShowTheVisiblePart) {
    struct caso {
        double m, q;
    };
    const caso casi[] = {{3.3e6, 0}, {6.6e6, 0}, {-3579138.9116667, -10737416.735}};
    for (const caso& c : casi) {
        SCOPED_TRACE(retta_descritta(c.m, c.q));
        Immagine im;
        {
            Guardia g(60, "traccia_retta", xvfb);
            im = retta_su_bianco(c.m, c.q, BLU);
        }
        EXPECT_GT(im.conta(BLU), 0);
        verifica_segmento(im, estremo_retta(c.m, c.q, -3), estremo_retta(c.m, c.q, 3), BLU);
    }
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
        traccia_inputs(c.p, allegro(c.colore));
    }
    EXPECT_EQ(a.colore[250 * LARGHEZZA + 450], VERDE);
    EXPECT_EQ(a.colore[50 * LARGHEZZA + 276], ROSSO);
    EXPECT_EQ(a.colore[300 * LARGHEZZA + 399], BLU);
    EXPECT_EQ(a.colore[0], NERO);
    Immagine im = attendi_atteso(a);
    EXPECT_TRUE(corrisponde(im, a)) << differenze(im, a);
}

TEST_F(Finestra, KeyPressedEarlierEndsTheWaitAtOnce) {
    cls(0, 0);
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
