/*
 * Checks that a looping timeline clip repeats its section a set number of times and then lets the
 * playhead pass.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "support/world_test.h"

namespace vp {
namespace {

using LoopControlTest = WorldTest;

TEST_F(LoopControlTest, ATestClipPlaysItsSectionThreeTimesAndThenLetsTheTimelineGoOn) {
  LoadObjects(R"({"name": "Stage", "components": {"TimelinePlayer": {"timeline": {"duration": 4,
    "tracks": [{"class": "LoopControlTrack", "clips": [{"start": 1, "duration": 1,
      "asset": {"class": "TestLoopControlClip", "Template": {"_message": "hi", "_numLoops": 3}}}]}]}}}})");
  const Ref<TimelinePlayer> player = Find<TimelinePlayer>("Stage");
  player->Play();
  // The section from 1 to 2 s ends its passes at 2, 3 and 4 s, so 3.5 s falls in the third.
  RunSeconds(3.5f);
  EXPECT_EQ(CountLogged("OnLoopStart: hi"), 3);
  EXPECT_EQ(CountLogged("OnLoopIterate: 2"), 1);
  EXPECT_EQ(CountLogged("OnLoopIterate: 3"), 0);
  RunSeconds(2.0f);
  EXPECT_EQ(CountLogged("OnLoopIterate: 3"), 1);
  EXPECT_EQ(CountLogged("OnLoopIterate: 4"), 0);
  // After 5.5 s, two jumps back of 1 s leave the playhead near 3.5.
  EXPECT_GT(player->GetTime(), 3.4);
}

}  // namespace
}  // namespace vp
