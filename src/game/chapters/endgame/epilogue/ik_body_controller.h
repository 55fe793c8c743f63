#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class Animator;
class ParticleFXInstance;

/// Vudav's body in the epilogue, seen where the data hands would be: its arm and head targets
/// follow the player's hands and head, its hands close with the grips, its arms and wrists tremble
/// slowly with a pulse at each wrist's extreme, its hips stay level, and it drips goo on request.
/// The rig and its solver are content; this moves only the targets.
class IKBodyController final : public Component {
 public:
  Ref<Transform> rightArmTarget;
  Ref<Transform> leftArmTarget;
  Ref<Transform> headTarget;
  /// The trembling moves these.
  Ref<Transform> righArmOffsetTarget;
  Ref<Transform> leftArmOffsetTarget;
  Ref<Animator> handAnimator;
  Ref<Transform> oghHip;
  Ref<Transform> hipChaser;
  float delayPositionSpeed = 0.0f;  ///< the arms' follow rate per second
  std::vector<Ref<Transform>> drippingTrans;
  float _amp = 1.0f;
  float _frequency = 0.1f;  ///< radians a second
  float _wristAmp = 1.0f;   ///< degrees
  float _wristFrequency = 0.1f;
  float hapticAdded = 10.0f;

  void DripNow();
  /// Particles already out finish falling.
  void StopDrips();

  const std::vector<std::shared_ptr<ParticleFXInstance>>& GetDrips() const { return drippingFX; }

 private:
  VP_DESCRIBED(IKBodyController);

  void WhenWoken() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;

  void Tremble(Transform& offsetTarget, float baseWristAngle, float time) const;
  void SetHandTriggers(bool isRight) const;

  Ref<Transform> rightHandTrans;
  Ref<Transform> leftHandTrans;
  Ref<Transform> headTrans;
  float yHipPos = 0.0f;
  std::vector<std::shared_ptr<ParticleFXInstance>> drippingFX;  // one per drip transform
};

}  // namespace vp
