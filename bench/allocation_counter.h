#pragma once

#include <cstdint>

namespace vp {

/// Heap allocations made through `operator new` so far in this program; always 0 in a sanitizer
/// build, which keeps its own allocator.
uint64_t CountAllocations();

}  // namespace vp
