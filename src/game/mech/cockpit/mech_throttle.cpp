/*
 * Turns the swing of a hand into discrete stages by moving the target angle of a hinge's spring.
 * Waking lays the stages out as adjoining arcs and enters neutral. From then on, each physics step
 * with a player's hand on the lever measures the swing since the last shift, then boosts, changes
 * stage or only leans the spring toward a neighbour. The stage changes in SetStage alone, which
 * updates labels, glows, buttons and spring together and raises changedGears, the flag by which
 * the step learns of it.
 */
#include "game/mech/cockpit/mech_throttle.h"

#include "engine/audio/spatial_audio_source.h"
#include "engine/base/log.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/math/vector_helpers.h"
#include "game/mech/cockpit/control_feedback.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kDimLabelAlpha = 0.4f;
/// Degrees beyond a stage's edge at which it gives way.
constexpr float kShiftMargin = 1.0f;

}  // namespace

VP_DESCRIBE(MechThrottle::ThrottleStageData) { VP_FIELDS(sizeDegrees, textMesh, glowObj); }

VP_DESCRIBE(MechThrottle, VPObjectBehavior) {
  VP_FIELDS(lowestStageBottomLocator, handleTopTransform, boostButton, reverseButton, switchSound,
            enterBoostSound, stageData, sensitivity, gearSwitchHintAmount,
            boostButtonPushInTranslation);
  VP_OPERATIONS(ResetLever);
  VP_READOUT("currentLeverStage", self.GetStage());
}

void MechThrottle::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  hinge = FindComponent<HingeJoint>();
  powerSparks = FindInChildren<ParticleSystem>();
  LayOutStages();
  // Both rest positions must be read before SetStage, which places the reverse button relative to
  // its own. The stages must be laid out by then too, since SetStage aims the spring at a centre.
  originalBoostButtonLocalPos = boostButton->GetLocalPosition();
  originalRevButtonLocalPos = reverseButton->GetLocalPosition();
  SetStage(Stage::Neutral, true, false);
}

void MechThrottle::LayOutStages() {
  const Transform& base = *hinge->GetConnectedBody()->GetTransform();
  // The stages stack upward from this angle. With the locator at -40 degrees and sizes of 20, the
  // first runs from -40 to -20 with its centre at -30, and the second starts at -20.
  float degrees = SignedAngle(
      base.GetUp(), lowestStageBottomLocator->GetPosition() - base.GetPosition(), base.GetRight());
  int index = 0;
  for (ThrottleStageData& data : stageData) {
    data.index = index++;
    // The position in the list decides the stage, so entries must stand in enum order;
    // GetStageData indexes by the same number.
    data.stage = static_cast<Stage>(data.index);
    data.startDegrees = degrees;
    data.centerDegrees = degrees + data.sizeDegrees / 2.0f;
    data.endDegrees = degrees += data.sizeDegrees;
  }
}

void MechThrottle::SetStage(Stage newStage, bool force, bool withFeedback) {
  if (newStage == currentLeverStage && !force) return;
  if (withFeedback) {
    switchSound->Play();
    powerSparks->Play();
    if (baseObj->IsGrabbedByPlayer()) {
      baseObj->grabbingPlayerHands.front()->HandleTriggeredHapticThing(1.0f);
    }
  }
  changedGears = true;
  currentLeverStage = newStage;
  for (const ThrottleStageData& data : stageData) {
    data.glowObj->SetActive(data.stage == newStage);
    data.textMesh->SetAlpha(data.stage == newStage ? 1.0f : kDimLabelAlpha);
  }
  const bool isReverse = newStage == Stage::Reverse;
  boostButton->GetSceneObject()->SetActive(newStage == Stage::D2);
  reverseButton->GetSceneObject()->SetActive(isReverse);
  reverseButton->SetLocalPosition(originalRevButtonLocalPos +
                                  Vec3::Left() * (isReverse ? boostButtonPushInTranslation : 0.0f));
  SetSpringTarget(GetStageData().centerDegrees);
}

void MechThrottle::SetSpringTarget(float degrees) {
  HingeJoint::Spring jointSpring = hinge->GetSpring();
  jointSpring.targetAngle = degrees;
  hinge->SetSpring(jointSpring);
}

void MechThrottle::SetBoosting(bool boosting) {
  if (boosting && !isBoosting) {
    enterBoostSound->Play();
    powerSparks->Play();
  }
  isBoosting = boosting;
  boostButton->SetLocalPosition(originalBoostButtonLocalPos +
                                Vec3::Right() * (boosting ? boostButtonPushInTranslation : 0.0f));
}

