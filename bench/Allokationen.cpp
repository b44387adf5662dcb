#include "Allokationen.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so that counting adds no shared write to the threaded runs.
thread_local std::uint64_t gezaehlt = 0;

void* belege(std::size_t groesse) {
    ++gezaehlt;
    for (;;) {
        if (void* p = std::malloc(groesse == 0 ? 1 : groesse)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace kavo::bench {

std::uint64_t allokationen() { return gezaehlt; }

}  // namespace kavo::bench

// The sized and the plain forms of delete stay the standard ones, which free
// what malloc gave.
void* operator new(std::size_t groesse) { return belege(groesse); }
void* operator new[](std::size_t groesse) { return belege(groesse); }
