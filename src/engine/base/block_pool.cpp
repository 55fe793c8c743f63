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

#include <array>
#include <vector>

#include "engine/base/immortal.h"

namespace vp {
namespace {

constexpr std::size_t kStep = 32;       // bytes between two sizes of block
constexpr std::size_t kLargest = 4096;  // larger ones always go to the heap

using FreeBlocks = std::array<std::vector<void*>, kLargest / kStep>;

std::size_t SizeClass(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

bool IsPooled(std::size_t size) { return size > 0 && size <= kLargest; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  if (!IsPooled(size)) return ::operator new(size);
  std::vector<void*>& blocks = Immortal<FreeBlocks>()[SizeClass(size)];
  if (blocks.empty()) return ::operator new((SizeClass(size) + 1) * kStep);
  void* block = blocks.back();
  blocks.pop_back();
  return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!IsPooled(size)) return ::operator delete(block);
  Immortal<FreeBlocks>()[SizeClass(size)].push_back(block);
}

}  // namespace vp

#endif
