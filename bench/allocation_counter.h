#pragma once
// Counts heap allocations of the whole process, so a benchmark can show that a path allocates nothing.
#include <cstdint>

namespace bench {
uint64_t heap_allocations();
}
