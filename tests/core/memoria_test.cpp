// A line history that cannot grow: the epoch loop stops with the epoch it could not record,
// not going on with a slot missing. This binary replaces the global allocator so a test can
// make it fail on demand; the trainers' line and status are the runner's test
// (tests/robustezza/storia_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>

#include "allocatore.h"
#include "core/allenamento.h"

TEST(CoreEpochLoop, HistoryThatCannotGrowThrowsWithItsEpoch) {
    storia linee = nuova_storia();
    int epoca = -1;
    try {
        // From epoch 3 on nothing can be allocated; the history must soon outgrow what it holds.
        allena(
            100,
            [&](int, int j) {
                rifiuta_allocazioni = j >= 3;
                return false;
            },
            {&linee}, [](int) {});
    } catch (const storia_esaurita& e) {
        epoca = e.epoca;
    }
    rifiuta_allocazioni = false;
    EXPECT_GE(epoca, 3) << "the loop went on without its history";
    EXPECT_LT(epoca, 100);
}
