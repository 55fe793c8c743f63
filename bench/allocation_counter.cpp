/*
 * Replaces the throwing global `operator new` forms with ones built on malloc, which count every
 * call and, while recording is on, store the caller's stack in a fixed table. PrintAllocationSites
 * then groups equal stacks and writes them out. The counter, the switch and the slot number are
 * atomics shared by all threads, while the table itself is plain memory. A recording is therefore
 * turned on, turned off and then printed, in that order.
 */
#include "allocation_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Leaves out the operators at the end of the file, so the counter is not touched.
#define VP_BENCH_KEEPS_ALLOCATOR 1
#endif
#endif

namespace vp {
namespace {

constexpr int kStackDepth = 32;
// 65,536 stacks of 32 eight-byte pointers take 16 MiB of static memory.
constexpr int kKeptStacks = 1 << 16;

using Stack = std::array<void*, kStackDepth>;

std::atomic<uint64_t> allocations{0};
std::atomic<bool> recording{false};
// Goes on counting past kKeptStacks, so that the report can tell how many stacks were dropped.
std::atomic<int> recorded{0};
// Kept outside the heap, since they are written from inside `operator new`.
Stack stacks[kKeptStacks];
// Stops a thread from recording again if the stack walk itself allocates, which would otherwise
// recurse.
thread_local bool inRecord = false;

// Kept out of line, and the allocators below inlined into each `operator new`, so that every stack
// starts with this and the operator, and the third frame is the one that allocated.
[[maybe_unused, gnu::noinline]] void RecordSite() {
  if (!recording.load(std::memory_order_relaxed) || inRecord) return;
  // The increment gives each caller a slot of its own without a lock. Slot 65,536 is the first
  // past the table: it is counted but not stored.
  const int slot = recorded.fetch_add(1, std::memory_order_relaxed);
  if (slot >= kKeptStacks) return;
  inRecord = true;
  Stack& stack = stacks[slot];
  // A short stack leaves the tail unwritten, and the slot may hold an older recording. The nulls
  // make equal stacks compare equal and mark where printing stops.
  stack.fill(nullptr);
  backtrace(stack.data(), kStackDepth);
  inRecord = false;
}

}  // namespace

uint64_t CountAllocations() { return allocations.load(std::memory_order_relaxed); }

void RecordAllocationSites(bool on) {
  if (on) {
    // The first walk of a stack may load the unwinder, which allocates: done before recording.
    Stack warm{};
    backtrace(warm.data(), kStackDepth);
    // Reset before the switch goes on, so that no slot is handed out twice in one recording.
    recorded.store(0);
  }
  recording.store(on);
}

bool AllocationSitesAsked() {
  const char* asked = std::getenv("VENNPORT_BENCH_ALLOCATION_SITES");
  // Unset, empty or starting with 0 means no; "1" or "yes" means yes.
  return asked && *asked && *asked != '0';
}

void PrintAllocationSites() {
  // Recording has to be off by now: the map and vector below allocate, and would overwrite slots
  // from 0 on while they are being read.
  const int total = recorded.exchange(0);
  const int kept = std::min(total, kKeptStacks);
  std::map<Stack, int> counts;
  for (int i = 0; i < kept; ++i) ++counts[stacks[i]];
  std::vector<std::pair<int, Stack>> sorted;
  for (const auto& [stack, count] : counts) sorted.emplace_back(count, stack);
  std::ranges::sort(sorted, [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(stderr, "%d allocations recorded (%d kept), %zu distinct stacks\n", total, kept,
               sorted.size());
  for (const auto& [count, stack] : sorted) {
    std::fprintf(stderr, "== %d\n", count);
    // The first two frames are the recorder and the operator.
    for (int i = 2; i < kStackDepth && stack[i]; ++i) {
      Dl_info info{};
      if (dladdr(stack[i], &info) && info.dli_fname) {
        // A return address lies just after its call, so one is taken off to land inside the call.
        // A frame at 0x1234 in a module loaded at 0x1000 gives 0x233.
        const auto offset =
            reinterpret_cast<uintptr_t>(stack[i]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        std::fprintf(stderr, "  %s 0x%zx\n", info.dli_fname, static_cast<size_t>(offset));
      } else {
        std::fprintf(stderr, "  ? %p\n", stack[i]);
      }
    }
  }
}

}  // namespace vp

#ifndef VP_BENCH_KEEPS_ALLOCATOR

namespace {

[[gnu::always_inline]] inline void* Allocate(std::size_t size) {
  vp::allocations.fetch_add(1, std::memory_order_relaxed);
  vp::RecordSite();
  // malloc may answer null for zero bytes, which would look like a failure here, so one byte is
  // asked for.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

[[gnu::always_inline]] inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  vp::allocations.fetch_add(1, std::memory_order_relaxed);
  vp::RecordSite();
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128. A
  // size of 0 stays 0 and is raised to one full alignment below.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}

}  // namespace
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
// free takes blocks from both malloc and aligned_alloc, so every form of delete can ignore the
// size and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

#endif
