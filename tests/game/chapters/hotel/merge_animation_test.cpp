/*
 * Plays the merge animation through MergeActivityHelper and checks which of the two guests, the
 * merged guest and the effects are visible at the start and at the end, with the progress halfway
 * between. The helper returns a routine that lasts as long as the animation, and it must also end
 * when no animation is linked.
 */
#include "game/chapters/hotel/merge/merge_connections.h"
#include "support/game_test.h"

namespace vp {
namespace {

class MergeAnimationTest : public GameTest {};

TEST_F(MergeAnimationTest, TheGuestsDissolveWhileTheMergedOneBuildsOverFourSeconds) {
  BootWith(R"({"name": "Merge", "components": {"MergeAnimationController": {
      "_mergeCharacterA": {"Root": "../GuestA"}, "_mergeCharacterB": {"Root": "../GuestB"},
      "_finalMergeCharacter": {"Root": "../MergedGuest"}, "_effectsRoot": "../MergeSparks"}}},
    {"name": "Helper", "components": {"MergeActivityHelper": {"_mergeAnimation": "../Merge"}}},
    {"name": "GuestA", "template": "@templates/objects/crate"},
    {"name": "GuestB", "template": "@templates/objects/crate"},
    {"name": "MergedGuest", "template": "@templates/objects/crate"}, {"name": "MergeSparks"})");
  EXPECT_FALSE(Find("MergedGuest")->IsActiveSelf());
  EXPECT_FALSE(Find("MergeSparks")->IsActiveSelf());
  const auto merge = Find<MergeAnimationController>("Merge");
  const RoutineHandle done = Find<MergeActivityHelper>("Helper")->PlayAndAwaitMergeAnimation();
  RunFrames(1);
  EXPECT_TRUE(Find("MergedGuest")->IsActiveSelf());
  EXPECT_TRUE(Find("MergeSparks")->IsActiveSelf());
  RunSeconds(2.0f);
  // Two of the four seconds give 0.5. The tolerance of 0.05 is worth 0.2 s and absorbs the frame
  // already run.
  EXPECT_NEAR(merge->MergeProgress(), 0.5f, 0.05f);
  ASSERT_TRUE(RunToEnd(done, 3.0f));
  EXPECT_EQ(merge->MergeProgress(), 1.0f);
  EXPECT_FALSE(Find("GuestA")->IsActiveSelf());
  EXPECT_FALSE(Find("GuestB")->IsActiveSelf());
  EXPECT_TRUE(Find("MergedGuest")->IsActiveSelf());
  EXPECT_FALSE(Find("MergeSparks")->IsActiveSelf());
}

TEST_F(MergeAnimationTest, WithoutAnAnimationTheMergeStillEnds) {
  BootWith(R"({"name": "Helper", "components": {"MergeActivityHelper": {}}})");
  // A routine that waited for the missing animation would hold up its caller for good, so it has
  // to log and finish.
  EXPECT_TRUE(RunToEnd(Find<MergeActivityHelper>("Helper")->PlayAndAwaitMergeAnimation(), 1.0f));
  EXPECT_EQ(CountLogged("Null Merge Animation!"), 1);
}

}  // namespace
}  // namespace vp
