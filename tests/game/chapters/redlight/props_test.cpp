/*
 * Plays Stan's encounter once and raises his OnPunched event by hand, first during the opening
 * talk and then while the encounter waits for hits. It shows which punches count and when the
 * second talk begins.
 */
#include "game/chapters/redlight/props/stan_the_steak.h"
#include "game/characters/district/base_rld_vpnpc.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Stage = StanTheSteakPart1::StanConvoState;
using State = VPScriptedSequence::PlaybackState;

class PropsTest : public GameTest {};

TEST_F(PropsTest, StanCountsOnlyThePunchesAfterHisTalkAndEndsAtTheFifth) {
  BootWith(
      R"({"name": "Stan", "template": "@templates/npc/citizen", "position": [3, 0, 3], "components": {"BaseRLD_VPNpc": {"identity": "StanTheSteak", "registerIdentOnAwake": true}}},
    {"name": "Loop", "active": false},
    {"name": "Encounter", "components": {"StanTheSteakPart1": {"stanNpc": "../Stan",
       "preHitConversation": "@dialogue/redlight#stan_pre_hit",
       "postHitConversation": "@dialogue/redlight#stan_post_hit"}}})");
  const auto stan = Find<StanTheSteakPart1>("Encounter");
  const auto npc = Find<BaseRLD_VPNpc>("Stan");
  ASSERT_TRUE(stan->TryStartSequence(true));
  RunFrames(1);
  // Falls in the opening talk, so the counter has to stay at 0 and five more punches are still
  // needed.
  npc->OnPunched.Raise();
  EXPECT_EQ(stan->GetHitCounter(), 0);
  ASSERT_TRUE(RunUntil([&] { return stan->GetConvoState() == Stage::WaitingForHit; }, 10.0f));
  // Four punches test the edge: the stage must not change yet, and the next one makes 5.
  for (int i = 0; i < 4; ++i) npc->OnPunched.Raise();
  RunFrames(1);
  EXPECT_EQ(stan->GetConvoState(), Stage::WaitingForHit);
  npc->OnPunched.Raise();
  RunFrames(2);
  EXPECT_EQ(stan->GetConvoState(), Stage::PostHit);
  EXPECT_EQ(stan->GetHitCounter(), 5);
  ASSERT_TRUE(RunUntil([&] { return stan->playbackState == State::FinishedSuccess; }, 15.0f));
  // The encounter has to take its listener off the event when it ends, or later punches would
  // still reach it.
  EXPECT_FALSE(npc->OnPunched.HasListeners());
}

}  // namespace
}  // namespace vp
