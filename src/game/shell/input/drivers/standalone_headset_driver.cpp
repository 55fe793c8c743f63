/*
 * Answers intents, axis values and vibration requests for two tracked controllers. Buttons and
 * axes come from a snapshot of both controllers, shared by the whole class and refreshed by the
 * first question of a frame, so readings within a frame agree. An intent goes either to the flick
 * detector or to a mapped button, with the trigger's pull standing in where its button is not
 * reported. Separately, the frame update waits for the display's refresh rate and derives the time
 * step from it once.
 */
#include "game/shell/input/drivers/standalone_headset_driver.h"

#include "engine/scene/time.h"
#include "engine/xr/headset.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/input/drivers/headset_controller_type.h"
#include "game/shell/input/drivers/joystick_flick_detector.h"

namespace vp::PlatformInput::VrDriver {
namespace {

using Hand = VPInput::Hand;
using Intent = VPInput::Intent;
using XrDeviceHelper = StandaloneHeadsetDriver::XrDeviceHelper;

/// On a controller without a trigger button, a pull beyond this stands in for it.
constexpr float kTriggerPressPull = 0.7f;
// The same for every impulse; strength is carried by the amplitude alone.
constexpr float kVibrationFrequency = 0.5f;

// Points at the optional member of the controller state that holds a feature, so that one reader
// serves floats and vectors alike.
template <class Feature, class Value>
using FeatureMap = std::map<Feature, std::optional<Value> ControllerState::*>;

const FeatureMap<VrVPInput::FloatFeature, float> floatMappings = {
    {VrVPInput::FloatFeature::TriggerPull, &ControllerState::trigger},
    {VrVPInput::FloatFeature::GripPull, &ControllerState::grip},
};
const FeatureMap<VrVPInput::Vec2Feature, Vec2> vec2Mappings = {
    {VrVPInput::Vec2Feature::Primary2dAxis, &ControllerState::stick},
};
const FeatureMap<VrVPInput::Vec3Feature, Vec3> vec3Mappings = {
    {VrVPInput::Vec3Feature::AngularVelocity, &ControllerState::angularVelocity},
    {VrVPInput::Vec3Feature::Velocity, &ControllerState::velocity},
};

// Nothing limits repeats: a missing feature that is asked for each frame is logged each frame.
void LogMissingFeature(const std::string& feature, Hand hand) {
  Log::Error("Error! Asked for {0} input but device {1} has no matching feature", feature,
             fmt::format("{} ({} controller)", Headset::Get().GetDeviceName(), hand));
}

// Zeroes the value first, so a caller that ignores the answer still gets a defined reading. A
// disconnected controller fails without a log entry, while a connected one that lacks the feature
// is logged.
template <class Feature, class Value>
bool TryRead(const FeatureMap<Feature, Value>& mappings, Feature feature, Hand hand, Value& value) {
  value = {};
  ControllerState device;
  if (!XrDeviceHelper::GetValidInputDevice(hand, device)) return false;

  // The lookup throws for a feature without an entry, so a new enumerator needs a line in its map
  // above.
  const std::optional<Value>& reported = device.*mappings.at(feature);
  if (!reported) {
    LogMissingFeature(EnumName(feature), hand);
    return false;
  }
  value = *reported;
  return true;
}

}  // namespace

bool XrDeviceHelper::GetValidInputDevice(Hand hand, ControllerState& device) {
  // The stored frame starts at -1, so even frame 0 fetches both controllers. Later calls in the
  // same frame reuse the copies.
  if (lastValidityCheck < Time::FrameCount()) {
    lastValidityCheck = Time::FrameCount();
    cachedLeftHand = Headset::Get().GetController(Side::Left);
    cachedRightHand = Headset::Get().GetController(Side::Right);
    cachedLeftValidity = cachedLeftHand.isConnected;
    cachedRightValidity = cachedRightHand.isConnected;
  }
  // The state is copied out even when the controller is not connected, so callers must check the
  // answer before using it.
  device = hand == Hand::right ? cachedRightHand : cachedLeftHand;
  return hand == Hand::right ? cachedRightValidity : cachedLeftValidity;
}

// Several intents share a button: Primary answers for the teleport, the laser and the tool swap at
// once, and the caller picks the one that applies. The stick intents are kept apart because they
// have no button.
StandaloneHeadsetDriver::StandaloneHeadsetDriver()
    : boolIntents{{Intent::Grab, ControllerButton::Grip},
                  {Intent::PrimaryToolAction, ControllerButton::Trigger},
                  {Intent::SecondaryToolAction, ControllerButton::StickClick},
                  {Intent::DataBodyTeleport, ControllerButton::Primary},
                  {Intent::Lazer, ControllerButton::Primary},
                  {Intent::SwapPerspective, ControllerButton::Secondary},
                  {Intent::TouchStickOrPad, ControllerButton::StickTouch},
                  {Intent::MenuButton, ControllerButton::Menu},
                  {Intent::Speak, ControllerButton::Secondary},
                  {Intent::SwapTools, ControllerButton::Primary},
                  {Intent::SlowMo, ControllerButton::StickClick}},
      _stickBoolIntents{Intent::QuickTurnLeft, Intent::QuickTurnRight, Intent::VacDirectionIn,
                        Intent::VacDirectionOut} {
  HeadsetControllerType::controllerType = HeadsetControllerType::kStandalone;
}

void StandaloneHeadsetDriver::OnUpdate() {
  if (framerateSet) return;
  const float frequency = Headset::Get().GetRefreshRate();
  // A rate of 1 or less is taken as not yet known. Leaving the flag unset tries again next frame,
  // and the division below never meets zero.
  if (frequency <= 1.0f) return;

  // At 72 Hz, for example, the step becomes about 0.0139 seconds. It must be stored before it is
  // applied on the next line.
  VPGlobalConstants::deviceSpecificTimeStep = 1.0f / frequency;
  // The largest frame follows too: below 36 Hz a frame longer than the one set at start would
  // otherwise be cut short, and the game would run slow.
  VPInitializer::ApplyDeviceTimeStep();
  framerateSet = true;
  Log::Info("Setting framerate to: {}", frequency);
}

// An amplitude of 0 also sets the frequency to 0, which stops the vibration; 1.5 is cut to 1. The
// answer is true whether or not the controller is connected.
bool StandaloneHeadsetDriver::TrySendHapticImpulse(Hand hand, float acc, float /*time*/) {
  const float frequency = acc != 0.0f ? kVibrationFrequency : 0.0f;
  Headset::Get().SetVibration(SideOf(hand), {frequency, Math::Clamp01(acc)});
  return true;
}

bool StandaloneHeadsetDriver::TryCheckIntent(Intent intent, Hand hand, bool& value) {
  value = false;
  ControllerState device;
  if (!XrDeviceHelper::GetValidInputDevice(hand, device)) return false;

  // The second detector runs only when the first does not know the intent, so it cannot overwrite
  // a turn.
  if (_stickBoolIntents.contains(intent)) {
    return Util::JoystickFlickDetector::TryQuickTurn(intent, hand, value) ||
           Util::JoystickFlickDetector::TryVerticalFlick(intent, hand, value);
  }
  const auto mapping = boolIntents.find(intent);
  if (mapping == boolIntents.end()) return false;

  const ControllerButton button = mapping->second;
  // This tests whether the controller reports the button, not whether it is held: a released
  // button answers true with the value false.
  if (const std::optional<bool> isHeld = device.GetButton(button)) {
    value = *isHeld;
    return true;
  }
  // A pull of exactly 0.7 is not yet a press. If the pull is not reported either, it stays 0 and
  // the intent reads as released, but still as answered.
  if (button == ControllerButton::Trigger) {
    float pull = 0.0f;
    TryGetFeatureValue(VrVPInput::FloatFeature::TriggerPull, hand, pull);
    value = pull > kTriggerPressPull;
    return true;
  }
  LogMissingFeature(EnumName(button), hand);
  return false;
}

bool StandaloneHeadsetDriver::TryGetFeatureValue(VrVPInput::FloatFeature feature, Hand hand,
                                                 float& value) {
  return TryRead(floatMappings, feature, hand, value);
}

bool StandaloneHeadsetDriver::TryGetFeatureValue(VrVPInput::Vec2Feature feature, Hand hand,
                                                 Vec2& value) {
  return TryRead(vec2Mappings, feature, hand, value);
}

bool StandaloneHeadsetDriver::TryGetFeatureValue(VrVPInput::Vec3Feature feature, Hand hand,
                                                 Vec3& value) {
  return TryRead(vec3Mappings, feature, hand, value);
}

}  // namespace vp::PlatformInput::VrDriver
