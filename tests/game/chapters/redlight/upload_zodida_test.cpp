#include "support/upload_test.h"

namespace vp {
namespace {

class UploadZodidaTest : public UploadTest {};

// The merge in her bath puts the mech on the stage's trigger, so the song starts by itself; the
// headset it offers at the end goes on by itself and brings the mech back to her compound.
TEST_F(UploadZodidaTest, ZodidasSongStartsOnArrivalAndItsHeadsetTakesThePlayerBackToTheCompound) {
  BootToLevel("scenes/SCN_UploadZodida");
  const Ref<VPRhythmGameController> controller =
      UploadAt(VPMilestone::_220_Upload_Zodida, "rhythm/zodida_song");
  ASSERT_NO_FATAL_FAILURE(PlaySongOut(*controller, 12));
  TakeOfferedHeadsetTo("Zodida's headset", false,
                       VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
}

}  // namespace
}  // namespace vp
