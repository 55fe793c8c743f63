/*
 * Answers the game's button, trigger and stick queries from the keyboard and mouse. Three tables,
 * filled when the object becomes the singleton, map intents to keys; before that, each lookup
 * finds no keys. Button queries and hint names both go through `KeysOf`, so a changed mapping
 * changes the controls and their hints together. Triggers and sticks bypass the tables and read
 * fixed keys and axes.
 */
#include "game/shell/input/flat_screen/pc_vp_input.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Lets a lookup that finds nothing still return a reference; it has to outlive the callers, hence
// a constant at namespace scope.
const PcVPInput::Keys kNoKeys;

// The mouse buttons are the triggers, each one its arm's tool key: a tool that follows the pull
// runs at full power, and the mech turns as it does on a gamepad's triggers.
constexpr Key kLeftTrigger = Key::MouseRight;
constexpr Key kRightTrigger = Key::MouseLeft;

template <class AnyIntent>
const PcVPInput::Keys& Find(const std::map<AnyIntent, PcVPInput::Keys>& mappings,
                            AnyIntent intent) {
  const auto mapping = mappings.find(intent);
  return mapping == mappings.end() ? kNoKeys : mapping->second;
}

}  // namespace

// Left and right modifiers share a name, so a hint does not tell the side: `BoostButton`, mapped
// to `LeftShift` alone, reads "Shift".
std::string PcVPInput::NameOfKey(Key key) {
  switch (key) {
    case Key::MouseLeft:
      return "Left click";
    case Key::MouseRight:
      return "Right click";
    case Key::MouseMiddle:
      return "Middle click";
    case Key::LeftShift:
    case Key::RightShift:
      return "Shift";
    case Key::LeftControl:
    case Key::RightControl:
      return "Ctrl";
    case Key::Escape:
      return "Esc";
    default:
      return EnumName(key);
  }
}

namespace {

/// The first key is the one that hints name.
std::string NameOfKeys(const PcVPInput::Keys& keys) {
  // The empty case must come first, as `front()` on an empty vector is undefined.
  return keys.empty() ? std::string() : PcVPInput::NameOfKey(keys.front());
}

}  // namespace

VP_DESCRIBE(PcVPInput, FlatScreenInput) {}

void PcVPInput::OnSetSingleton() {
  TurnHeadsetRenderingOff();
  // E and the left mouse button work what the dot is on, a panel as well as a thing, and the
  // right arm's tool; the right mouse button the left arm's tool.
  _keyMappingsLeft = {
      {Intent::SwapPerspective, {Key::P}},
      {Intent::MenuButton, {Key::Tab, Key::Escape}},
      {Intent::Speak, {Key::O}},
      {Intent::PrimaryToolAction, {kLeftTrigger}},
      {Intent::VacDirectionToggle, {Key::G}},
      {Intent::SlowMo, {Key::T}},
  };
  // Order within a list matters to the hints, not to the controls: `NameOf` takes the first key,
  // so `Grab` reads "Left click" though E works as well.
  _keyMappingsRight = {
      {Intent::SwapPerspective, {Key::P}},
      {Intent::Grab, {kRightTrigger, Key::E}},
      {Intent::PrimaryToolAction, {kRightTrigger, Key::Space, Key::E}},
      {Intent::VacDirectionToggle, {Key::F}},
  };
  // Some keys also serve a hand's intent: Space is in the right hand's `PrimaryToolAction`, and
  // `MouseRight` in the left's. One press then answers true for both, and nothing in this class
  // chooses between them.
  _keyMappings = {
      {Intent2D::ChangeToolLeft, {Key::Q}},     {Intent2D::ChangeToolRight, {Key::R}},
      {Intent2D::Jump, {Key::Space}},           {Intent2D::BoostButton, {Key::LeftShift}},
      {Intent2D::ToggleRunAndWalk, {Key::Z}},   {Intent2D::NotificationMenu, {Key::N}},
      {Intent2D::SwingHeld, {Key::MouseRight}}, {Intent2D::ThrowHeld, {Key::X}},
      {Intent2D::WristMenu, {Key::M}},          {Intent2D::TipLeft, {Key::C}},
      {Intent2D::TipRight, {Key::V}},           {Intent2D::ReachOut, {Key::LeftControl}},
      {Intent2D::TakeOffHeadset, {Key::H}},
  };
  CaptureCursor();
}

const PcVPInput::Keys& PcVPInput::KeysOf(Intent action, Hand hand) const {
  if (hand == Hand::left) return Find(_keyMappingsLeft, action);
  return hand == Hand::right ? Find(_keyMappingsRight, action) : kNoKeys;
}

const PcVPInput::Keys& PcVPInput::KeysOf(Intent2D intent) const {
  return Find(_keyMappings, intent);
}

