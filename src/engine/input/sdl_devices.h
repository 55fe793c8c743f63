#pragma once

// Private to the window: what turns SDL's device events into the input feeds.

#include <SDL.h>

#include "engine/input/gamepad.h"
#include "engine/input/key.h"

namespace vp {

/// `Key::None` for one that the game does not know.
Key KeyOfScancode(SDL_Scancode scancode);
Key KeyOfMouseButton(Uint8 button);

/// Follows one gamepad: the last that was plugged in, or any other once that is unplugged.
class SdlGamepad {
 public:
  SdlGamepad() = default;
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;
  ~SdlGamepad() { Close(); }

  void Handle(const SDL_Event& event);
  /// Once a frame, after the events: reads the axes and drives the motors.
  void Update();

 private:
  void Open(int deviceIndex);
  void Close();
  bool IsOurs(SDL_JoystickID id) const;
  float ReadAxis(SDL_GameControllerAxis axis) const;
  Vec2 ReadStick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const;

  SDL_GameController* controller = nullptr;
};

}  // namespace vp
