/*
 * Follows an upload stage through to the next milestone by running frames and polling the game's
 * state within time limits. UploadAt yields the controller that PlaySongOut watches, and
 * TakeOfferedHeadsetTo then covers the way onward. A fatal check that fails returns from its own
 * method only.
 */
#include "support/upload_test.h"

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {

using PlayStatus = QMRhythmGameController::PlayStatus;

bool UploadTest::AtMilestone(VPMilestone milestone) {
  // False while there is no manager, so the milestone can be polled before one exists.
  return MilestoneManager::Instance &&
         MilestoneManager::Instance->GetCurrentMilestone() == milestone;
}

Ref<VPRhythmGameController> UploadTest::UploadAt(VPMilestone milestone, std::string_view songPath) {
  EXPECT_TRUE(AtMilestone(milestone));
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  const Ref<VPSongData> song = *Content::Load<VPSongData>(songPath);
  // Compares the objects themselves, so an equal copy of the song would not pass.
  EXPECT_EQ(controller->SongData().Get(), song.Get());
  return controller;
}

void UploadTest::PlaySongOut(const VPRhythmGameController& controller, int notes) {
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Playing; }, 15.0f));
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Finished; }, 30.0f));
  // Every note is graded, struck or not.
  EXPECT_EQ(controller.ScoreGradeCountF(), notes);
}

void UploadTest::TakeOfferedHeadsetTo(std::string_view headsetName, bool putItOn,
                                      VPMilestone next) {
  const Ref<VPHeadset> headset = Find<VPHeadset>(headsetName);
  ASSERT_TRUE(RunUntil([&] { return headset->GetSceneObject()->IsActiveInHierarchy(); }, 5.0f));
  if (putItOn) {
    headset->AttachToFace(false);
  } else {
    // A headset that goes on by itself waits while the song's result card is read.
    RunSeconds(3.0f);
    EXPECT_FALSE(VPChangeScenes::IsChangingScenes) << "the result card was cut short";
  }
  // The scene change must begin within 6 seconds; the milestone then has up to 30 more to arrive.
  ASSERT_TRUE(RunUntil([] { return VPChangeScenes::IsChangingScenes; }, 6.0f));
  EXPECT_TRUE(RunUntil([&] { return AtMilestone(next); }, 30.0f));
}

}  // namespace vp
