/*
 * Drives a small lockdown level down two paths, one cut short through EarlyOut and one left alone,
 * and checks the playback state along the way. Both paths go from Playing to FinishedSuccess, so
 * an early end counts as a success and not as an abort.
 */
#include "game/chapters/topiary/labs/lockdown_sequence.h"
#include "game/story/sequences/timeline_controller.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

// The lockdown with a two-second timeline and a control-panel bark trigger.
constexpr char kLockdown[] = R"(
  {"name": "Panel barks", "active": false},
  {"name": "Lockdown", "components": {
    "LockdownSequence": {"timelineController": ":TimelineController", "controlPanelBarkTrigger": "../Panel barks"},
    "TimelineController": {"_director": ":TimelinePlayer"},
    "TimelinePlayer": {"bindings": [{"track": "t", "target": "Mark"}],
      "timeline": {"tracks": [{"class": "ActivationTrack", "name": "t", "clips": [{"start": 0, "duration": 2}]}]}}},
   "children": [{"name": "Mark", "active": false}]})";

TEST_F(PlayerTest, ALockdownEndsEarlyOnlyWhileItPlays) {
  BootOnFoot(kLockdown);
  const auto lockdown = Find<LockdownSequence>("Lockdown");
  // Ending a sequence that was never started must leave no trace: neither the state nor the seen
  // flag moves, and the start below still succeeds.
  lockdown->EarlyOut();
  EXPECT_EQ(lockdown->playbackState, State::NotPlaying) << "one that never played stays unplayed";
  EXPECT_FALSE(lockdown->IsSeen());

  ASSERT_TRUE(lockdown->TryStartSequence(true));
  EXPECT_TRUE(lockdown->IsSeen()) << "marked seen as it begins";
  EXPECT_TRUE(lockdown->IsInSequence());
  lockdown->DoorLockdown();
  lockdown->DoorLockdown();
  EXPECT_TRUE(lockdown->IsBlastShieldLowered());
  EXPECT_TRUE(Find("Panel barks")->IsActiveSelf());

  RunSeconds(0.5f);
  lockdown->EarlyOut();
  EXPECT_EQ(lockdown->playbackState, State::FinishedSuccess);
  int finishes = 0;
  // The listener is added after the first early end, so the finish already made is not counted and
  // the expected number is 0, not 1.
  lockdown->onFinishPlaying.Add(*lockdown, [&] { ++finishes; });
  lockdown->EarlyOut();
  // With the 0.5 seconds already run this makes 2.5, past the clip's end at 2.
  RunSeconds(2.0f);
  EXPECT_EQ(finishes, 0) << "a second early end, and the timeline's end, finish nothing more";
}

TEST_F(PlayerTest, ALockdownLeftToPlayFinishesWithItsTimeline) {
  BootOnFoot(kLockdown);
  const auto lockdown = Find<LockdownSequence>("Lockdown");
  ASSERT_TRUE(lockdown->TryStartSequence(true));
  RunSeconds(1.0f);
  EXPECT_EQ(lockdown->playbackState, State::Playing);
  // One second is gone, so the limit allows 3 seconds in all for a 2-second timeline.
  ASSERT_TRUE(RunUntil([&] { return lockdown->playbackState == State::FinishedSuccess; }, 2.0f));
  EXPECT_FALSE(lockdown->IsInSequence());
}

}  // namespace
}  // namespace vp
