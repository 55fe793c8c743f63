#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"

namespace vp {

class Animator;
class BaseNpcLocomotion;
class VPNpc;

/// Dresses movement up. The locomotion calls it each frame after its own step.
class BaseLocomotionVisuals : public Component {
 public:
  void Initialize(Ref<Transform> meshPivot, Ref<BaseNpcLocomotion> locomotion, Ref<VPNpc> vpNpc);
  void UpdateVisuals() { OnUpdateVisuals(); }
  virtual bool GetAnimator(Ref<Animator>& animator) const;

  Ref<Transform> MeshPivot;
  Ref<BaseNpcLocomotion> Locomotion;

 protected:
  virtual void OnInitialize(Ref<VPNpc> vpNpc) = 0;
  virtual void OnUpdateVisuals() = 0;

 private:
  VP_DESCRIBED(BaseLocomotionVisuals);
};

/// Hops while the character moves. A hop that has begun always lands.
class JumpLocomotionVisuals final : public BaseLocomotionVisuals {
 public:
  float GetCycleDuration() const { return jumpMotionDuration + jumpRestDuration; }

 private:
  VP_DESCRIBED(JumpLocomotionVisuals);

  void OnInitialize(Ref<VPNpc> vpNpc) override;
  void OnUpdateVisuals() override;

  float jumpMotionDuration = 0.4f;
  float jumpRestDuration = 0.1f;  // passes at double speed
  Curve normalizedJumpHeightOverTime{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
  float jumpMaxHeight = 0.5f;

  float meshPivotBaseY = 0.0f;
  float jumpTimer = 0.0f;
};

/// Turns a part of the body by a fixed angle while the character moves fast.
class TwistLocomotionVisuals final : public BaseLocomotionVisuals {
 private:
  VP_DESCRIBED(TwistLocomotionVisuals);

  void OnInitialize(Ref<VPNpc> vpNpc) override { _npc = vpNpc; }
  void OnUpdateVisuals() override;

  Ref<Transform> _twistRoot;
  float _minVelocityMag = 0.5f;
  float _maxTwistOffset = 0.0f;  // degrees
  float _twistSpeed = 30.0f;

  Ref<VPNpc> _npc;
  int _currentTwistDirection = -1;
  float _currentTwistOffset = 0.0f;
};

/// Only keeps time: the sway is not applied.
class SwayLocomotionVisuals final : public BaseLocomotionVisuals {
 private:
  VP_DESCRIBED(SwayLocomotionVisuals);

  void OnInitialize(Ref<VPNpc> /*vpNpc*/) override {}
  void OnUpdateVisuals() override;

  float _maxSwayAmount = 0.0f;
  float _swayFrequency = 0.0f;
  Curve _normalizedSwayCurve{{{0.0f, 0.0f}, {0.33333f, 1.0f}, {0.66666f, -1.0f}, {1.0f, 0.0f}}};

  float _swayTimer = 0.0f;
};

}  // namespace vp
