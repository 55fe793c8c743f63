#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class VPRhythmGameManager;

/// Rides on a mech hand during a song and measures its swing: the average speed over the last few
/// frames and the direction of its last movement.
class VPRhythmGameHandEffect final : public Component {
 public:
  bool IsLeftHand() const { return _isLeftHand; }
  bool IsRightHand() const { return !_isLeftHand; }
  /// Metres a second.
  float AverageRecentVelocity() const;
  Vec3 NormalizedSwingDirection() const { return _directionLastFrame.Normalized(); }
  void SetManager(Ref<VPRhythmGameManager> manager) { _manager = manager; }

 private:
  VP_DESCRIBED(VPRhythmGameHandEffect);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenParentChanged() override;
  void EveryFrame() override;

  bool _isLeftHand = false;
  Ref<Transform> _velocityTrackPoint;
  Ref<ParticleSystem> _particleSystem;
  Vec3 _positionLastFrame;
  /// A ring of the latest speeds, at most `_numberOfSamplesToTrackForAverage`.
  std::vector<float> _velocityOverLastFrame;
  size_t nextSample = 0;
  /// The last frame's movement that was not zero.
  Vec3 _directionLastFrame;
  int _numberOfSamplesToTrackForAverage = 5;
  Ref<VPRhythmGameManager> _manager;
};

}  // namespace vp
