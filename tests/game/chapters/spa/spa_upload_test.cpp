#include "engine/content/content.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

bool AtMilestone(VPMilestone milestone) {
  return MilestoneManager::Instance &&
         MilestoneManager::Instance->GetCurrentMilestone() == milestone;
}

class SpaUploadTest : public PlayerTest {};

// The mech arrives on the stage's trigger, so the song starts by itself; the headset it offers at
// the end goes on by itself and leads on to the juggernaut's chase.
TEST_F(SpaUploadTest, RezovudovsSongStartsOnArrivalAndItsHeadsetTakesThePlayerToTheJuggernaut) {
  BootToLevel("scenes/SCN_UploadRezovudov");
  ASSERT_TRUE(AtMilestone(VPMilestone::_070_Upload_Rezovudov));
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  const Ref<VPSongData> song = *Content::Load<VPSongData>("rhythm/rezovudov_song");
  EXPECT_EQ(controller->SongData().Get(), song.Get());

  ASSERT_TRUE(
      RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Playing; }, 15.0f));
  ASSERT_TRUE(
      RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Finished; }, 30.0f));
  // Twelve touch notes, none of them struck.
  EXPECT_EQ(controller->ScoreGradeCountF(), 12);
  // The offered headset flies onto the face of the player who stands on the stage.
  const Ref<VPHeadset> headset = Find<VPHeadset>("Rezovudov's headset");
  ASSERT_TRUE(RunUntil([&] { return headset->GetSceneObject()->IsActiveInHierarchy(); }, 5.0f));
  ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }, 6.0f));
  EXPECT_TRUE(
      RunUntil([] { return AtMilestone(VPMilestone::_075_RezovudovWellness_PostUpload); }, 30.0f));
}

}  // namespace
}  // namespace vp
