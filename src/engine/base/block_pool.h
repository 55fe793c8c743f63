#pragma once

#include <cstddef>

namespace vp {

/// Keeps freed memory blocks by size for the next of their size, for what is made and dropped
/// every frame: routine frames and runs. Main thread only. Under the address sanitizer the blocks
/// go straight back to the heap, so that a use after free is still caught.
namespace BlockPool {

void* Allocate(std::size_t size);
/// `size` is the one that `block` was allocated with.
void Free(void* block, std::size_t size) noexcept;

}  // namespace BlockPool

/// Gives a class the pool's `new` and `delete`.
struct PooledBlocks {
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    BlockPool::Free(block, size);
  }
};

}  // namespace vp
