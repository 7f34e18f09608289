// A line history that cannot grow: the epoch loop stops with the epoch it could not record,
// not going on with a slot missing. This binary replaces the global allocator so a test can
// make it fail on demand; the trainers' line and status are the runner's test
// (tests/robustezza/storia_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/allenamento.h"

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
