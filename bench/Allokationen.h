// Counts the heap allocations (calls of operator new, which the plug-in, the
// host and the XML parser make) of the calling thread, for the benchmark's
// `allok` counter. The benchmark program replaces operator new with one that
// counts and then allocates as the standard one does; nothing else links it.
#pragma once

#include <cstdint>

namespace kavo::bench {

// Allocations of this thread so far.
std::uint64_t allokationen();

}  // namespace kavo::bench
