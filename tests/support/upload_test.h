#pragma once

#include <string_view>

#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/shell/milestones/vp_milestone.h"
#include "support/player_test.h"

namespace vp {

/// The booted game on an upload's stage, whose song the player leaves unplayed.
class UploadTest : public PlayerTest {
 protected:
  /// Whether the story stands at that milestone.
  static bool AtMilestone(VPMilestone milestone);

  /// The stage's "Rhythm controller", after checking that the story stands at the upload's
  /// milestone and that the controller holds the song of that content path.
  static Ref<VPRhythmGameController> UploadAt(VPMilestone milestone, std::string_view songPath);

  /// Waits for the song to start and play out with no note struck, and checks that it held that
  /// many notes. Call it under `ASSERT_NO_FATAL_FAILURE`.
  static void PlaySongOut(const VPRhythmGameController& controller, int notes);

  /// Waits for the headset that the stage offers once the song is over, puts it on unless the
  /// stage does that itself, and checks that it takes the story to the next milestone. Call it
  /// under `ASSERT_NO_FATAL_FAILURE`.
  static void TakeOfferedHeadsetTo(std::string_view headsetName, bool putItOn, VPMilestone next);
};

}  // namespace vp
