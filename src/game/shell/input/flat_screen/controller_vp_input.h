#pragma once

#include <optional>

#include "engine/input/gamepad.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"

namespace vp {

/// The gamepad buttons that a profile can name.
enum class GamepadControls {
  None,
  BumperRight,
  BumperLeft,
  ButtonNorth,
  ButtonSouth,
  ButtonEast,
  ButtonWest,
  TriggerLeft,
  TriggerRight,
  MenuButton,
  LeftStickButton,
  RightStickButton,
  COUNT,
};
VP_ENUM(GamepadControls, None, BumperRight, BumperLeft, ButtonNorth, ButtonSouth, ButtonEast,
        ButtonWest, TriggerLeft, TriggerRight, MenuButton, LeftStickButton, RightStickButton);

/// Input from a gamepad. Its buttons are mapped when it becomes the active input, from profiles
/// that content fills in; a profile with an unset button is logged and left out.
class ControllerVPInput final : public FlatScreenInput {
 public:
  enum class ControllerProfile { Databody, MechPossession, MechSteering, HeadsetPiloting, COUNT };

  struct ControllerDatabodyProfile {
    VP_DESCRIBED(ControllerDatabodyProfile);
    bool HasNulls() const;

    GamepadControls leftPrimaryToolAction{};
    GamepadControls swapPerspective{};
    GamepadControls rightPrimaryToolAction{};
    GamepadControls grabLeft{};
    GamepadControls grabRight{};
    GamepadControls speak{};
    GamepadControls menuButton{};
  };

  struct ControllerMechPossessionProfile {
    VP_DESCRIBED(ControllerMechPossessionProfile);
    bool HasNulls() const;

    GamepadControls leftPrimaryToolAction{};
    GamepadControls swapPerspective{};
    GamepadControls rightPrimaryToolAction{};
  };

  struct ControllerMechSteeringProfile {
    VP_DESCRIBED(ControllerMechSteeringProfile);
    bool HasNulls() const;

    GamepadControls changeToolLeft{};
    GamepadControls changeToolRight{};
    GamepadControls jump{};
    GamepadControls boostButton{};
    GamepadControls toggleRunAndWalk{};
    GamepadControls notificationMenu{};
  };

  struct ControllerHeadsetSteeringProfile {
    VP_DESCRIBED(ControllerHeadsetSteeringProfile);
    bool HasNulls() const;

    GamepadControls yokeControl{};
    GamepadControls engageHeadset{};
    GamepadControls throttleControl{};
    GamepadControls leftLaser{};
    GamepadControls rightLaser{};
    GamepadControls disengage{};
  };

  /// Logs and answers nothing for a value that names no button.
  static std::optional<GamepadButton> GetControllerButton(GamepadControls controlName);

  std::string NameOf(Intent action, Hand hand) const override;
  std::string NameOf(Intent2D intent) const override;
  std::string_view MoveControls() const override { return "Left stick"; }
  std::string_view LookControls() const override { return "Right stick"; }
  std::string_view ThrottleControls() const override { return "Left stick"; }
  std::string_view SideStepControls() const override { return "Left stick"; }
  std::string_view PushUpControls(Hand hand) const override {
    return hand == Hand::right ? "Right stick up" : "Left stick up";
  }
  std::string_view PullDownControls(Hand hand) const override {
    return hand == Hand::right ? "Right stick down" : "Left stick down";
  }
  std::string_view PullAndPushControls(Hand hand) const override {
    return hand == Hand::right ? "Right stick down/up" : "Left stick down/up";
  }

  bool Get2DButtonDown(Intent2D intent) override;
  bool Get2DButton(Intent2D intent) override;
  bool Get2DButtonUp(Intent2D intent) override;

  ControllerDatabodyProfile _databodyProfile;
  ControllerMechPossessionProfile _mechPossessionProfile;
  ControllerMechSteeringProfile _mechSteeringProfile;
  ControllerHeadsetSteeringProfile _headsetSteeringProfile;

 private:
  VP_DESCRIBED(ControllerVPInput);

  void OnSetSingleton() override;
  bool Internal_GetButtonDown(Intent action, Hand hand) override;
  bool Internal_GetButtonUp(Intent action, Hand hand) override;
  bool Internal_GetButton(Intent action, Hand hand) override;
  float Internal_GetTrigger(Hand hand) override;
  /// A gamepad has no grip axis: 1 while the hand's `Grab` button is held, otherwise 0.
  float Internal_GetGripTrigger(Hand hand) override;
  Vec2 Internal_GetTouchPos(Hand hand) override;
  /// Throws: a gamepad has no touchpad.
  Vec2 Internal_GetTouchpadVelocity(Hand hand) override;
  /// Drives both motors, which keep their speed until the next request.
  void Internal_TriggerHaptic(float strength, Hand hand, HapticsPriority priority) override;

  void SetDatabodyControls();
  void SetMechPossessionControls();
  void SetMechSteeringControls();
  /// Piloting a headset uses the maps of the other profiles as they stand.
  void SetHeadsetControls() {}

  const std::map<Intent, GamepadButton>& MappingsOf(Hand hand) const {
    return hand == Hand::left ? _buttonMappingsLeft : _buttonMappingsRight;
  }

  std::map<Intent, GamepadButton> _buttonMappingsLeft;
  std::map<Intent, GamepadButton> _buttonMappingsRight;
  std::map<Intent2D, GamepadButton> _buttonMapping;
};
VP_ENUM(ControllerVPInput::ControllerProfile, Databody, MechPossession, MechSteering,
        HeadsetPiloting);

}  // namespace vp
