/*
 * Gathers key and mouse changes through Feed as they arrive and publishes them once a frame, when
 * BeginFrame runs in the Input phase. The getters for keys, axes and mouse position read only that
 * published state, while the cursor flags are plain settings that change at once.
 */
#include "engine/input/input.h"

#include <utility>

#include "engine/input/button_bank.h"
#include "engine/scene/frame.h"

namespace vp::Input {
namespace {

constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

struct Mouse {
  Vec2 position;
  Vec2 movement;
  float wheel = 0.0f;
};

ButtonBank<Key, kKeyCount> keys;
Mouse liveMouse;
Mouse mouse;
bool isCursorLocked = false;
bool isCursorVisible = true;

void BeginFrame() {
  keys.BeginFrame();
  // Movement and wheel start again from zero, but the position carries over, as the mouse stays
  // where it is. Moves of 3 and 4 pixels add up to 7 in one frame and then read 0.
  mouse = std::exchange(liveMouse, {.position = liveMouse.position});
}

const FrameTask kBeginFrame(FramePhase::Input, &BeginFrame);

// Two keys for one direction count once, and GetAxis subtracts the opposite pair, so holding A and
// D gives 0.
float EitherHeld(Key a, Key b) { return keys.IsHeld(a) || keys.IsHeld(b) ? 1.0f : 0.0f; }

}  // namespace

bool IsKeyHeld(Key key) { return keys.IsHeld(key); }
bool WasKeyPressed(Key key) { return keys.WasPressed(key); }
bool WasKeyReleased(Key key) { return keys.WasReleased(key); }

float GetAxis(Axis axis) {
  switch (axis) {
    case Axis::Horizontal:
      return EitherHeld(Key::D, Key::Right) - EitherHeld(Key::A, Key::Left);
    case Axis::Vertical:
      return EitherHeld(Key::W, Key::Up) - EitherHeld(Key::S, Key::Down);
    case Axis::MouseX:
      return mouse.movement.x * kAxisPerPixel;
    case Axis::MouseY:
      return mouse.movement.y * kAxisPerPixel;
    case Axis::MouseWheel:
      return mouse.wheel * kAxisPerNotch;
  }
  return 0.0f;
}

Vec2 GetMousePosition() { return mouse.position; }

bool IsCursorLocked() { return isCursorLocked; }
void SetCursorLocked(bool locked) { isCursorLocked = locked; }
bool IsCursorVisible() { return isCursorVisible; }
void SetCursorVisible(bool visible) { isCursorVisible = visible; }

void Feed::SetKey(Key key, bool isDown) {
  // Keeps None from ever reading as held.
  if (key != Key::None) keys.Set(key, isDown);
}

// This also drops presses that no frame has seen yet.
void Feed::ReleaseAllKeys() { keys.ReleaseAll(); }
void Feed::SetMousePosition(Vec2 pixels) { liveMouse.position = pixels; }
void Feed::MoveMouse(Vec2 pixels) { liveMouse.movement += pixels; }
void Feed::TurnWheel(float notches) { liveMouse.wheel += notches; }

}  // namespace vp::Input
