#include "engine/base/block_pool.h"

#include <array>
#include <new>
#include <vector>

#include "engine/base/immortal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_BLOCK_POOL_PASSES_THROUGH 1
#endif
#endif

namespace vp {
namespace {

constexpr std::size_t kStep = 32;       // bytes between two sizes of block
constexpr std::size_t kLargest = 4096;  // larger ones always go to the heap

using FreeBlocks = std::array<std::vector<void*>, kLargest / kStep>;

#ifndef VP_BLOCK_POOL_PASSES_THROUGH
std::size_t SizeClass(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
#endif

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
#ifndef VP_BLOCK_POOL_PASSES_THROUGH
  if (size > 0 && size <= kLargest) {
    std::vector<void*>& blocks = Immortal<FreeBlocks>()[SizeClass(size)];
    if (!blocks.empty()) {
      void* block = blocks.back();
      blocks.pop_back();
      return block;
    }
    return ::operator new((SizeClass(size) + 1) * kStep);
  }
#endif
  return ::operator new(size);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifndef VP_BLOCK_POOL_PASSES_THROUGH
  if (size > 0 && size <= kLargest) {
    return Immortal<FreeBlocks>()[SizeClass(size)].push_back(block);
  }
#endif
  ::operator delete(block);
}

}  // namespace vp
