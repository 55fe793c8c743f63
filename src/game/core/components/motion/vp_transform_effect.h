#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class PunchCollider;

/// Wobbles a transform after a hit, and settles it exactly on the pose that it started with.
class VPTransformEffect final : public Component {
 public:
  Ref<Transform> _root;
  float _sineSpeed = 0.0f;       ///< Radians per second.
  float _maxForce = 1.0f;        ///< The most that a punch gives.
  float _forceReduction = 0.1f;  ///< From a punch's speed to its magnitude.
  Vec3 _defaultDirection = Vec3::Back();
  float _defaultMagnitude = 5.0f;
  float _activeMagnitudeDecay = 0.95f;   ///< Per frame, whatever the frame's length.
  Ref<PunchCollider> _usePunchCollider;  ///< Optional: its punches count as hits.
  /// The two extremes of each offset, at magnitude 1. Every hit overwrites those of the position.
  Vec3 _minPosOffset;
  Vec3 _maxPosOffset;
  Vec3 _minRotOffset;
  Vec3 _maxRotOffset;
  float _minScaleOffset = 0.0f;
  float _maxScaleOffset = 0.0f;

  void Hit();
  void HitWithForce(Vec3 force);
  /// `direction` is in world space. A hit during a wobble replaces it.
  void HitFromDirectionWithMagnitude(Vec3 direction, float force);
  void OnPunchCollider(const Collision& collision);

 private:
  VP_DESCRIBED(VPTransformEffect);

  void WhenStarted() override;
  Routine C_Wobble();
  /// `swing` runs from 0 at one extreme to 1 at the other.
  void Displace(float swing, float magnitude);
  void RecordRestPose();

  Vec3 basePos;
  Quat baseRot;
  Vec3 baseScale;
  bool hasRestPose = false;
  float _activeMagnitude = 0.0f;
  float _activeTime = 0.0f;
  RoutineHandle _updateRoutine;
};

}  // namespace vp
