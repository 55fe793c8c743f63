#include "engine/base/block_pool.h"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_BLOCK_POOL_PASSES_THROUGH 1
#endif
#endif

#ifdef VP_BLOCK_POOL_PASSES_THROUGH

namespace vp {

void* BlockPool::Allocate(std::size_t size) { return ::operator new(size); }

void BlockPool::Free(void* block, std::size_t /*size*/) noexcept { ::operator delete(block); }

}  // namespace vp

#else

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/immortal.h"

namespace vp {
namespace {

constexpr std::size_t kStep = 32;        // bytes between two sizes of block
constexpr std::size_t kLargest = 4096;   // larger ones always go to the heap
constexpr std::size_t kSlab = 16 << 10;  // bytes that one trip to the heap brings, at least a block

/// The free blocks of one size, and how many of that size have been made.
struct SizeClass {
  std::vector<void*> free;
  std::size_t made = 0;
};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

bool IsPooled(std::size_t size) { return size > 0 && size <= kLargest; }

/// Takes a slab of blocks from the heap at once, so that a pool growing to its peak goes there
/// seldom: the first slab brings `kSlab` bytes, each later one as many blocks as were made before,
/// so that a size that has grown once keeps as much again in hand for the next peak. The free list
/// has room for every block made, so that giving one back takes nothing.
void Refill(SizeClass& blocks, std::size_t blockSize) {
  const std::size_t count = std::max({kSlab / blockSize, blocks.made, std::size_t{1}});
  char* slab = static_cast<char*>(::operator new(count * blockSize));
  blocks.made += count;
  if (blocks.free.capacity() < blocks.made) {
    blocks.free.reserve(std::max(blocks.made, 2 * blocks.free.capacity()));
  }
  // The slab's first block is handed out first.
  for (std::size_t i = count; i-- > 0;) blocks.free.push_back(slab + i * blockSize);
}

/// Every size has a slab in hand from the pool's first use, so that the first block of a size that
/// is taken in the middle of play goes nowhere near the heap either.
struct FreeBlocks {
  FreeBlocks() {
    for (std::size_t i = 0; i < sizes.size(); ++i) Refill(sizes[i], (i + 1) * kStep);
  }

  std::array<SizeClass, kLargest / kStep> sizes;
};

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  if (!IsPooled(size)) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  SizeClass& blocks = Immortal<FreeBlocks>().sizes[sizeClass];
  if (blocks.free.empty()) Refill(blocks, (sizeClass + 1) * kStep);
  void* block = blocks.free.back();
  blocks.free.pop_back();
  return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!IsPooled(size)) return ::operator delete(block);
  Immortal<FreeBlocks>().sizes[ClassOf(size)].free.push_back(block);
}

}  // namespace vp

#endif