void MechThrottle::OnGrabInitialize(IGrabber& newGrabber) {
  if (!newGrabber.IsPlayerHand()) {
    Log::Error("Cannot grab mech throttle with non-player hand");
    return;
  }
  pivotToHand = handleTopTransform->GetPosition() - GetTransform()->GetPosition();
  // The pivot is shifted so that the hand counts as sitting exactly on the handle top, wherever it
  // took hold; the swing therefore starts at zero.
  handPivotCenter = newGrabber.GetGrabAnchor().position - pivotToHand;
  lastChangeGrabAng = 0.0f;
}

bool MechThrottle::IsTriggerHeld() const {
  return std::ranges::any_of(baseObj->grabbingPlayerHands, [](Ref<IGrabber> hand) {
    return VPInput::GetButton(VPInput::Intent::PrimaryToolAction, hand->GetHandSide());
  });
}

/// Lever degrees since the last change of stage.
float MechThrottle::GetHandAngle() const {
  const Vec3 toHand = baseObj->grabbers.at(0)->GetGrabAnchor().position - handPivotCenter;
  const float swing =
      ZoExtensions::SignedAngleOnPlane(pivotToHand, toHand, GetTransform()->GetRight());
  return sensitivity * swing - lastChangeGrabAng;
}

void MechThrottle::OnGrabFixedUpdate() {
  if (!baseObj->IsGrabbedByPlayer()) return;
  changedGears = false;
  if (currentLeverStage == Stage::D2) SetBoosting(IsTriggerHeld());
  if (isBoosting) return;

  const float angle = GetHandAngle();
  const float halfWidth = GetStageData().sizeDegrees / 2.0f;
  const float threshold = halfWidth + kShiftMargin;
  const bool isInDrive = currentLeverStage > Stage::Neutral;
  if (!isInDrive && UpdateReverse(angle < -threshold)) return;
  if (isInDrive || (currentLeverStage == Stage::Neutral && angle > 0.0f)) Shift(angle, threshold);
  if (changedGears) return;

  // Maps the angle to -1..1 across the band. For a 20 degree stage the threshold is 11, so 5.5
  // degrees gives a lean of 0.5 and, at a hint of 0.8, a target 4 degrees past the centre.
  const float lean = 2.0f * Math::InverseLerp(-threshold, threshold, angle) - 1.0f;
  SetSpringTarget(GetStageData().centerDegrees + gearSwitchHintAmount * lean * halfWidth);
}

/// True when it went into reverse or out of it.
bool MechThrottle::UpdateReverse(bool isPulledBack) {
  const bool isOffered = isPulledBack || currentLeverStage == Stage::Reverse;
  // Has to precede SetStage, which hides the button again on leaving reverse. When the stage stays
  // neutral, SetStage returns early and this line alone decides.
  reverseButton->GetSceneObject()->SetActive(isOffered);
  SetStage(isOffered && IsTriggerHeld() ? Stage::Reverse : Stage::Neutral, false, true);
  return changedGears;
}

void MechThrottle::Shift(float handAngle, float threshold) {
  if (Math::Abs(handAngle) <= threshold) return;
  const int next = GetStageData().index + (handAngle > 0.0f ? 1 : -1);
  if (next < 0 || next >= std::ssize(stageData)) return;
  SetStage(stageData[next].stage, false, true);
  // Rebases by the threshold of the stage just left and keeps the excess: at 11.5 over a threshold
  // of 11, the new stage starts at 0.5. Going back takes a swing past the negative threshold, so
  // the lever does not flicker at an edge.
  lastChangeGrabAng += Math::Sign(handAngle) * threshold;
}

void MechThrottle::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  // Reverse lasts only as long as the grip, while D1 and D2 stay engaged. The last line takes out
  // any lean the hand had caused.
  if (currentLeverStage == Stage::Reverse) SetStage(Stage::Neutral, false, true);
  SetBoosting(false);
  SetSpringTarget(GetStageData().centerDegrees);
}

void MechThrottle::ResetLever() {
  SetBoosting(false);
  SetStage(Stage::Neutral, true, false);
  ControlFeedback::DropPlayerHands(*baseObj);
}

void MechThrottle::OnControlAreaEnter() { baseObj->ungrabbable = false; }

void MechThrottle::OnControlAreaExit() {
  ControlFeedback::DropPlayerHands(*baseObj);
  baseObj->ungrabbable = true;
}

}  // namespace vp
