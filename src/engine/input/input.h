#pragma once

#include "engine/input/key.h"
#include "engine/math/vector.h"

/// The keyboard and the mouse, as of the start of this frame. Edges last exactly one frame.
namespace vp::Input {

bool IsKeyHeld(Key key);
bool WasKeyPressed(Key key);
bool WasKeyReleased(Key key);

enum class Axis {
  Horizontal,  ///< -1, 0 or 1, from A and D or the arrows.
  Vertical,    ///< -1, 0 or 1, from S and W or the arrows.
  MouseX,      ///< This frame's movement to the right, 0.1 a pixel.
  MouseY,      ///< This frame's movement upward, 0.1 a pixel.
  MouseWheel,  ///< This frame's turn away from the user, 0.1 a notch.
};
float GetAxis(Axis axis);

/// Pixels from the bottom left corner of the window.
Vec2 GetMousePosition();

/// A locked cursor stays inside the window and reports only movement.
bool IsCursorLocked();
void SetCursorLocked(bool locked);
bool IsCursorVisible();
void SetCursorVisible(bool visible);

/// How the window, a script or a test plays the devices. Changes show from the next frame on.
namespace Feed {

void SetKey(Key key, bool isDown);
void ReleaseAllKeys();
void SetMousePosition(Vec2 pixels);
/// Right and up are positive.
void MoveMouse(Vec2 pixels);
void TurnWheel(float notches);

}  // namespace Feed
}  // namespace vp::Input
