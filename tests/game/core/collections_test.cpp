/*
 * Pins down the exact results of the collection helpers: list and set edits, combinations, random
 * picks, sorting, enum listing and change checking. Many expectations fix an order or a bias and
 * not just the contents, so a rewrite that looks equivalent can still fail here. Plain tests cover
 * the pure functions; the two that use the world fixture cover the enum helpers and the checker,
 * which needs game time.
 */
#include <map>
#include <numeric>
#include <set>

#include "game/core/collections/change_checker.h"
#include "game/core/collections/combinations.h"
#include "game/core/collections/enum_extensions.h"
#include "game/core/collections/generic_quick_sorter.h"
#include "game/core/collections/random_choice.h"
#include "game/core/collections/weighted_random.h"
#include "support/world_test.h"

namespace vp {
namespace {

using namespace ZoExtensions;
using CollectionsTest = WorldTest;
using Lists = std::vector<std::vector<int>>;

// AC is the combination of A and C (1 | 4 = 5), Unset is negative, and B is declared out of order,
// so that listing by value differs from listing by declaration.
enum class Bits { Unset = -1, None = 0, A = 1, C = 4, AC = 5, B = 2 };
VP_ENUM(Bits, Unset, None, A, C, AC, B);

struct Prize : IWeighted {
  explicit Prize(int weight) : weight(weight) {}
  int GetWeight() const override { return weight; }
  int weight;
};

TEST(Collections, EditListsAndSets) {
  std::vector list{1, 2, 1};
  EXPECT_TRUE(HasDuplicates(list));
  // Removes one occurrence for each value given and ignores values that are absent: {1, 2, 1}
  // without 1 and 9 is {2, 1}. The union then adds only the missing 3.
  RemoveRange(list, std::array{1, 9});
  UnionWithNonAlloc(list, std::set{1, 3});
  EXPECT_EQ(list, (std::vector{2, 1, 3}));
  std::set<int> set;
  AddRange(set, list);
  // The set is both the target and the values to remove, so the helper must cope with erasing from
  // what it reads.
  ExceptWithNonAlloc(set, set);
  EXPECT_TRUE(set.empty());

  const std::map<std::string, std::any> values{{"size", 3}};
  EXPECT_EQ(GetOrDefault<int>(values, "size", 7), 3);
  EXPECT_EQ(GetOrDefault<int>(values, "depth", 7), 7);
  EXPECT_THROW(GetOrDefault<float>(values, "size"), std::bad_any_cast);
}

TEST(Collections, CombineInAFixedOrder) {
  const std::vector values{1, 2, 3};
  // The order is that of counting in binary with the first item as the highest bit: {3} is 001,
  // {2} is 010, {2, 3} is 011. The empty combination is left out.
  EXPECT_EQ(GetAllCombinations(values), (Lists{{3}, {2}, {2, 3}, {1}, {1, 3}, {1, 2}, {1, 2, 3}}));
  // The index names an item that must be present, here the value 1, so only the last four remain.
  EXPECT_EQ(GetAllCombinations(values, 0), (Lists{{1}, {1, 3}, {1, 2}, {1, 2, 3}}));
  EXPECT_EQ(GetCartesianProduct(Lists{{1, 2}, {3, 4}}), (Lists{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
  EXPECT_EQ(GetCartesianProductsOfSetCombinations(Lists{{1}, {2}}), (Lists{{2}, {1}, {1, 2}}));
}

TEST(Collections, RandomPicksKeepTheirBiases) {
  const std::vector<std::string> names{"a", "b", "c"};
  std::vector prizes{Prize(1), Prize(0), Prize(1)};
  std::map<std::string, int> afterFirst;
  std::array<int, 3> won{};
  for (int i = 0; i < 3000; ++i) {
    std::string previous = "a";
    ++afterFirst[ExtensionMethods::GetRandom(names, previous)];
    ++won.at(WeightedRandom::GetWeightedRandom(prizes) - prizes.data());
  }
  EXPECT_EQ(afterFirst["a"], 0);
  // The third of the picks that would repeat "a" goes to "c" as a whole, which gives it about 2000
  // of 3000. An even split would give 1500.
  EXPECT_NEAR(afterFirst["c"], 2000, 100);
  EXPECT_EQ(won[1], 0);
  // The first and last prizes weigh the same, yet the last wins about twice as often. Weights here
  // are not exact proportions; only a weight of 0 rules a prize out.
  EXPECT_NEAR(won[2], 2000, 100);

  std::vector<std::shared_ptr<Prize>> none;
  EXPECT_EQ(WeightedRandom::GetWeightedRandom(none), nullptr);
  EXPECT_THROW(ExtensionMethods::GetRandom(none), std::out_of_range);
}

TEST(Collections, QuicksortEndsOnKeysThatAreNotNumbers) {
  std::vector<float> keys(50);
  std::iota(keys.begin(), keys.end(), 0.0f);
  const std::vector<float> sorted = keys;
  keys.push_back(Math::kNaN);
  Shuffle(keys);
  // One NaN lands anywhere and this one is always last. NaN compares false with every number,
  // which can keep a partition scan from stopping. The right bound, 51, is inclusive: 50 numbers
  // and two NaNs.
  keys.push_back(Math::kNaN);
  GenericQuickSorter<float>([](float key) { return key; }).Quicksort(keys, 0, 51);
  keys.resize(50);
  EXPECT_EQ(keys, sorted);
}

TEST_F(CollectionsTest, EnumerationsListNegativeMembersLast) {
  using enum Bits;
  EXPECT_EQ(EnumExtensions::GetAllFlagValues<Bits>(), (std::vector{None, A, B, C, AC, Unset}));
  // The result has one slot for each listed value: single flags that are set keep their place, and
  // all else, the combined AC included, becomes None.
  EXPECT_EQ(EnumExtensions::GetUniqueFlags(AC), (std::vector{None, A, None, C, None, None}));
}

TEST_F(CollectionsTest, ChangeCheckerComparesWithThePreviousSample) {
  PrimitiveChangeChecker2pt0<float> checker(
      1.0f, [](float a, float b) { return Math::Abs(a - b) < 0.1f; });
  std::vector<float> reported;
  checker.OnChanged.Add(ListenerOwner::Forever(),
                        [&](float from, float to) { reported = {from, to}; });
  // Each step is 0.06, below the 0.1 tolerance, though 1.12 is already 0.12 from the start.
  // Nothing is reported because each sample is compared with the one before it; the later jump is
  // therefore reported as 1.18 to 2.
  for (const float drifting : {1.06f, 1.12f, 1.18f})
    EXPECT_FALSE(checker.UpdateCurrentValue(drifting));
  RunSeconds(1.0f);
  EXPECT_TRUE(checker.UpdateCurrentValue(2.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(reported, (std::vector{1.18f, 2.0f}));
  EXPECT_EQ(checker.GetLastDifferingValue(), 1.18f);
  EXPECT_NEAR(checker.GetTimeSinceLastValueChange(), 0.5f, 0.02f);
  EXPECT_TRUE(StringChangeChecker(std::nullopt).UpdateCurrentValue(""));
}

}  // namespace
}  // namespace vp
