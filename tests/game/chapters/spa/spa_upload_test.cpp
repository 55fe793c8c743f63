#include "support/upload_test.h"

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

}  // namespace
}  // namespace vp
