/*
 * Declares the headset input together with the per-hand sample that it keeps. Two samples for each
 * hand, the previous and the current, let the button queries detect presses and releases. The
 * driver sits behind a forward-declared interface, so files that include this header do not need
 * the driver headers.
 */
#pragma once

#include <array>
#include <memory>

#include "game/shell/input/touchpad_velocity_calculator.h"
#include "game/shell/input/vp_input.h"

namespace vp {
namespace PlatformInput::VrDriver {
class IVrDriver;
}

/// One hand, as sampled in one frame.
struct VPInput::InputFrame {
  void CopyValuesTo(InputFrame& recipient) const { recipient = *this; }

  // Indexed by the value of the Intent; COUNT gives the size and is not a valid index.
  std::array<bool, ToInt(Intent::COUNT)> IntentStates{};
  float Trigger = 0.0f;
  Vec2 TouchPos;
};

/// Input from a headset's controllers, through the driver of its platform. What is held is asked of
/// the driver at each query; edges come from one sample a frame.
class VrVPInput final : public VPInput {
 public:
  enum class VRPlatform { None, StandaloneHeadset, DesktopVr };
  enum class FloatFeature { GripPull, TriggerPull };
  enum class Vec2Feature { Primary2dAxis };
  enum class Vec3Feature { AngularVelocity, Velocity };

  // Installs a NullDriver, so queries made before OnSetSingleton have something to ask.
  VrVPInput();
  // Defined in the .cpp file, because unique_ptr needs the complete IVrDriver to delete it.
  ~VrVPInput() override;

  VRPlatform GetCurrentPlatform() const { return currentPlatform; }

 private:
  VP_DESCRIBED(VrVPInput);

  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;

  void OnSetSingleton() override;
  Vec3 Internal_GetVelocity(Hand hand) override;
  Vec3 Internal_GetFinessedVelocity(Hand hand) override;
  Vec3 Internal_GetAngularVelocity(Hand hand) override;
  bool Internal_GetButtonDown(Intent action, Hand hand) override;
  bool Internal_GetButtonUp(Intent action, Hand hand) override;
  // Asks the driver directly, so it can differ from the sample that the edge queries use.
  bool Internal_GetButton(Intent action, Hand hand) override;
  float Internal_GetTrigger(Hand hand) override;
  float Internal_GetGripTrigger(Hand hand) override;
  Vec2 Internal_GetTouchPos(Hand hand) override;
  Vec2 Internal_GetTouchpadVelocity(Hand hand) override;
  Ref<Transform> Internal_GetHandTransform(Hand hand) override;
  VPTransform Internal_GetHeadTransformInTrackingSpace() override;
  void Internal_TriggerHaptic(float strength, Hand hand, HapticsPriority priority) override;

  void ChooseDriver();
  void Sample(Hand hand);
  // The left hand has slots 0 (previous) and 1 (current), the right hand 2 and 3.
  InputFrame& PreviousFrame(Hand hand) { return _inputFrames.at(ToInt(hand) * 2); }
  InputFrame& CurrentFrame(Hand hand) { return _inputFrames.at(ToInt(hand) * 2 + 1); }

  VRPlatform currentPlatform = VRPlatform::None;
  std::unique_ptr<PlatformInput::VrDriver::IVrDriver> driver;  // never null
  std::array<InputFrame, 4> _inputFrames;
  // Indexed by hand: left is 0, right is 1.
  std::array<TouchpadVelocityCalculator, 2> touchpadVelCalculators;
};
VP_ENUM(VrVPInput::VRPlatform, None, StandaloneHeadset, DesktopVr);
VP_ENUM(VrVPInput::FloatFeature, GripPull, TriggerPull);
VP_ENUM(VrVPInput::Vec2Feature, Primary2dAxis);
VP_ENUM(VrVPInput::Vec3Feature, AngularVelocity, Velocity);

}  // namespace vp
