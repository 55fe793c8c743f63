#include "engine/base/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/base/spare_nodes.h"
#include "support/sanitized.h"
#include "support/world_test.h"

namespace vp {
namespace {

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

using BlockPoolHeapTest = WorldTest;

TEST_F(BlockPoolHeapTest, BlocksComeFromTheHeapManyAtATimeAndNeverOverlap) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#else
  constexpr int kBlocks = 200;
  constexpr std::size_t kSize = 1000;
  std::vector<char*> blocks(kBlocks);
  BlockPool::Free(BlockPool::Allocate(kSize), kSize);  // the first use readies every size
  const int taken = CountAllocations([&] {
    for (int i = 0; i < kBlocks; ++i) blocks[i] = static_cast<char*>(BlockPool::Allocate(kSize));
  });
  EXPECT_LT(taken, kBlocks / 8);
  for (int i = 0; i < kBlocks; ++i) std::memset(blocks[i], i, kSize);
  for (int i = 0; i < kBlocks; ++i) {
    EXPECT_EQ(blocks[i][0], static_cast<char>(i));
    EXPECT_EQ(blocks[i][kSize - 1], static_cast<char>(i));
  }
  // Giving them back and taking them again goes nowhere near the heap.
  EXPECT_EQ(CountAllocations([&] {
              for (char* block : blocks) BlockPool::Free(block, kSize);
              for (char*& block : blocks) block = static_cast<char*>(BlockPool::Allocate(kSize));
            }),
            0);
  for (char* block : blocks) BlockPool::Free(block, kSize);
#endif
}

TEST_F(BlockPoolHeapTest, EverySizeHasBlocksInHandAndAGrowingSizeGoesToTheHeapSeldom) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#else
  // The first use readies every size; sizes that nothing else takes then have their first in hand.
  constexpr std::size_t kFirstSize = 3000;
  constexpr std::size_t kGrowingSize = 2000;
  EXPECT_GT(CountAllocations([] { BlockPool::Free(BlockPool::Allocate(32), 32); }), 0);
  void* first = nullptr;
  EXPECT_EQ(CountAllocations([&] { first = BlockPool::Allocate(kFirstSize); }), 0);
  BlockPool::Free(first, kFirstSize);

  // 8 blocks of the size come in hand; each trip to the heap then brings as many as were made,
  // with room to give them all back: 7 trips of at most 2 blocks each for 1,000 of them.
  constexpr int kBlocks = 1000;
  std::vector<void*> blocks(kBlocks);
  const int taken = CountAllocations([&] {
    for (void*& block : blocks) block = BlockPool::Allocate(kGrowingSize);
  });
  EXPECT_LE(taken, 14);
  EXPECT_EQ(CountAllocations([&] {
              for (void* block : blocks) BlockPool::Free(block, kGrowingSize);
            }),
            0);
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

TEST(SpareNodesTest, AnEntryLeftServesTheNextKeyEmptiedAndWithItsRoom) {
  using Map = std::unordered_map<int, std::vector<int>>;
  Map map;
  SpareNodes<Map> spares;
  spares.Take(map, 1).assign({1, 2, 3});
  EXPECT_EQ(&spares.Take(map, 1), &map.at(1));  // an entry that is there is answered as it is
  const int* room = map.at(1).data();
  spares.Leave(map, 1, [](std::vector<int>& list) { list.clear(); });
  spares.Leave(map, 7, [](std::vector<int>&) { FAIL() << "no entry to leave"; });
  EXPECT_FALSE(map.contains(1));

  std::vector<int>& taken = spares.Take(map, 2);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(taken.data(), room);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(&map.at(2), &taken);
  EXPECT_TRUE(spares.Take(map, 3).empty());  // none spare: a new entry
  EXPECT_EQ(map.size(), 2u);
}

}  // namespace
}  // namespace vp
