/*
 * Boots the game with one looping music event that starts when enabled, and checks that the
 * volume, the listener's position and the low-pass setting reach the objects that use them.
 */
#include "engine/audio/audio_mixer.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_listener.h"
#include "game/audio/vp_audio_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

using BootedAudioTest = GameTest;

TEST_F(BootedAudioTest, ALevelsMusicPlaysAtTheSettingsVolumeAndIsHeardFromTheCamera) {
  BootWith(R"({"name": "Theme", "components": {"VPMusicEvent":
      {"sound": "@sounds/music_calm", "playSelfOnEnable": true, "data": {"eventType": "Loop"}}}})");
  RunSeconds(0.3f);
  // The scene's data gives only the event type, so the 0.7 is not written in the scene itself.
  EXPECT_FLOAT_EQ(Find<VPMusicEvent>("Theme")->GetLastAttachedEmitter()->GetTotalVolume(), 0.7f);
  EXPECT_TRUE(
      IsNear(VPAudioListener::GetListenerPosition(), VPCameraAccess::Get().GetPosition(false)));

  VPGlobals::I->audioManager->SetLowpassFilter(4000.0f);
  EXPECT_EQ(VPGlobals::I->audioMixer->GetFloat("lowpass"), 4000.0f);
}

}  // namespace
}  // namespace vp
