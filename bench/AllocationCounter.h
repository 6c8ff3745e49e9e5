#pragma once
// Counts the heap allocations of the benchmark program: operator new is replaced in it, so every
// allocation through new (the standard containers', std::function's, make_unique's) is counted.
#include <cstdint>

namespace grocer::bench {

/// Allocations made by operator new since the program started.
uint64_t Allocations();

}  // namespace grocer::bench
