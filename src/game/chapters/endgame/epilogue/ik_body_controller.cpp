/*
 * Drives the targets of a body rig in two phases. The physics step looks up the player's hands and
 * head and eases the arm and head targets towards them; after each frame come the tremble offsets,
 * the haptic pulses, the hip position and the grip triggers. Drips run apart from both, started
 * and stopped by outside calls through handles kept per drip transform.
 */
#include "game/chapters/endgame/epilogue/ik_body_controller.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/particle_fx.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/haptics.h"
#include "game/shell/input/vp_input.h"

namespace vp {

namespace {

constexpr float kHeadFollowRate = 10.0f;   // per second
constexpr float kRightWristAngle = 75.0f;  // degrees
constexpr float kLeftWristAngle = 270.0f;
/// Past this share of its swing on either side, a wrist pulses its hand.
constexpr float kWristHapticThreshold = 0.2f;
/// A grip must exceed this to close the hand.
constexpr float kGripThreshold = 0.3f;

// Closes a fraction of the remaining gap per call: a rate of 10 with a step of 0.02 s covers 20
// percent. The fraction is not clamped, so rate times step has to stay at or below 1 for the
// follower not to overshoot.
void Follow(Transform& follower, const Transform& target, float rate, float step) {
  follower.SetPosition(LerpUnclamped(follower.GetPosition(), target.GetPosition(), rate * step));
  follower.SetRotation(SlerpUnclamped(follower.GetRotation(), target.GetRotation(), rate * step));
}

}  // namespace

VP_DESCRIBE(IKBodyController, Component) {
  VP_FIELDS(rightArmTarget, leftArmTarget, headTarget, righArmOffsetTarget, leftArmOffsetTarget,
            handAnimator, oghHip, hipChaser, delayPositionSpeed, drippingTrans, _amp, _frequency,
            _wristAmp, _wristFrequency, hapticAdded);
  VP_OPERATIONS(DripNow, StopDrips);
  VP_READOUT("dripping", self.drippingFX.size());
}

void IKBodyController::WhenWoken() {
  // DripNow writes by the index of drippingTrans, so the handle list needs the same length before
  // the first call.
  drippingFX.assign(drippingTrans.size(), nullptr);
  if (hipChaser) yHipPos = hipChaser->GetPosition().y;
}

void IKBodyController::DripNow() {
  for (size_t i = 0; i < drippingTrans.size(); ++i) {
    drippingFX[i] = VPParticleManager::PlayParticle(this, ParticleTypes::Drips, drippingTrans[i]);
  }
}

// Handles are null until the first DripNow. They are kept after stopping, so a repeated call stops
// the same instances again.
void IKBodyController::StopDrips() {
  for (const std::shared_ptr<ParticleFXInstance>& drip : drippingFX) {
    if (drip) drip->Stop();
  }
}

void IKBodyController::EveryPhysicsStep() {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  if (!globals || !globals->player) return;
  const VPPlayer& player = *globals->player;
  // Looked up anew each step, so a replaced hand is picked up. While a hand is missing, its arm
  // target keeps its last pose.
  rightHandTrans = player.rightMindHand ? player.rightMindHand->GetTransform() : nullptr;
  leftHandTrans = player.leftMindHand ? player.leftMindHand->GetTransform() : nullptr;
  headTrans = VPCameraAccess::Get().GetDataBodyHeadTransform();

  const float step = Time::Delta();
  if (rightArmTarget && rightHandTrans) {
    Follow(*rightArmTarget, *rightHandTrans, delayPositionSpeed, step);
  }
  if (leftArmTarget && leftHandTrans) {
    Follow(*leftArmTarget, *leftHandTrans, delayPositionSpeed, step);
  }
  if (headTarget && headTrans) Follow(*headTarget, *headTrans, kHeadFollowRate, step);
}

void IKBodyController::AfterFrame() {
  const float time = Time::Now();
  if (righArmOffsetTarget) Tremble(*righArmOffsetTarget, kRightWristAngle, time);
  if (leftArmOffsetTarget) Tremble(*leftArmOffsetTarget, kLeftWristAngle, time);

  // The same cosine that Tremble adds to both wrists, in degrees. With the default amplitude of 1,
  // the right hand pulses below -0.2 and the left above 0.2, so they alternate, each for about 44
  // percent of a cycle. An amplitude of 0.2 or less gives no pulse.
  const float wrist = std::cos(time * _wristFrequency) * _wristAmp;
  if (wrist < -kWristHapticThreshold) {
    VPInput::TriggerHaptic(hapticAdded, VPInput::Hand::right, HapticsPriority::BackgroundAdd);
  }
  if (wrist > kWristHapticThreshold) {
    VPInput::TriggerHaptic(hapticAdded, VPInput::Hand::left, HapticsPriority::BackgroundAdd);
  }

  if (hipChaser && oghHip) {
    const Vec3 hip = oghHip->GetPosition();
    // Follows the hip horizontally but keeps the height read on waking, so vertical hip motion
    // never reaches the chaser.
    hipChaser->SetPosition(Vec3(hip.x, yHipPos, hip.z));
  }

  SetHandTriggers(true);
  SetHandTriggers(false);
}

// Sets the values from absolute time instead of adding to them, so nothing drifts. Local y and the
// z angle are overwritten, the other axes kept. A base of 75 with an amplitude of 1 swings between
// 74 and 76 degrees.
void IKBodyController::Tremble(Transform& offsetTarget, float baseWristAngle, float time) const {
  Vec3 position = offsetTarget.GetLocalPosition();
  position.y = std::sin(time * _frequency) * _amp;
  offsetTarget.SetLocalPosition(position);
  Vec3 euler = offsetTarget.GetLocalEuler();
  euler.z = std::cos(time * _wristFrequency) * _wristAmp + baseWristAngle;
  offsetTarget.SetLocalEuler(euler);
}

void IKBodyController::SetHandTriggers(bool isRight) const {
  if (!handAnimator) return;
  const bool closed = VPInput::GetGripTrigger(isRight ? VPInput::Hand::right
                                                      : VPInput::Hand::left) > kGripThreshold;
  const NameHash up = isRight ? NameHash("RHandUp") : NameHash("LHandUp");
  const NameHash close = isRight ? NameHash("RClose") : NameHash("LClose");
  handAnimator->SetTrigger(closed ? close : up);
  // A trigger stays set until a transition consumes it, so the opposite one is cleared every
  // frame; otherwise a stale one could flip the hand later.
  handAnimator->ResetTrigger(closed ? up : close);
}

}  // namespace vp
