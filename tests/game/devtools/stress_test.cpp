/*
 * Checks the stress-test helpers for correct results, not for speed: the strings made for hashing,
 * the sort of ray hits, and a SetActive test that has nothing to work on.
 */
#include "game/devtools/stress/stress_tests.h"
#include "support/world_test.h"

namespace vp {
namespace {

using StressTest = WorldTest;

TEST_F(StressTest, HashStringsRunThroughTheLengthsRoundingHalvesToEven) {
  const std::vector<std::string> strings = HashStressTest::MakeTestStrings(11, {5.0f, 12.0f});
  ASSERT_EQ(strings.size(), 11u);
  EXPECT_EQ(strings[0].size(), 5u);
  // Eleven strings spread the lengths 5 to 12 in steps of 0.7, so the sixth is 5 + 5 * 0.7 = 8.5
  // long, and the tie goes to the even 8.
  EXPECT_EQ(strings[5].size(), 8u);  // 8.5
  EXPECT_EQ(strings[10].size(), 12u);
  EXPECT_TRUE(std::ranges::all_of(strings[3], [](char c) { return c >= 32 && c < 125; }));
  EXPECT_TRUE(HashStressTest::MakeTestStrings(0, {5.0f, 12.0f}).empty());
}

TEST_F(StressTest, TheQuicksortOrdersHitsByDistance) {
  std::vector<RayHit> hits(7);
  const float distances[] = {5, 1, 4, 1, 3, 9, 2};
  for (size_t i = 0; i < hits.size(); ++i) hits[i].distance = distances[i];
  // Both bounds are inclusive, so 6 is the last of the seven hits; the distance 1 occurs twice to
  // cover equal keys.
  ArraySortStressTest::QuickSort(hits, 0, 6);
  EXPECT_TRUE(std::ranges::is_sorted(hits, {}, &RayHit::distance));
}

TEST_F(StressTest, TheSetActiveTestWithoutTargetsRunsNothing) {
  const Ref<SetActiveGentleStressTest> test = Spawn<SetActiveGentleStressTest>();
  ExpectError("has no test targets");
  test->RunTests();
  RunSeconds(0.5f);
  EXPECT_EQ(CountLogged("SetActive test took"), 0);
}

}  // namespace
}  // namespace vp
