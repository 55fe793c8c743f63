#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Controller = TopiaryDataEaterBossController;

class TopiaryLabExitTest : public PlayerTest {};

// The labs as shipped: once the data eater is dead and the post-fight talk is over, the labs load
// the walk out of the topiary.
TEST_F(TopiaryLabExitTest, TheFightsEndLoadsTheWalkOutOfTheTopiary) {
  BootToLevel("scenes/SCN_TopiaryLab");
  Duzu9000::i->SetDifficulty(false);
  const Ref<Controller> fight = Find<Controller>("Boss fight");
  ASSERT_TRUE(
      RunUntil([&] { return fight->GetFightPhase() == Controller::FightPhase::Fighting; }, 60.0f));
  const Ref<DataEater> body = Find<DataEaterTopiaryBossBrain>("Boss worm")->body;
  const Ref<DataEaterScale> scale = body->GetBodySegments()[0]->GetIndividualScales()[0];
  // Larvae eat four scales for each of the three weak spots.
  for (int spot = 0; spot < 3; ++spot) {
    for (int i = 0; i < 4; ++i) scale->onEaten.Raise(*scale);
    RunSeconds(4.0f);
  }
  ASSERT_TRUE(RunUntil([&] { return !fight->IsPlayingOrPaused(); }, 60.0f));
  EXPECT_EQ(fight->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
  ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }, 6.0f));
  ASSERT_TRUE(RunUntil(
      [] {
        return !VPChangeScenes::IsChangingScenes &&
               MilestoneManager::CurrentMilestone() == VPMilestone::_130_AutoWalkBush;
      },
      30.0f));
  EXPECT_TRUE(Find("Bush autowalk")->IsActiveInHierarchy());
}

}  // namespace
}  // namespace vp
