/*
 * Drives allena with scripted right and wrong answers and compares what it did with sequences
 * built by hand. A run through esegui yields the returned value, the announced epochs and the
 * samples asked for, which intestazioni and chiamate_di predict. The history test calls allena
 * directly, because it has to look at the histories from inside the sample callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/allenamento.h"

namespace {

// Whether sample i of epoch j is right, as a scripted trainer would answer.
using copione = std::function<bool(int i, int j)>;

struct esito {
    int epoche;
    std::vector<int> annunci;
    // Sample first, epoch second, in the order the loop asked for them.
    std::vector<std::pair<int, int>> chiamate;
};

// Runs the loop with the script, recording the calls and the epochs announced.
esito esegui(int max_epoche, const copione& giusto) {
    esito e;
    storia vuota = nuova_storia();
    e.epoche = allena(
        max_epoche,
        [&](int i, int j) {
            e.chiamate.emplace_back(i, j);
            return giusto(i, j);
        },
        {&vuota}, [&](int j) { e.annunci.push_back(j); });
    return e;
}

// The epochs 0 to n - 1, as each is announced before its first sample.
std::vector<int> intestazioni(int n) {
    std::vector<int> v;
    for (int j = 0; j < n; j++) {
        v.push_back(j);
    }
    return v;
}

// A wrong sample does not cut an epoch short, so the list holds epoche * NUM_CAMPIONI pairs, with
// the sample index running fastest.
std::vector<std::pair<int, int>> chiamate_di(int epoche) {
    std::vector<std::pair<int, int>> v;
    for (int j = 0; j < epoche; j++) {
        for (int i = 0; i < NUM_CAMPIONI; i++) {
            v.emplace_back(i, j);
        }
    }
    return v;
}

// With prima_giusta 2, epochs 0 and 1 fail on sample 2 and epoch 2 is all right; the loop returns
// 3, and epoch 3 is neither announced nor sampled.
TEST(CoreEpochLoop, ConvergenceIsSeenAtTheTopOfTheNextEpoch) {
    struct caso {
        int prima_giusta;  // first all-correct epoch
        int max_epoche;
    };
    for (caso c : {caso{0, 10}, caso{2, 10}, caso{8, 10}}) {
        esito e = esegui(c.max_epoche, [&](int i, int j) { return j >= c.prima_giusta || i != 2; });
        int corse = c.prima_giusta + 1;
        EXPECT_EQ(e.epoche, corse);
        EXPECT_EQ(e.annunci, intestazioni(corse));
        EXPECT_EQ(e.chiamate, chiamate_di(corse));
    }
}

// Zero means no convergence was seen, although all five epochs ran in full.
TEST(CoreEpochLoop, ExhaustedRunReturnsZero) {
    esito e = esegui(5, [](int i, int) { return i != 3; });
    EXPECT_EQ(e.epoche, 0);
    EXPECT_EQ(e.annunci, intestazioni(5));
    EXPECT_EQ(e.chiamate, chiamate_di(5));
}

// With max 3, epoch 2 is all right but no later epoch starts where that could be noticed, so the
// result is 0, as for a failed run.
TEST(CoreEpochLoop, AllCorrectLastAllowedEpochIsNotReported) {
    for (int max : {1, 3}) {
        esito e = esegui(max, [&](int i, int j) { return j == max - 1 || i != 0; });
        EXPECT_EQ(e.epoche, 0);
        EXPECT_EQ(e.annunci, intestazioni(max));
    }
}

TEST(CoreEpochLoop, CorrectCountStartsAgainEachEpoch) {
    // One wrong sample per epoch, never the same one twice running: four right in a row
    // happen across epoch borders but never within one epoch.
    esito e = esegui(6, [](int i, int j) { return i != j % NUM_CAMPIONI; });
    // Samples 1 to 3 of epoch 0 and sample 0 of epoch 1 are right: a count carried over would
    // reach four there.
    EXPECT_EQ(e.epoche, 0);
    EXPECT_EQ(e.annunci, intestazioni(6));
}

// NaN marks a slot not yet written; it never equals itself, so isnan is needed.
bool slot_vuoto(const retta& r) { return std::isnan(r.m) && std::isnan(r.q); }

TEST(CoreEpochLoop, HistoriesHoldJPlusTwoSlots) {
    for (int prima_giusta : {0, 3, -1}) {  // -1: never converges
        const int max = 6;
        storia a = nuova_storia();
        storia b = nuova_storia();
        ASSERT_EQ(a.size(), 1u);
        ASSERT_TRUE(slot_vuoto(a[0]));
        bool in_regola = true;
        int epoche = allena(
            max,
            [&](int i, int j) {
                // The slot for the next epoch is added between the first and second sample: epoch
                // 0 sees size 1, then 2.
                const std::size_t attesa = static_cast<std::size_t>(i == 0 ? j + 1 : j + 2);
                for (storia* s : {&a, &b}) {
                    EXPECT_EQ(s->size(), attesa) << "sample " << i << " epoch " << j;
                    // Leaves before the write below could go out of bounds; the flag carries the
                    // failure out, since ASSERT macros cannot be used in a lambda that returns
                    // bool.
                    if (s->size() != attesa || s->size() <= static_cast<std::size_t>(j)) {
                        in_regola = false;
                        continue;
                    }
                    if (i > 0) {
                        EXPECT_TRUE(slot_vuoto((*s)[static_cast<std::size_t>(j) + 1]));
                    }
                    (*s)[static_cast<std::size_t>(j)] = retta{static_cast<double>(j), static_cast<double>(i)};
                }
                return j == prima_giusta || i != 1;
            },
            {&a, &b}, [](int) {});
        ASSERT_TRUE(in_regola);

        const int corse = prima_giusta < 0 ? max : prima_giusta + 1;
        EXPECT_EQ(epoche, prima_giusta < 0 ? 0 : corse);
        for (const storia* s : {&a, &b}) {
            ASSERT_EQ(s->size(), static_cast<std::size_t>(corse + 1));
            for (int k = 0; k < corse; k++) {
                // Each sample overwrites slot j, so the last sample's value is the one that stays.
                EXPECT_EQ((*s)[static_cast<std::size_t>(k)].m, k);
                EXPECT_EQ((*s)[static_cast<std::size_t>(k)].q, NUM_CAMPIONI - 1);
            }
            EXPECT_TRUE(slot_vuoto(s->back()));
        }
    }
}

}  // namespace
