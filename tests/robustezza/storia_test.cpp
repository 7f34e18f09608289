// A line history that cannot grow: the trainer must stop with a clear line, not go on with a
// slot missing. This binary replaces the global allocator so a test can make it fail on demand;
// the epoch loop's own part, the exception, is the core's test (tests/core/memoria_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/allenamento.h"
#include "runner/esecuzione.h"

namespace {
bool rifiuta_allocazioni = false;
}

void* operator new(std::size_t dimensione) {
    void* p = rifiuta_allocazioni ? nullptr : std::malloc(dimensione == 0 ? 1 : dimensione);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
