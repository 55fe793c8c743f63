#pragma once

#include <array>
#include <optional>

#include "engine/input/side.h"
#include "engine/math/quat.h"

namespace vp {

/// What a headset tracks. `Head` lies between the eyes.
enum class TrackedPart { Head, LeftHand, RightHand };
VP_ENUM(TrackedPart, Head, LeftHand, RightHand);

constexpr TrackedPart HandOn(Side side) {
  return side == Side::Left ? TrackedPart::LeftHand : TrackedPart::RightHand;
}

/// A pose in tracking space, whose origin lies on the floor. A hand points along its +z.
struct TrackedPose {
  Vec3 position;
  Quat rotation;
};

enum class ControllerButton { Trigger, Grip, Primary, Secondary, StickClick, StickTouch, Menu };
VP_ENUM(ControllerButton, Trigger, Grip, Primary, Secondary, StickClick, StickTouch, Menu);
inline constexpr int kControllerButtonCount = ToInt(ControllerButton::Menu) + 1;

/// One hand controller during one frame. A feature that it cannot report is empty, and all of them
/// are while it is not connected.
struct ControllerState {
  std::optional<bool> GetButton(ControllerButton button) const { return buttons.at(ToInt(button)); }

  bool isConnected = false;
  std::array<std::optional<bool>, kControllerButtonCount> buttons;
  std::optional<float> trigger;         ///< 0..1
  std::optional<float> grip;            ///< 0..1
  std::optional<Vec2> stick;            ///< -1..1; right and forward are positive
  std::optional<Vec3> velocity;         ///< metres a second, in tracking space
  std::optional<Vec3> angularVelocity;  ///< the axis in tracking space, times radians a second
};

/// All that a headset reports for one frame.
struct TrackingState {
  std::array<std::optional<TrackedPose>, 3> poses;  ///< by `TrackedPart`
  std::array<ControllerState, 2> controllers;       ///< by `Side`
};

}  // namespace vp