std::string PcVPInput::NameOf(Intent action, Hand hand) const {
  return NameOfKeys(KeysOf(action, hand));
}

std::string PcVPInput::NameOf(Intent2D intent) const { return NameOfKeys(KeysOf(intent)); }

std::string PcVPInput::NamesOf(Intent action, Hand hand) const {
  std::string names;
  for (const Key key : KeysOf(action, hand)) {
    if (!names.empty()) names += '/';
    names += NameOfKey(key);
  }
  return names;
}

// Names the first `Grab` key that is not the right trigger. With the mappings above, `MouseLeft`
// is passed over and E is named; without another key the result is empty.
std::string PcVPInput::NameOfLetGo() const {
  for (const Key key : KeysOf(Intent::Grab, Hand::right)) {
    if (key != kRightTrigger) return NameOfKey(key);
  }
  return {};
}

// Names the first tool key that does not also grab. Of `MouseLeft`, Space and E, the first and
// last are `Grab` keys too, so Space is named.
std::string PcVPInput::NameOfCarriedUse() const {
  const Keys& grabs = KeysOf(Intent::Grab, Hand::right);
  for (const Key key : KeysOf(Intent::PrimaryToolAction, Hand::right)) {
    if (std::ranges::find(grabs, key) == grabs.end()) return NameOfKey(key);
  }
  return {};
}

bool PcVPInput::Internal_GetButtonDown(Intent action, Hand hand) {
  return std::ranges::any_of(KeysOf(action, hand), &Input::WasKeyPressed);
}

// Each key's release counts by itself: letting go of E while the left mouse button stays down
// reports `Grab` as up, while `Internal_GetButton` still reports it held.
bool PcVPInput::Internal_GetButtonUp(Intent action, Hand hand) {
  return std::ranges::any_of(KeysOf(action, hand), &Input::WasKeyReleased);
}

bool PcVPInput::Internal_GetButton(Intent action, Hand hand) {
  return std::ranges::any_of(KeysOf(action, hand), &Input::IsKeyHeld);
}

float PcVPInput::Internal_GetTrigger(Hand hand) {
  const Key trigger = hand == Hand::left ? kLeftTrigger : kRightTrigger;
  return Input::IsKeyHeld(trigger) ? 1.0f : 0.0f;
}

Vec2 PcVPInput::Internal_GetTouchPos(Hand hand) {
  using enum Input::Axis;
  // These are the mouse's movement in this frame, not a stick's position, so they can exceed 1 and
  // fall to zero as soon as the mouse rests.
  if (hand == Hand::right) return {Input::GetAxis(MouseX), Input::GetAxis(MouseY)};
  return {Input::GetAxis(Horizontal), Input::GetAxis(Vertical)};
}

bool PcVPInput::Internal_IsTouchHeldUp(Hand hand, float threshold) {
  // The left hand's stick is the movement keys, which can be held, so the base class's test serves
  // it. The right hand ignores `threshold` and goes by speed instead.
  if (hand != Hand::right) return FlatScreenInput::Internal_IsTouchHeldUp(hand, threshold);
  // Pixels a second up that count as a push, and how long one holds the stick up after it.
  constexpr float kPushAxisPerSecond = 10.0f;  // a hundred pixels
  constexpr float kHeldAfterPush = 0.6f;
  const float up = Input::GetAxis(Input::Axis::MouseY);
  // Scaling the pace by the frame's length makes the test independent of frame rate: a frame of
  // 0.02 s needs 0.2 units, or two pixels. With no time passing the limit would be 0 and the
  // slightest movement would count, hence the check on `Delta`.
  if (Time::Delta() > 0.0f && up > 0.0f && up >= kPushAxisPerSecond * Time::Delta()) {
    _lastPushUp = Time::Now();
  }
  // The initial minus infinity makes this false until a first push. Pushes are noticed only in
  // frames in which this method is called.
  return Time::Now() - _lastPushUp <= kHeldAfterPush;
}

// The wheel serves both hands alike, on the vertical axis.
Vec2 PcVPInput::Internal_GetTouchpadVelocity(Hand) {
  return {0.0f, Input::GetAxis(Input::Axis::MouseWheel)};
}

bool PcVPInput::Get2DButtonDown(Intent2D intent) {
  return std::ranges::any_of(KeysOf(intent), &Input::WasKeyPressed);
}

bool PcVPInput::Get2DButton(Intent2D intent) {
  return std::ranges::any_of(KeysOf(intent), &Input::IsKeyHeld);
}

bool PcVPInput::Get2DButtonUp(Intent2D intent) {
  return std::ranges::any_of(KeysOf(intent), &Input::WasKeyReleased);
}

}  // namespace vp
