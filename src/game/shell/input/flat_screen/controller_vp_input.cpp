/*
 * Reads a gamepad as if it were a pair of hands. On becoming the active input it turns the
 * profiles into three maps: one for each hand's intents and one for the flat-screen intents, which
 * belong to no hand. Button queries and control names are then looked up in these maps, so a
 * prompt names the button that is really read, while sticks and triggers are read directly by
 * side. The databody profile must be applied before the possession profile, which cuts down the
 * left hand's map that the former filled.
 */
#include "game/shell/input/flat_screen/controller_vp_input.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Catches only None; a value such as COUNT gets past this and is dropped later, when it finds no
// button.
bool AnyUnset(std::initializer_list<GamepadControls> controls) {
  return std::ranges::count(controls, GamepadControls::None) > 0;
}

// A control without a button is left out, after GetControllerButton has logged it, and the
// remaining pairs are still mapped. If an intent is listed twice, the later button wins.
template <class AnyIntent>
std::map<AnyIntent, GamepadButton> MapButtons(
    std::initializer_list<std::pair<AnyIntent, GamepadControls>> controls) {
  std::map<AnyIntent, GamepadButton> mappings;
  for (const auto& [intent, control] : controls) {
    if (const auto button = ControllerVPInput::GetControllerButton(control)) {
      mappings[intent] = *button;
    }
  }
  return mappings;
}

// Names face buttons by position, so the text holds for gamepads with different labels. Buttons
// without a case here, such as Start, fall back to their enumerator's name.
std::string NameOfButton(GamepadButton button) {
  switch (button) {
    case GamepadButton::North:
      return "North button";
    case GamepadButton::South:
      return "South button";
    case GamepadButton::East:
      return "East button";
    case GamepadButton::West:
      return "West button";
    case GamepadButton::LeftShoulder:
      return "Left bumper";
    case GamepadButton::RightShoulder:
      return "Right bumper";
    case GamepadButton::LeftTrigger:
      return "Left trigger";
    case GamepadButton::RightTrigger:
      return "Right trigger";
    case GamepadButton::LeftStick:
      return "Left stick click";
    case GamepadButton::RightStick:
      return "Right stick click";
    default:
      return EnumName(button);
  }
}

// The empty string for an unmapped intent matters to NameOfEitherHand, which takes it as the sign
// to try the other hand.
template <class AnyIntent>
std::string NameOfMapped(const std::map<AnyIntent, GamepadButton>& mappings, AnyIntent intent) {
  const auto mapping = mappings.find(intent);
  return mapping == mappings.end() ? std::string() : NameOfButton(mapping->second);
}

}  // namespace

VP_DESCRIBE(ControllerVPInput::ControllerDatabodyProfile) {
  VP_FIELDS(leftPrimaryToolAction, swapPerspective, rightPrimaryToolAction, grabLeft, grabRight,
            speak, menuButton);
}

VP_DESCRIBE(ControllerVPInput::ControllerMechPossessionProfile) {
  VP_FIELDS(leftPrimaryToolAction, swapPerspective, rightPrimaryToolAction);
}

VP_DESCRIBE(ControllerVPInput::ControllerMechSteeringProfile) {
  VP_FIELDS(changeToolLeft, changeToolRight, jump, boostButton, toggleRunAndWalk, notificationMenu);
}

VP_DESCRIBE(ControllerVPInput::ControllerHeadsetSteeringProfile) {
  VP_FIELDS(yokeControl, engageHeadset, throttleControl, leftLaser, rightLaser, disengage);
}

VP_DESCRIBE(ControllerVPInput, FlatScreenInput) {
  VP_FIELDS(_databodyProfile, _mechPossessionProfile, _mechSteeringProfile,
            _headsetSteeringProfile);
}

// A field added to the profile must be added to this list too, or leaving it unset will not reject
// the profile.
bool ControllerVPInput::ControllerDatabodyProfile::HasNulls() const {
  return AnyUnset({leftPrimaryToolAction, swapPerspective, rightPrimaryToolAction, grabLeft,
                   grabRight, speak, menuButton});
}

