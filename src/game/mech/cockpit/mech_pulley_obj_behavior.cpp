/*
 * Turns the pull on a hanging handle into `pulleyDistance` and runs the quick-turn button on it.
 * While the handle is held, each physics step measures the pull, rumbles with its change, moves
 * the button through Disabled, Enabled and Pressed, and applies the boost last. Letting go sets
 * the pull to zero and disables the button. Coming out, stowing and locking are left to the arm
 * handle, and `IsLocked` also guards against having none.
 */
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/cockpit/control_feedback.h"
#include "game/objects/controls/controller_state_indicator.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {
namespace {

using ArmState = MechArmHandle::ArmState;
namespace Materials = VPMaterialManagerExtensions;

constexpr float kPullPerMetre = 0.125f;
constexpr float kMaxRumblePerPull = 100.0f;
constexpr float kMaxIdleRumble = 0.05f;
constexpr Color kGlow{1.0f, 1.0f, 0.333f};

}  // namespace

VP_DESCRIBE(MechPulleyObjBehavior, VPObjectBehavior) {
  VP_FIELDS(ButtonStateIndicator, ButtonPressClickIntensity, ButtonEnableClickIntensity,
            ButtonReleaseClickIntensity, EnterQuickTurnSound, LeaveQuickTurnSound,
            QuickTurnEnableSound, QuickTurnBuzzFrequency, QuickTurnEnableThreshold,
            QuickTurnEnableSpeedBoost, armHandle);
  VP_OPERATIONS(Reset, SetLocked);
  VP_READOUT("pulleyDistance", self.pulleyDistance);
}

void MechPulleyObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  startingLocalPosition = GetTransform()->GetLocalPosition();
  startingLocalRotation = GetTransform()->GetLocalRotation();
  if (!armHandle) armHandle = FindComponent<MechArmHandle>();

  const auto& indicators = ButtonStateIndicator->Indicators;
  // `at` throws if there are fewer than two indicators, since both button renderers are needed.
  for (size_t i = 0; i < buttonRs.size(); ++i) {
    buttonRs[i] = indicators.at(i).IndicatorTransform->FindComponent<Renderer>();
  }
  // Switches off every second indicator, among them the one that holds the second button renderer.
  // `PlayButtonFeedback` therefore skips inactive renderers.
  for (size_t i = 1; i < indicators.size(); i += 2) {
    indicators[i].IndicatorTransform->GetSceneObject()->SetActive(false);
  }
  // The base material is read before the instance is made, and then put back on both renderers.
  // The yellow override below goes to the instance alone, so the button looks plain until it is
  // enabled.
  buttonBaseMat = Materials::GetBaseMaterial(buttonRs[0]);
  buttonDynMat = Materials::AssignMaterialInstance(buttonRs[0]);
  SetButtonMat(buttonBaseMat);
  Materials::SetSharedFloat(buttonDynMat, VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
  Materials::SetSharedColor(buttonDynMat, VPGlobalConstants::overrideVertexColorPropId,
                            Color::Yellow());
  currQuickTurnState = QuickTurnStates::Disabled;
}

void MechPulleyObjBehavior::OnStart() { ButtonStateIndicator->LockAllControls(0.0f); }

// Positive when pulled down. With an arm handle, a displacement of -4 gives 0.5, and the clamp in
// `OnGrabFixedUpdate` is reached at -8. Without one, the drop in local height counts unscaled.
float MechPulleyObjBehavior::MeasurePull() const {
  if (armHandle) return -kPullPerMetre * armHandle->CurrentDisplacement.y;
  return startingLocalPosition.y - GetTransform()->GetLocalPosition().y;
}

void MechPulleyObjBehavior::OnGrabFixedUpdate() {
  if (baseObj->grabbers.empty()) return;
  ControlFeedback::StampHand(*baseObj->grabbers.front());
  // Measured afresh in each step, so the boost applied at the end never builds up.
  pulleyDistance = Math::Clamp(MeasurePull(), -1.0f, 1.0f);
  // A change of 0.01 since the last step gives a random strength between 0 and 1. The small random
  // part added below keeps a still handle faintly alive.
  const float rumble =
      Math::Abs(lastPulleyDistance - pulleyDistance) * Random::Range(0.0f, kMaxRumblePerPull);
  ControlFeedback::Buzz(*baseObj, rumble + Random::Range(0.0f, kMaxIdleRumble));

  UpdateQuickTurnButton();
  // Stored before the boost, or pressing the button would look like a sudden pull and rumble. With
  // a pull of 0.8 and a boost of 1.5, `pulleyDistance` becomes 1.2 while this stays 0.8.
  lastPulleyDistance = pulleyDistance;
  if (currQuickTurnState == QuickTurnStates::Pressed) pulleyDistance *= QuickTurnEnableSpeedBoost;
}

