/*
 * Backs the global new and delete with malloc and free, behind a failure switch.
 */
#include "allocatore.h"

#include <cstdlib>
#include <new>

bool rifiuta_allocazioni = false;

void* operator new(std::size_t dimensione) {
    // A zero size asks for 1 byte, since malloc(0) may return null and so throw.
    void* p = rifiuta_allocazioni ? nullptr : std::malloc(dimensione == 0 ? 1 : dimensione);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
