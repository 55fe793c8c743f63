/*
 * Translates SDL's key, mouse button and gamepad codes into the engine's own, and keeps one
 * controller open. Gamepad buttons come in as events, while sticks and triggers are read once per
 * update, which also drives the motors. `controller` is set exactly while a pad is open, and
 * opening or closing one tells the gamepad feed.
 */
#include "engine/input/sdl_devices.h"

#include <utility>

namespace vp {
namespace {

constexpr float kStickDeadZone = 0.125f;
/// Renewed every frame, so the motors stop by themselves only if the game hangs.
constexpr Uint32 kRumbleMilliseconds = 1000;

// Digit0 stands here because SDL orders its digit scancodes from 1 to 9 and puts 0 after them,
// which breaks the run.
constexpr std::pair<SDL_Scancode, Key> kNamedKeys[] = {
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
};

/// Scancodes that run in the same order as their keys.
struct KeyRun {
  // Both ends belong to the run. From `firstKey` on, `Key` must list its members in the same order
  // and without gaps.
  SDL_Scancode first;
  SDL_Scancode last;
  Key firstKey;
};
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Digit1},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
};

// SDL names the face buttons by their Xbox letters, the feed by their place, so Y at the top is
// North.
constexpr std::pair<SDL_GameControllerButton, GamepadButton> kGamepadButtons[] = {
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Select},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::Right},
};

// Speeds must lie from 0 to 1, since the result has to fit 16 bits: 0.2 gives 13107 and 1 gives
// 65535.
Uint16 ToMotorSpeed(float speed) {
  return static_cast<Uint16>(Math::RoundToInt(speed * SDL_MAX_UINT16));
}

}  // namespace

Key KeyOfScancode(SDL_Scancode scancode) {
  for (const KeyRun& run : kKeyRuns) {
    if (scancode >= run.first && scancode <= run.last) {
      // The distance into the run carries over: the scancode of 4 lies 3 past that of 1, which
      // gives the key 3 past Digit1.
      return static_cast<Key>(ToInt(run.firstKey) + (scancode - run.first));
    }
  }
  for (const auto& [named, key] : kNamedKeys) {
    if (named == scancode) return key;
  }
  return Key::None;
}

Key KeyOfMouseButton(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return Key::MouseLeft;
  if (button == SDL_BUTTON_RIGHT) return Key::MouseRight;
  return button == SDL_BUTTON_MIDDLE ? Key::MouseMiddle : Key::None;
}

void SdlGamepad::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; for removals and buttons it is an instance id,
      // which is why only those go through `IsOurs`.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (IsOurs(event.cdevice.which)) Close();
      // Runs only when no pad is open, and stops at the first device that opens. When some other
      // pad was unplugged, ours stays.
      for (int index = 0; !controller && index < SDL_NumJoysticks(); ++index) Open(index);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      for (const auto& [sdlButton, button] : kGamepadButtons) {
        if (sdlButton == event.cbutton.button && IsOurs(event.cbutton.which)) {
          Gamepad::Feed::SetButton(button, event.cbutton.state == SDL_PRESSED);
        }
      }
      break;
  }
}

void SdlGamepad::Update() {
  if (!controller) return;
  using namespace Gamepad::Feed;
  SetTrigger(Side::Left, ReadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  SetTrigger(Side::Right, ReadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  SetStick(Side::Left, ReadStick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY));
  SetStick(Side::Right, ReadStick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY));

  const Gamepad::Motors motors = Gamepad::GetMotors();
  SDL_GameControllerRumble(controller, ToMotorSpeed(motors.low), ToMotorSpeed(motors.high),
                           kRumbleMilliseconds);
}

void SdlGamepad::Open(int deviceIndex) {
  SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
  if (!opened) return;
  // The old pad is closed only after the new one has opened, so a failure leaves it in use. SDL
  // counts how often a controller is opened, so opening the same one again and closing it once
  // keeps it alive.
  Close();
  controller = opened;
  Gamepad::Feed::SetConnected(true);
}

void SdlGamepad::Close() {
  if (!controller) return;
  // Clearing the member makes a second call harmless, and the destructor calls this too.
  SDL_GameControllerClose(std::exchange(controller, nullptr));
  Gamepad::Feed::SetConnected(false);
}

bool SdlGamepad::IsOurs(SDL_JoystickID id) const {
  return controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id;
}

float SdlGamepad::ReadAxis(SDL_GameControllerAxis axis) const {
  // SDL's axes run from -32768 to 32767, so the far negative end comes out a hair beyond -1.
  // Triggers run from 0 to 1.
  return SDL_GameControllerGetAxis(controller, axis) / static_cast<float>(SDL_JOYSTICK_AXIS_MAX);
}

Vec2 SdlGamepad::ReadStick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const {
  // SDL's y grows downwards, so it is negated to make up positive.
  const Vec2 stick(ReadAxis(x), -ReadAxis(y));
  // The dead zone is round and keeps the direction; the length is stretched to start from 0 at its
  // edge. A length of 0.125 gives 0, 0.5625 gives 0.5 and 1 gives 1.
  return stick.Normalized() * Math::InverseLerp(kStickDeadZone, 1.0f, stick.Length());
}

}  // namespace vp
