#include "engine/ui/text.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "support/player_test.h"

namespace vp {
namespace {

using CreditsStageTest = PlayerTest;
using PlayStatus = QMRhythmGameController::PlayStatus;
using Vennport::Menus::VPPauseMenuController;

TEST_F(CreditsStageTest, TheCreditsStartThemselvesShowEachScoredCreditAndEndInTheMenu) {
  BootToLevel("scenes/SCN_Credits");
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  ASSERT_TRUE(
      RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Playing; }, 5.0f));
  const Ref<Transform> animation = Find("Credits animation")->GetTransform();
  const float startZ = animation->GetLocalPosition().z;
  // The centre credit wears its illustration and puts it on the centre stand when it is missed.
  ASSERT_TRUE(RunUntil([&] { return controller->ScoreGradeCountF() >= 1; }, 10.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(Find<Text>("Center 1")->GetText(), "Vennport");
  EXPECT_EQ(Find("Record")->GetTransform()->GetParent(), Find("Center stand")->GetTransform());
  // The auto credit goes to the right first, and takes its illustration there.
  ASSERT_TRUE(RunUntil([&] { return controller->ScoreGradeCountF() >= 2; }, 5.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(Find<Text>("Title")->GetText(), "DIRECTION");
  EXPECT_EQ(Find<Text>("Right 1")->GetText(), "A director");
  EXPECT_EQ(Find("Bust")->GetTransform()->GetParent(), Find("Right stand")->GetTransform());
  ASSERT_TRUE(RunUntil([&] { return controller->TimeSinceSongStartSeconds() > 33.5; }, 40.0f));
  EXPECT_NEAR(animation->GetLocalPosition().z - startZ, 20.0f, 0.01f);
  ASSERT_TRUE(RunUntil([] { return VPPauseMenuController::IS_PAUSED_FROM_END_GAME; }, 10.0f));
}

}  // namespace
}  // namespace vp
