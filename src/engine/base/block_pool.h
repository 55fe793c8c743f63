#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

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

/// The pool as an allocator, for containers and shared records that come and go with what the game
/// spawns. Types aligned beyond `new`'s default are not pooled.
template <class T>
struct BlockPoolAllocator {
  using value_type = T;

  BlockPoolAllocator() = default;
  template <class U>
  BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return static_cast<T*>(BlockPool::Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept {
    BlockPool::Free(block, count * sizeof(T));
  }

  template <class U>
  bool operator==(const BlockPoolAllocator<U>&) const noexcept {
    return true;
  }
};

/// A list whose room comes from the pool and goes back to it.
template <class T>
using PooledVector = std::vector<T, BlockPoolAllocator<T>>;

/// `std::make_shared` with the record and its count in one block of the pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooledShared(Args&&... args) {
  if constexpr (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    return std::allocate_shared<T>(BlockPoolAllocator<T>(), std::forward<Args>(args)...);
  } else {
    return std::make_shared<T>(std::forward<Args>(args)...);
  }
}

}  // namespace vp
