// AllocationCounter: counts calls of the global operator new in the benchmark
// binary, so a benchmark can report allocations per iteration.
#pragma once

#include <cstddef>

size_t allocationCount();
