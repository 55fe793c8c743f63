/*
 * Routes the static input queries to the one active component held in `instance`, and decides
 * which component that is. The per-hand queries either check IsInputPaused first and answer with a
 * neutral value, or go straight through; the either-hand queries are built from the per-hand ones
 * and inherit their pause check. The first component to wake becomes the instance, and
 * SetAsInstance replaces it later. The stick queries depend on the saved settings instead and need
 * no instance.
 */
#include "game/shell/input/vp_input.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/input/player_haptics_handler.h"
#include "game/shell/menus/settings/settings_manager.h"

namespace vp {
namespace {

/// Awake before the globals read its camera, and sampled before the frame's readers.
constexpr int kOrder = -900;
/// Stick settings below this one turn the player.
constexpr int kStrafeSetting = 2;

int GetStickSetting(VPInput::Hand hand) {
  using Vennport::Settings::SettingsManager;
  // Stands in while there is no SettingsManager, so that the stick queries still answer.
  static const SettingsManager::SettingsSave defaults;
  const auto& settings =
      SettingsManager::Instance ? SettingsManager::Instance->GetSave() : defaults;
  return hand == VPInput::Hand::left ? settings.LeftStick : settings.RightStick;
}

}  // namespace

VP_DESCRIBE(VPInput, Component) {
  VP_FIELDS(leftHand, rightHand, _trackingSpaceCamera);
  VP_OPERATIONS(SetAsInstance);
  VP_ORDER(kOrder);
  VP_READOUT("isInstance", VPInput::instance == &self);
}

// Static, so both handlers outlive a change of the active input. HapticsHandlerForHand indexes
// them by Side, which this order has to match.
VPInput::PlayerHapticsHandler VPInput::_hapticsHandlers[2] = {PlayerHapticsHandler(Hand::left),
                                                              PlayerHapticsHandler(Hand::right)};

bool VPInput::GetButton(Intent action, Hand hand) {
  return !IsInputPaused && instance->Internal_GetButton(action, hand);
}

bool VPInput::GetButtonDown(Intent action, Hand hand) {
  return !IsInputPaused && instance->Internal_GetButtonDown(action, hand);
}

bool VPInput::GetButtonUp(Intent action, Hand hand) {
  return !IsInputPaused && instance->Internal_GetButtonUp(action, hand);
}

bool VPInput::GetButton(Intent action) {
  return GetButton(action, Hand::left) || GetButton(action, Hand::right);
}

// Edges are found per hand: with the left button held, a press on the right still answers true.
bool VPInput::GetButtonDown(Intent action) {
  return GetButtonDown(action, Hand::left) || GetButtonDown(action, Hand::right);
}

// True as soon as one hand lets go, even if the other still holds the button.
bool VPInput::GetButtonUp(Intent action) {
  return GetButtonUp(action, Hand::left) || GetButtonUp(action, Hand::right);
}

float VPInput::GetTrigger(Hand hand) {
  return IsInputPaused ? 0.0f : instance->Internal_GetTrigger(hand);
}

float VPInput::GetGripTrigger(Hand hand) {
  return IsInputPaused ? 0.0f : instance->Internal_GetGripTrigger(hand);
}

Vec2 VPInput::GetTouchPos(Hand hand) {
  return IsInputPaused ? Vec2::Zero() : instance->Internal_GetTouchPos(hand);
}

bool VPInput::IsTouchHeldUp(Hand hand, float threshold) {
  return !IsInputPaused && instance->Internal_IsTouchHeldUp(hand, threshold);
}

Vec2 VPInput::GetTouchpadVelocity(Hand hand) {
  return IsInputPaused ? Vec2::Zero() : instance->Internal_GetTouchpadVelocity(hand);
}

Vec3 VPInput::GetVelocity(Hand hand) {
  return IsInputPaused ? Vec3::Zero() : instance->Internal_GetVelocity(hand);
}

void VPInput::TriggerHaptic(float strength, Hand hand, HapticsPriority priority) {
  if (!IsInputPaused) instance->Internal_TriggerHaptic(strength, hand, priority);
}

// From here on there is no pause check, so hands and head can still be followed while the game is
// paused.
Vec3 VPInput::GetFinessedVelocity(Hand hand) {
  return instance->Internal_GetFinessedVelocity(hand);
}

Vec3 VPInput::GetAngularVelocity(Hand hand) { return instance->Internal_GetAngularVelocity(hand); }

Ref<Transform> VPInput::GetHandTransform(Hand hand) {
  return instance->Internal_GetHandTransform(hand);
}

VPTransform VPInput::GetHeadTransformInTrackingSpace() {
  return instance->Internal_GetHeadTransformInTrackingSpace();
}

IHapticsHandler& VPInput::HapticsHandlerForHand(Hand hand) {
  return _hapticsHandlers[ToInt(SideOf(hand))];
}

bool VPInput::DoesHandStrafe(Hand hand) { return GetStickSetting(hand) == kStrafeSetting; }
// Settings 0 and 1 turn, 2 strafes, and a higher one does neither.
bool VPInput::DoesHandQuickTurn(Hand hand) { return GetStickSetting(hand) < kStrafeSetting; }

void VPInput::SetAsInstance() {
  if (instance) instance->GetSceneObject()->SetActive(false);
  // Set before the object is switched on: if that wakes this component, WhenWoken finds itself to
  // be the instance already and does not run OnSetSingleton a second time.
  instance = this;
  GetSceneObject()->SetActive(true);
  OnSetSingleton();
}

void VPInput::SetOverrideTrackedHandTransforms(Ref<Transform> left, Ref<Transform> right) {
  leftHand = left;
  rightHand = right;
}

void VPInput::WhenWoken() {
  if (!instance) {
    instance = this;
    OnSetSingleton();
  } else if (instance != this) {
    // Another input is active already, so this one switches its own object off and waits for
    // SetAsInstance.
    GetSceneObject()->SetActive(false);
  }
}

}  // namespace vp
