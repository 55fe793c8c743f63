#include "engine/ui/text.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_credits_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_mesh_mapper.h"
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
  // Struck by a hand that rests in its way or missed, a credit is shown once it is graded.
  const auto graded = [&] {
    return controller->ScoreGradeCountA() + controller->ScoreGradeCountB() +
           controller->ScoreGradeCountC() + controller->ScoreGradeCountD() +
           controller->ScoreGradeCountE() + controller->ScoreGradeCountF();
  };
  // The centre credit wears its illustration and puts it on the centre stand.
  ASSERT_TRUE(RunUntil([&] { return graded() >= 1; }, 10.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(Find<Text>("Center 1")->GetText(), "Vennport");
  EXPECT_EQ(Find("Record")->GetTransform()->GetParent(), Find("Center stand")->GetTransform());
  // The auto credit goes to the right first, and takes its illustration there.
  ASSERT_TRUE(RunUntil([&] { return graded() >= 2; }, 5.0f));
  RunSeconds(0.5f);
  EXPECT_EQ(Find<Text>("Title")->GetText(), "DIRECTION");
  EXPECT_EQ(Find<Text>("Right 1")->GetText(), "A director");
  EXPECT_EQ(Find("Bust")->GetTransform()->GetParent(), Find("Right stand")->GetTransform());
  ASSERT_TRUE(RunUntil([&] { return controller->TimeSinceSongStartSeconds() > 33.5; }, 40.0f));
  EXPECT_NEAR(animation->GetLocalPosition().z - startZ, 20.0f, 0.01f);
  // The result card stays up long enough to be read before the menu ends the game.
  ASSERT_TRUE(
      RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Finished; }, 5.0f));
  RunSeconds(3.0f);
  EXPECT_FALSE(VPPauseMenuController::IS_PAUSED_FROM_END_GAME);
  EXPECT_FALSE(Find<Text>("End screen/Letter")->GetText().empty());
  ASSERT_TRUE(RunUntil([] { return VPPauseMenuController::IS_PAUSED_FROM_END_GAME; }, 5.0f));
}

// The credits' zoom waits on the song's own time, which a pause holds back.
TEST_F(CreditsStageTest, APauseHoldsTheZoomBackAsItHoldsTheSong) {
  BootToLevel("scenes/SCN_Credits");
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  ASSERT_TRUE(RunUntil([&] { return controller->TimeSinceSongStartSeconds() > 1.0; }, 10.0f));
  VPPauseMenuController::I->OpenMainMenu();
  ASSERT_TRUE(RunUntil([&] { return !controller->IsActiveAndEnabled(); }));
  RunSeconds(10.0f);
  ASSERT_TRUE(RunToEnd(VPPauseMenuController::I->ResumeGame()));
  const Ref<Transform> animation = Find("Credits animation")->GetTransform();
  const float startZ = animation->GetLocalPosition().z;
  ASSERT_TRUE(RunUntil([&] { return controller->TimeSinceSongStartSeconds() > 28.9; }, 40.0f));
  EXPECT_NEAR(animation->GetLocalPosition().z, startZ, 0.001f);
  ASSERT_TRUE(RunUntil([&] { return controller->TimeSinceSongStartSeconds() > 31.1; }, 5.0f));
  EXPECT_NEAR(animation->GetLocalPosition().z - startZ, 20.0f, 0.01f);
}

TEST_F(CreditsStageTest, AnIllustrationSentBackDuringItsPopKeepsTheScaleItWasSentBackWith) {
  BootToLevel("scenes/SCN_Credits");
  ZozivoRhythmGameCreditsController& credits = *ZozivoRhythmGameCreditsController::I;
  credits.meshDisplayScaleFactor = 5.0f;
  const Ref<Transform> record = Find("Record")->GetTransform();
  const Ref<Transform> bust = Find("Bust")->GetTransform();
  credits.PlaceIllustration(record, CreditsPlacement::Center, true);
  RunSeconds(0.5f);
  // The next credit in the middle sends the first one back before its pop has ended.
  credits.PlaceIllustration(bust, CreditsPlacement::Center, true);
  RunSeconds(2.0f);
  EXPECT_EQ(record->GetParent(), credits.MeshMapper()->GetTransform());
  EXPECT_TRUE(IsNear(record->GetLocalScale(), Vec3::One()));
  EXPECT_TRUE(IsNear(bust->GetLocalScale(), Vec3::One() * 5.0f));
}

}  // namespace
}  // namespace vp
