#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "support/upload_test.h"

namespace vp {
namespace {

class UploadBushTest : public UploadTest {};

TEST_F(UploadBushTest, VuzisSongPlaysToItsEndAndTheHeadsetTakesThePlayerBackToTheLabs) {
  BootToLevel("scenes/SCN_UploadBush");
  const Ref<VPRhythmGameController> controller =
      UploadAt(VPMilestone::_110_Upload_Bush, "rhythm/bush_song");
  Find<MergeRhythmGameSequence>("Upload sequence")->OvelEventTryStartSequence();
  ASSERT_NO_FATAL_FAILURE(PlaySongOut(*controller, 15));
  // The mech stands on the stage, where the offered headset flies onto the player's face.
  TakeOfferedHeadsetTo("Vuzi's headset", false, VPMilestone::_120_Lab_Escape);
}

}  // namespace
}  // namespace vp
