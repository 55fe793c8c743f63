/*
 * Moves parts of a character's body on top of its locomotion. Initialize hands over the pivot and
 * the locomotion first, and each later UpdateVisuals reads the velocity and turns a timer or an
 * angle into a local pose.
 */
#include "game/npc/locomotion/locomotion_visuals.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vector_helpers.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {
namespace {

constexpr float kTwistArrival = 0.1f;  // degrees

}  // namespace

VP_DESCRIBE(BaseLocomotionVisuals, Component) {}

void BaseLocomotionVisuals::Initialize(Ref<Transform> meshPivot, Ref<BaseNpcLocomotion> locomotion,
                                       Ref<VPNpc> vpNpc) {
  MeshPivot = meshPivot;
  Locomotion = locomotion;
  // Comes last because an override may already read MeshPivot, as the hop does for its resting
  // height.
  OnInitialize(vpNpc);
}

bool BaseLocomotionVisuals::GetAnimator(Ref<Animator>& animator) const {
  animator = nullptr;
  return false;
}

VP_DESCRIBE(JumpLocomotionVisuals, BaseLocomotionVisuals) {
  VP_FIELDS(jumpMotionDuration, jumpRestDuration, normalizedJumpHeightOverTime, jumpMaxHeight);
}

void JumpLocomotionVisuals::OnInitialize(Ref<VPNpc> /*vpNpc*/) {
  meshPivotBaseY = MeshPivot->GetLocalPosition().y;
}

void JumpLocomotionVisuals::OnUpdateVisuals() {
  const auto advance = [&] {
    jumpTimer = std::fmod(jumpTimer + Time::Delta(), GetCycleDuration());
  };
  const bool didWalkThisFrame = !ZoExtensions::IsZeroLength(Locomotion->GetVelocity());
  if (didWalkThisFrame) {
    // Within the rest the timer advances twice a frame, so the default 0.1 seconds pass in 0.05.
    if (jumpTimer > jumpMotionDuration) advance();
    advance();
  } else if (jumpTimer > 0.0f && jumpTimer < jumpMotionDuration) {
    jumpTimer += Time::Delta();
    // A hop that lands after the character has stopped rewinds the timer, so the next walk starts
    // with a fresh hop.
    if (jumpTimer > jumpMotionDuration) jumpTimer = 0.0f;
  }
  // With the defaults, a timer of 0.2 gives 0.2 / 0.4 = 0.5, the curve's peak, and lifts the pivot
  // 0.5 above its base.
  const float height = normalizedJumpHeightOverTime.Evaluate(jumpTimer / jumpMotionDuration);
  MeshPivot->SetLocalPosition(
      MeshPivot->GetLocalPosition().WithY(meshPivotBaseY + jumpMaxHeight * height));
}

VP_DESCRIBE(TwistLocomotionVisuals, BaseLocomotionVisuals) {
  VP_FIELDS(_twistRoot, _minVelocityMag, _maxTwistOffset, _twistSpeed);
}

void TwistLocomotionVisuals::OnUpdateVisuals() {
  const bool isSlow = _npc->locomotion->GetVelocity().Length() < _minVelocityMag;
  const float target = isSlow ? 0.0f : _maxTwistOffset;
  const float share = _twistSpeed * Time::Delta();
  // At 60 frames a second the default share is 30 / 60 = 0.5, so the offset halves its gap to the
  // target each frame.
  _currentTwistOffset = Math::Lerp(_currentTwistOffset, target, share);
  _twistRoot->SetLocalRotation(
      Lerp(_twistRoot->GetLocalRotation(), Quat::Euler(0.0f, _currentTwistOffset, 0.0f), share));
  if (Math::Abs(_currentTwistOffset - target) < kTwistArrival) _currentTwistDirection *= -1;
}

VP_DESCRIBE(SwayLocomotionVisuals, BaseLocomotionVisuals) {
  VP_FIELDS(_maxSwayAmount, _swayFrequency, _normalizedSwayCurve);
}

void SwayLocomotionVisuals::OnUpdateVisuals() { _swayTimer += Time::Delta(); }

}  // namespace vp
