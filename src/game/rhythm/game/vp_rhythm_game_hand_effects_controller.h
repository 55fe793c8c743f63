#pragma once

#include <array>

#include "engine/scene/component.h"

namespace vp {

class VPRhythmGameHandEffect;
class VPRhythmGameManager;

/// Mounts the two swing trackers on the mech's hands for the length of a song.
class VPRhythmGameHandEffectsController final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) { _manager = manager; }
  void AttachToMech();
  void RemoveFromMech();
  /// The left hand's tracker and the right's.
  std::array<Ref<VPRhythmGameHandEffect>, 2> Trackers() const {
    return {_leftHandVisuals, _rightHandVisuals};
  }

 private:
  VP_DESCRIBED(VPRhythmGameHandEffectsController);

  void WhenWoken() override;

  Ref<VPRhythmGameHandEffect> _leftHandVisuals;
  Ref<VPRhythmGameHandEffect> _rightHandVisuals;
  Ref<VPRhythmGameManager> _manager;
};

}  // namespace vp