bool ControllerVPInput::ControllerMechPossessionProfile::HasNulls() const {
  return AnyUnset({leftPrimaryToolAction, swapPerspective, rightPrimaryToolAction});
}

bool ControllerVPInput::ControllerMechSteeringProfile::HasNulls() const {
  return AnyUnset(
      {changeToolLeft, changeToolRight, jump, boostButton, toggleRunAndWalk, notificationMenu});
}

bool ControllerVPInput::ControllerHeadsetSteeringProfile::HasNulls() const {
  return AnyUnset({yokeControl, engageHeadset, throttleControl, leftLaser, rightLaser, disengage});
}

// None and COUNT end in the default case. The profile setters reject None beforehand, so an unset
// field is normally reported once for its profile and not here.
std::optional<GamepadButton> ControllerVPInput::GetControllerButton(GamepadControls controlName) {
  switch (controlName) {
    case GamepadControls::BumperRight:
      return GamepadButton::RightShoulder;
    case GamepadControls::BumperLeft:
      return GamepadButton::LeftShoulder;
    case GamepadControls::ButtonNorth:
      return GamepadButton::North;
    case GamepadControls::ButtonSouth:
      return GamepadButton::South;
    case GamepadControls::ButtonEast:
      return GamepadButton::East;
    case GamepadControls::ButtonWest:
      return GamepadButton::West;
    case GamepadControls::TriggerLeft:
      return GamepadButton::LeftTrigger;
    case GamepadControls::TriggerRight:
      return GamepadButton::RightTrigger;
    case GamepadControls::MenuButton:
      return GamepadButton::Start;
    case GamepadControls::LeftStickButton:
      return GamepadButton::LeftStick;
    case GamepadControls::RightStickButton:
      return GamepadButton::RightStick;
    default:
      Log::Error("Selected Control not mapped to a button: {}", controlName);
      return std::nullopt;
  }
}

// Headset rendering goes off even without a gamepad. In that case both hands' maps are emptied, so
// their intents read as released, and the cursor is left as it was.
void ControllerVPInput::OnSetSingleton() {
  TurnHeadsetRenderingOff();
  if (!Gamepad::IsConnected()) {
    Log::Warning("No Gamepad.current!");
    _buttonMappingsLeft.clear();
    _buttonMappingsRight.clear();
    return;
  }
  // This replaces both hands' maps outright, so running it after the possession step would bring
  // back the left hand's databody intents.
  SetDatabodyControls();
  SetMechPossessionControls();
  SetMechSteeringControls();
  CaptureCursor();
}

// An incomplete profile returns before either map is assigned, leaving both as they were.
void ControllerVPInput::SetDatabodyControls() {
  const ControllerDatabodyProfile& profile = _databodyProfile;
  if (profile.HasNulls()) {
    Log::Error("Databody input profile not set correctly");
    return;
  }
  // The perspective and menu buttons are entered for both hands, so a query for either hand finds
  // them. Speak is entered for the right hand alone.
  _buttonMappingsLeft = MapButtons<Intent>({
      {Intent::PrimaryToolAction, profile.leftPrimaryToolAction},
      {Intent::SwapPerspective, profile.swapPerspective},
      {Intent::MenuButton, profile.menuButton},
      {Intent::Grab, profile.grabLeft},
  });
  _buttonMappingsRight = MapButtons<Intent>({
      {Intent::PrimaryToolAction, profile.rightPrimaryToolAction},
      {Intent::SwapPerspective, profile.swapPerspective},
      {Intent::Speak, profile.speak},
      {Intent::MenuButton, profile.menuButton},
      {Intent::Grab, profile.grabRight},
  });
}

