/*
 * Answers the input queries from a driver chosen by the name of the headset. Each frame the driver
 * is updated first, then both hands are sampled, and then the touchpad calculators run, since they
 * ask for press edges that come from the samples. Haptic requests gather in the handlers during
 * the frame and meet the driver in AfterFrame. Becoming the active input clears the samples and
 * chooses the driver anew.
 */
#include "game/shell/input/vr_vp_input.h"

#include <cctype>

#include "engine/scene/prelude.h"
#include "engine/xr/headset.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/input/drivers/desktop_vr_driver.h"
#include "game/shell/input/drivers/standalone_headset_driver.h"
#include "game/shell/input/player_haptics_handler.h"

namespace vp {
namespace {

using namespace PlatformInput::VrDriver;

constexpr std::string_view kDesktopRuntime = "desktop";
constexpr float kThrowVelocityFactor = 1.5f;

template <class Value, class Feature>
Value ReadOrZero(IVrDriver& driver, Feature feature, VPInput::Hand hand) {
  // The driver's success flag is not used: if it leaves the value untouched, a trigger reads 0.
  Value value{};
  driver.TryGetFeatureValue(feature, hand, value);
  return value;
}

}  // namespace

VP_DESCRIBE(VrVPInput, VPInput) { VP_READOUT("currentPlatform", self.GetCurrentPlatform()); }

VrVPInput::VrVPInput() : driver(std::make_unique<NullDriver>()) {}
VrVPInput::~VrVPInput() = default;

void VrVPInput::OnSetSingleton() {
  // Drops what was sampled in an earlier spell as the active input. A button held during the
  // takeover therefore counts as pressed at the first sample.
  touchpadVelCalculators = {};
  _inputFrames = {};
  ChooseDriver();
}

void VrVPInput::ChooseDriver() {
  std::string device(Headset::Get().GetDeviceName());
  // The names searched for below have to be in lower case to match. The cast is needed because
  // std::tolower is undefined for negative char values.
  for (char& letter : device) letter = std::tolower(static_cast<unsigned char>(letter));

  // Tested first, so a name that contains both words gets the standalone driver.
  if (device.find(Headset::kStandaloneFamily) != std::string::npos) {
    currentPlatform = VRPlatform::StandaloneHeadset;
    driver = std::make_unique<StandaloneHeadsetDriver>();
  } else if (device.find(kDesktopRuntime) != std::string::npos) {
    currentPlatform = VRPlatform::DesktopVr;
    driver = std::make_unique<DesktopVrDriver>(leftHand, rightHand, *this);
  } else {
    currentPlatform = VRPlatform::None;
    // A driver that does nothing special is still an object, so the queries need no null check.
    driver = std::make_unique<NullDriver>();
    Log::Error("Error: did not recognize VR platform \"{}\" as any supported platform", device);
  }
}

void VrVPInput::EveryFrame() {
  driver->OnUpdate();
  for (Hand hand : kBothHands) Sample(hand);
  for (Hand hand : kBothHands) touchpadVelCalculators[ToInt(hand)].Tick(hand);
}

void VrVPInput::EveryPhysicsStep() { driver->OnFixedUpdate(); }

void VrVPInput::AfterFrame() {
  for (PlayerHapticsHandler& handler : _hapticsHandlers) {
    // Runs before OnLateUpdate, once the frame's requests are in.
    handler.FinalizeHapticsOnEndOfFrame(*driver);
  }
  driver->OnLateUpdate();
}

void VrVPInput::Sample(Hand hand) {
  InputFrame& frame = CurrentFrame(hand);
  // The last sample has to be saved before the loop overwrites it, or no edge would show.
  frame.CopyValuesTo(PreviousFrame(hand));
  for (int intent = 0; intent < ToInt(Intent::COUNT); ++intent) {
    // Goes through the static query, so a pause samples every intent as released. A button still
    // held when the pause ends gives a new press edge.
    frame.IntentStates[intent] = GetButton(static_cast<Intent>(intent), hand);
  }
  frame.TouchPos = GetTouchPos(hand);
  frame.Trigger = GetTrigger(hand);
}

bool VrVPInput::Internal_GetButtonDown(Intent action, Hand hand) {
  // Compares two samples, so the answer stays the same until the next Sample. `at` throws for
  // Intent::COUNT.
  return !PreviousFrame(hand).IntentStates.at(ToInt(action)) &&
         CurrentFrame(hand).IntentStates.at(ToInt(action));
}

bool VrVPInput::Internal_GetButtonUp(Intent action, Hand hand) {
  return PreviousFrame(hand).IntentStates.at(ToInt(action)) &&
         !CurrentFrame(hand).IntentStates.at(ToInt(action));
}

bool VrVPInput::Internal_GetButton(Intent action, Hand hand) {
  // The menu button counts on the left hand only.
  if (action == Intent::MenuButton && hand == Hand::right) return false;
  bool isHeld = false;
  return driver->TryCheckIntent(action, hand, isHeld) && isHeld;
}

float VrVPInput::Internal_GetTrigger(Hand hand) {
  return ReadOrZero<float>(*driver, FloatFeature::TriggerPull, hand);
}

float VrVPInput::Internal_GetGripTrigger(Hand hand) {
  return ReadOrZero<float>(*driver, FloatFeature::GripPull, hand);
}

Vec2 VrVPInput::Internal_GetTouchPos(Hand hand) {
  return ReadOrZero<Vec2>(*driver, Vec2Feature::Primary2dAxis, hand);
}

Vec2 VrVPInput::Internal_GetTouchpadVelocity(Hand hand) {
  return touchpadVelCalculators.at(ToInt(hand)).GetTouchVelocity();
}

Vec3 VrVPInput::Internal_GetVelocity(Hand hand) {
  return ReadOrZero<Vec3>(*driver, Vec3Feature::Velocity, hand);
}

Vec3 VrVPInput::Internal_GetFinessedVelocity(Hand hand) {
  // A hand moving at 2 metres a second throws at 3.
  return Internal_GetVelocity(hand) * kThrowVelocityFactor;
}

Vec3 VrVPInput::Internal_GetAngularVelocity(Hand hand) {
  return ReadOrZero<Vec3>(*driver, Vec3Feature::AngularVelocity, hand);
}

Ref<Transform> VrVPInput::Internal_GetHandTransform(Hand hand) {
  return hand == Hand::left ? leftHand : rightHand;
}

VPTransform VrVPInput::Internal_GetHeadTransformInTrackingSpace() {
  // Used when the head has no pose. The all-zero quaternion differs from the identity, whose w is
  // 1.
  constexpr TrackedPose kUntracked{Vec3::Zero(), Quat(0.0f, 0.0f, 0.0f, 0.0f)};
  const TrackedPose head = Headset::Get().GetPose(TrackedPart::Head).value_or(kUntracked);
  return VPTransform(head.position, head.rotation);
}

void VrVPInput::Internal_TriggerHaptic(float strength, Hand hand, HapticsPriority priority) {
  HapticsHandlerForHand(hand).TriggerHaptic(strength, priority);
}

}  // namespace vp
