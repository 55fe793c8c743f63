#pragma once

#include "engine/scene/event.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

/// The way into the district's larvae arena, from the first rejection to the admission.
class ArenaAdmittanceSequence final : public VPScriptedSequence {
 public:
  enum class SequenceProgressState {
    None,
    AwaitInitialRejection,
    GatherLooseLarvae,
    BuildDeviceForBush,
    CaptureFirstLarvae,
    BringCapturedToBouncer,
    GotIntoArena,
    AdmittedToTucson
  };

  /// With the saved progress after every load, and with AdmittedToTucson when the arena is won.
  Event<SequenceProgressState> onProgress;

 private:
  VP_DESCRIBED(ArenaAdmittanceSequence);
  // TODO(redlight): the admittance's progress, save, body and arena outcomes.
};
VP_ENUM(ArenaAdmittanceSequence::SequenceProgressState, None, AwaitInitialRejection,
        GatherLooseLarvae, BuildDeviceForBush, CaptureFirstLarvae, BringCapturedToBouncer,
        GotIntoArena, AdmittedToTucson);

}  // namespace vp
