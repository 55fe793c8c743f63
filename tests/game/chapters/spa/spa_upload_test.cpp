#include "support/upload_test.h"

#include "engine/input/input.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"

namespace vp {
namespace {

class SpaUploadTest : public UploadTest {};

// The mech arrives on the stage's trigger, so the song starts by itself; the headset it offers at
// the end goes on by itself and leads on to the juggernaut's chase.
TEST_F(SpaUploadTest, RezovudovsSongStartsOnArrivalAndItsHeadsetTakesThePlayerToTheJuggernaut) {
  BootToLevel("scenes/SCN_UploadRezovudov");
  const Ref<VPRhythmGameController> controller =
      UploadAt(VPMilestone::_070_Upload_Rezovudov, "rhythm/rezovudov_song");
  ASSERT_NO_FATAL_FAILURE(PlaySongOut(*controller, 12));
  // The offered headset flies onto the face of the player who stands on the stage.
  TakeOfferedHeadsetTo("Rezovudov's headset", false,
                       VPMilestone::_075_RezovudovWellness_PostUpload);
}

// As a player did by hand at a desk: W held while the stage has the mech and the song plays keeps
// it before the lanes, as the stage holds it, and the headset still goes on once the song is over.
TEST_F(SpaUploadTest, AMechThatWHeldDuringTheSongKeepsToTheStageAndStillTakesTheHeadset) {
  UseFlatScreen();
  BootToLevel("scenes/SCN_UploadRezovudov");
  const Ref<VPRhythmGameController> controller =
      UploadAt(VPMilestone::_070_Upload_Rezovudov, "rhythm/rezovudov_song");
  ASSERT_TRUE(RunUntil(
      [] { return Find<MergeRhythmGameSequence>("Upload sequence")->IsPlayingOrPaused(); }, 10.0f));
  RunSeconds(1.0f);
  const Vec3 stood = Mech().GetRootPosition();
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(6.0f);
  EXPECT_LT(Distance(Mech().GetRootPosition(), stood), 0.05f);
  Input::Feed::SetKey(Key::W, false);
  ASSERT_TRUE(RunUntil(
      [&] {
        return controller->CurrentPlayStatus() == QMRhythmGameController::PlayStatus::Finished;
      },
      40.0f));
  TakeOfferedHeadsetTo("Rezovudov's headset", false,
                       VPMilestone::_075_RezovudovWellness_PostUpload);
}

}  // namespace
}  // namespace vp
