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
  /// Measures this frame's movement, once a frame, whether this tracker's own frame update or a
  /// note that reads the swing before it comes first.
  void TrackThisFrame();
  /// Where the tracked point was when the frame before this one measured it, and where it is:
  /// the path that the hand swept during this frame.
  Vec3 PathStart() const { return positionBeforeThisFrame; }
  Vec3 PathEnd() const { return _positionLastFrame; }
  /// Metres from the tracked point that the hand touches notes within.
  float GetReach() const;

 private:
  VP_DESCRIBED(VPRhythmGameHandEffect);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenParentChanged() override;
  void EveryFrame() override { TrackThisFrame(); }
  void StartPathHere();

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
  Vec3 positionBeforeThisFrame;
  int trackedFrame = -1;
};

}  // namespace vp