void MechPulleyObjBehavior::UpdateQuickTurnButton() {
  const bool isFarEnough = pulleyDistance >= QuickTurnEnableThreshold;
  // Asks the first player hand on the handle. If no player holds it, the answer is false, so the
  // button cannot be pressed and a pressed one is let go.
  const auto trigger = [this](bool (*query)(VPInput::Intent, VPInput::Hand)) {
    return baseObj->IsGrabbedByPlayer() &&
           query(VPInput::Intent::PrimaryToolAction,
                 baseObj->grabbingPlayerHands.front()->GetHandSide());
  };
  // Makes at most one change of state per step. A press counts only once the button is enabled, so
  // a trigger already held down before that must be pressed again.
  switch (currQuickTurnState) {
    case QuickTurnStates::Disabled:
      if (!isFarEnough) break;
      currQuickTurnState = QuickTurnStates::Enabled;
      // Clears the glow left in the instance by the last press before the renderers show it.
      SetButtonGlow(0.0f);
      SetButtonMat(buttonDynMat);
      PlayEnableFeedback();
      break;
    case QuickTurnStates::Enabled:
      if (!isFarEnough) {
        DisableButton();
      } else if (trigger(VPInput::GetButtonDown)) {
        currQuickTurnState = QuickTurnStates::Pressed;
        PlayButtonFeedback(true);
        // Starts the rhythm at the press: the glow begins at full and the first buzz follows one
        // period later.
        lastBuzzTime = Time::Now();
      }
      break;
    case QuickTurnStates::Pressed:
      BuzzWhilePressed();
      // By its state, since the release may fall in a frame that has no physics step.
      if (!isFarEnough || !trigger(VPInput::GetButton)) DisableButton();
      break;
  }
}

void MechPulleyObjBehavior::BuzzWhilePressed() {
  if (Time::Now() - lastBuzzTime > QuickTurnBuzzFrequency) {
    // Adds the period instead of taking the present time, which keeps the rhythm even. With a
    // period of 0.1 and a press at 2.0, a step at 2.12 buzzes and sets this to 2.1, so the next
    // buzz is due after 2.2 and the glow is now 0.8.
    lastBuzzTime += QuickTurnBuzzFrequency;
    ControlFeedback::Buzz(*baseObj, QuickTurnBuzzFrequency);  // tuning uses the period as strength
  }
  SetButtonGlow(1.0f - Math::InverseLerp(0.0f, QuickTurnBuzzFrequency, Time::Now() - lastBuzzTime));
}

void MechPulleyObjBehavior::DisableButton() {
  // Can be called in any state: the material goes back only if the button was lit, and the release
  // feedback plays only if it was pressed. If the handle is still far enough down, the next step
  // lights the button again.
  const QuickTurnStates before = std::exchange(currQuickTurnState, QuickTurnStates::Disabled);
  if (before != QuickTurnStates::Disabled) SetButtonMat(buttonBaseMat);
  if (before == QuickTurnStates::Pressed) PlayButtonFeedback(false);
}

void MechPulleyObjBehavior::SetButtonGlow(float glow) {
  // Both renderers use this one instance while lit, so a single write changes both.
  Materials::SetSharedColor(buttonDynMat, VPGlobalConstants::emissivePropId,
                            (kGlow * glow).WithAlpha(1.0f));
}

void MechPulleyObjBehavior::SetButtonMat(Ref<Material> material) {
  for (const Ref<Renderer> renderer : buttonRs) Materials::SetBaseMaterial(renderer, material);
}

void MechPulleyObjBehavior::PlayEnableFeedback() {
  ControlFeedback::Buzz(*baseObj, ButtonEnableClickIntensity);
  ControlFeedback::PlaySound(QuickTurnEnableSound, GetTransform());
}

void MechPulleyObjBehavior::PlayButtonFeedback(bool pressed) {
  ControlFeedback::Buzz(*baseObj,
                        pressed ? ButtonPressClickIntensity : ButtonReleaseClickIntensity);
  ButtonStateIndicator->LockAllControls(pressed ? 1.0f : 0.0f);
  for (const Ref<Renderer> renderer : buttonRs) {
    if (!renderer || !renderer->GetSceneObject()->IsActiveInHierarchy()) continue;
    ControlFeedback::PlayButtonSparks(this, renderer->GetTransform(), false, VPSpaces::MechInterior,
                                      Color::Yellow(), pressed);
  }
  ControlFeedback::PlaySound(pressed ? EnterQuickTurnSound : LeaveQuickTurnSound, GetTransform());
}

void MechPulleyObjBehavior::OnGrabRelease(IGrabber& releasingGrabber) {
  ControlFeedback::StampHand(releasingGrabber);
  pulleyDistance = 0.0f;
  // The rumble of the next grab is then measured from zero, not from where this one ended.
  lastPulleyDistance = 0.0f;
  DisableButton();
}

void MechPulleyObjBehavior::OnControlAreaEnter() {
  // `IsLocked` must be asked first, as it is true without an arm handle and so keeps the pointer
  // from being used. A locked pulley stays where it is.
  if (IsLocked() || armHandle->CurrentState == ArmState::Ready) return;
  armHandle->Retract(false, ArmState::Ready);
}

void MechPulleyObjBehavior::OnControlAreaExit() {
  // Comes before the lock check, so the hand lets go even of a locked pulley.
  if (GetBaseObjSafe()->isGrabbed) GetBaseObjSafe()->DropMe();
  if (IsLocked() || armHandle->CurrentState == ArmState::Inactive) return;
  armHandle->Retract(false, ArmState::Inactive);
}

bool MechPulleyObjBehavior::IsLocked() const { return !armHandle || armHandle->IsLocked(); }

void MechPulleyObjBehavior::SetLocked(bool locked) {
  if (armHandle) armHandle->SetLocked(locked);
}

void MechPulleyObjBehavior::Reset() {
  // Also taken when there is no arm handle. The pose saved in `OnAwake` is then set directly,
  // since the handle cannot be asked to retract.
  if (IsLocked()) {
    GetTransform()->SetLocalPose(startingLocalPosition, startingLocalRotation);
  } else {
    armHandle->Retract(true, ArmState::Ready);
  }
}

}  // namespace vp
