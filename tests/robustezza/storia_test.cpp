// A line history that cannot grow: the trainer must stop with a clear line, not go on with a
// slot missing. Its binary replaces the global allocator (allocatore.h) so a test can make it
// fail on demand; the epoch loop's own part, the exception, is the core's test
// (tests/core/memoria_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>

#include "allocatore.h"
#include "core/allenamento.h"
#include "runner/esecuzione.h"

TEST(CoreEpochLoopDeathTest, HistoryThatCannotGrowEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto corsa = [] {
        storia linee = nuova_storia();
        // From epoch 3 on nothing can be allocated; the history must soon outgrow what it holds.
        allena_con_traccia(100,
                           [&](int, int j) {
                               rifiuta_allocazioni = j >= 3;
                               return false;
                           },
                           {&linee});
        std::exit(0);
    };
    EXPECT_EXIT(corsa(), testing::ExitedWithCode(1),
                "^Memoria esaurita: impossibile registrare le rette dell'epoca [0-9]+\n$");
}