// Changes the left hand only; the right hand keeps what the databody profile gave it. With an
// incomplete profile the left hand keeps its databody map as well.
void ControllerVPInput::SetMechPossessionControls() {
  if (_mechPossessionProfile.HasNulls()) {
    Log::Error("Mech Possession Controls input profile not set correctly");
    return;
  }
  // From here on the left hand has only its tool, and the menu button that the pause menu reads.
  std::erase_if(_buttonMappingsLeft,
                [](const auto& mapping) { return mapping.first != Intent::MenuButton; });
  // A merge does not replace existing keys. The new tool button gets in because the erase above
  // has just removed the databody's entry for the same intent.
  _buttonMappingsLeft.merge(MapButtons<Intent>({
      {Intent::PrimaryToolAction, _mechPossessionProfile.leftPrimaryToolAction},
  }));
}

// Fills a map of its own, so its place among the setters does not matter, and one physical button
// may serve both an intent here and one of a hand.
void ControllerVPInput::SetMechSteeringControls() {
  const ControllerMechSteeringProfile& profile = _mechSteeringProfile;
  if (profile.HasNulls()) {
    Log::Error("Mech Steering input profile not set correctly");
    return;
  }
  _buttonMapping = MapButtons<Intent2D>({
      {Intent2D::ChangeToolLeft, profile.changeToolLeft},
      {Intent2D::ChangeToolRight, profile.changeToolRight},
      {Intent2D::Jump, profile.jump},
      {Intent2D::BoostButton, profile.boostButton},
      {Intent2D::ToggleRunAndWalk, profile.toggleRunAndWalk},
      {Intent2D::NotificationMenu, profile.notificationMenu},
  });
}

std::string ControllerVPInput::NameOf(Intent action, Hand hand) const {
  return NameOfMapped(MappingsOf(hand), action);
}

std::string ControllerVPInput::NameOf(Intent2D intent) const {
  return NameOfMapped(_buttonMapping, intent);
}

// An intent without a mapping for this hand answers false, here and in the two queries below.
bool ControllerVPInput::Internal_GetButtonDown(Intent action, Hand hand) {
  return TestMapped(MappingsOf(hand), action, &Gamepad::WasPressed);
}

bool ControllerVPInput::Internal_GetButtonUp(Intent action, Hand hand) {
  return TestMapped(MappingsOf(hand), action, &Gamepad::WasReleased);
}

bool ControllerVPInput::Internal_GetButton(Intent action, Hand hand) {
  return TestMapped(MappingsOf(hand), action, &Gamepad::IsHeld);
}

// Reads the analogue trigger on the hand's side whatever the profiles say, so moving a tool to
// another button does not move this value.
float ControllerVPInput::Internal_GetTrigger(Hand hand) {
  return Gamepad::GetTrigger(SideOf(hand));
}

// Without a mapping for Grab this is 0, as it is for the left hand once the possession profile has
// been applied.
float ControllerVPInput::Internal_GetGripTrigger(Hand hand) {
  return Internal_GetButton(Intent::Grab, hand) ? 1.0f : 0.0f;
}

Vec2 ControllerVPInput::Internal_GetTouchPos(Hand hand) { return Gamepad::GetStick(SideOf(hand)); }

Vec2 ControllerVPInput::Internal_GetTouchpadVelocity(Hand) {
  Fail("The touchpad velocity is not implemented for gamepads");
}

// Neither the hand nor the priority plays a part, so the latest call wins: 0.8 for the right hand
// followed by 0.2 for the left leaves both motors at 0.2. A strength of 0 stops them.
void ControllerVPInput::Internal_TriggerHaptic(float strength, Hand, HapticsPriority) {
  Gamepad::SetMotors({.low = strength, .high = strength});
}

// These three queries take no hand and use the map from the steering profile; until that is filled
// they answer false.
bool ControllerVPInput::Get2DButtonDown(Intent2D intent) {
  return TestMapped(_buttonMapping, intent, &Gamepad::WasPressed);
}

bool ControllerVPInput::Get2DButton(Intent2D intent) {
  return TestMapped(_buttonMapping, intent, &Gamepad::IsHeld);
}

bool ControllerVPInput::Get2DButtonUp(Intent2D intent) {
  return TestMapped(_buttonMapping, intent, &Gamepad::WasReleased);
}

}  // namespace vp
