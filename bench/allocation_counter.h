#pragma once

#include <cstdint>

namespace vp {

/// Heap allocations made through `operator new` so far in this program; always 0 in a sanitizer
/// build, which keeps its own allocator.
uint64_t CountAllocations();

/// While on, the call stack of every allocation is kept (up to a fixed number of them), to find
/// where a frame that should take nothing from the heap still does. Off by default.
void RecordAllocationSites(bool on);
/// Whether VENNPORT_BENCH_ALLOCATION_SITES asks the benchmarks to record allocation sites.
bool AllocationSitesAsked();
/// Writes the recorded stacks to standard error, the most frequent first, each frame as the module
/// and offset that `addr2line -f -C -e <module>` resolves; then forgets them.
void PrintAllocationSites();

}  // namespace vp
