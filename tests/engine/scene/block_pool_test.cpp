#include "engine/base/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vp {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_TEST_SANITIZED 1
#endif
#endif

TEST(BlockPoolTest, AFreedBlockServesTheNextOfItsSizeAndNoOther) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#else
  void* small = BlockPool::Allocate(40);
  std::memset(small, 1, 40);
  BlockPool::Free(small, 40);
  // 40 and 64 bytes share a size; 100 bytes do not.
  void* other = BlockPool::Allocate(100);
  EXPECT_NE(other, small);
  void* again = BlockPool::Allocate(64);
  EXPECT_EQ(again, small);
  std::memset(again, 2, 64);  // the whole size is usable
  BlockPool::Free(again, 64);
  BlockPool::Free(other, 100);
#endif
}

TEST(BlockPoolTest, LargeBlocksAndNullAreHandledByTheHeap) {
  void* large = BlockPool::Allocate(1 << 20);
  std::memset(large, 3, 1 << 20);
  BlockPool::Free(large, 1 << 20);
  BlockPool::Free(nullptr, 32);
}

struct Pooled : PooledBlocks {
  int values[10] = {};
};

TEST(BlockPoolTest, APooledClassIsMadeAndDestroyedThroughThePool) {
  Pooled* first = new Pooled;
  first->values[9] = 7;
  delete first;
  Pooled* second = new Pooled;
  EXPECT_EQ(second->values[9], 0);  // built afresh
#ifndef VP_TEST_SANITIZED
  EXPECT_EQ(second, first);
#endif
  delete second;
}

struct SharedRecord : std::enable_shared_from_this<SharedRecord> {
  int values[10] = {};
};

TEST(BlockPoolTest, ASharedRecordAndItsCountComeFromOneBlock) {
  std::shared_ptr<SharedRecord> first = MakePooledShared<SharedRecord>();
  first->values[9] = 7;
  const void* address = first.get();
  std::weak_ptr<SharedRecord> watcher = first;
  first.reset();
  EXPECT_TRUE(watcher.expired());
  // The block goes back only with the last watcher, and serves the next record of its size.
  std::shared_ptr<SharedRecord> held = MakePooledShared<SharedRecord>();
  EXPECT_NE(static_cast<const void*>(held.get()), address);
  watcher.reset();
  const std::shared_ptr<SharedRecord> second = MakePooledShared<SharedRecord>();
  EXPECT_EQ(second->values[9], 0);  // built afresh
  EXPECT_EQ(second->weak_from_this().lock(), second);
#ifndef VP_TEST_SANITIZED
  EXPECT_EQ(static_cast<const void*>(second.get()), address);
#endif

  PooledVector<int> list{1, 2, 3};
  list.push_back(4);
  EXPECT_EQ(list, (PooledVector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vp
