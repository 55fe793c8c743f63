#pragma once

#include <string>

#include "engine/xr/headset.h"

namespace vp {

/// The headset of tests, scripts and headless runs. It starts as a player who stands at the origin
/// looking along +z, with both hands held out and nothing pressed. What is set shows from the next
/// frame on.
class SimulatedHeadset final : public Headset {
 public:
  static constexpr Vec3 kRestingHead{0.0f, 1.6f, 0.0f};
  static constexpr Vec3 kRestingLeftHand{-0.2f, 1.2f, 0.3f};
  static constexpr Vec3 kRestingRightHand{0.2f, 1.2f, 0.3f};

  static SimulatedHeadset& Get();

  std::string_view GetDeviceName() const override { return deviceName; }
  bool IsPresent() const override { return isPresent; }
  float GetRefreshRate() const override { return isPresent ? refreshRate : 0.0f; }
  void SetDeviceName(std::string name) { deviceName = std::move(name); }
  /// Shows at once.
  void SetPresent(bool present);
  void SetRefreshRate(float hertz) { refreshRate = hertz; }

  /// A hand's velocities follow from how far it moved since the last frame.
  void SetPose(TrackedPart part, TrackedPose pose) { poses.at(ToInt(part)) = pose; }
  /// Like `SetPose`, but the jump leaves no trace in the velocities.
  void Teleport(TrackedPart part, TrackedPose pose);
  /// The pose last set, which the next frame will see, sway aside.
  TrackedPose GetNextPose(TrackedPart part) const { return poses.at(ToInt(part)); }

  /// A person's head is never still: while swaying, the head that the frames see moves smoothly
  /// about the pose set, up to `kSwayReach` each way and turning up to `kSwayTurn` degrees, each
  /// axis on a period of its own, as a seated or standing player's does. It starts from no offset
  /// each time it is switched on, and follows the unscaled clock, so a run repeats exactly.
  void SetSwaying(bool swaying);
  bool IsSwaying() const { return isSwaying; }
  /// The head that the frames see when this pose is set, `seconds` after the sway began.
  static TrackedPose Sway(TrackedPose pose, float seconds);

  static constexpr Vec3 kSwayReach{0.10f, 0.05f, 0.03f};  // metres: sideways, up, forward
  static constexpr Vec3 kSwayTurn{3.0f, 4.0f, 2.0f};      // degrees: pitch, yaw, roll

  /// The trigger and the grip also go fully in or out.
  void SetButton(Side side, ControllerButton button, bool isDown);
  /// From half way, these also hold their buttons.
  void SetTrigger(Side side, float pull);
  void SetGrip(Side side, float pull);
  /// Off centre, the stick also counts as touched.
  void SetStick(Side side, Vec2 position);
  /// A lost controller reports nothing, and comes back with nothing pressed.
  void SetConnected(Side side, bool connected);
  /// The next frame's state, from which a test may remove features.
  ControllerState& EditController(Side side) { return controllers.at(ToInt(side)); }

 private:
  SimulatedHeadset();
  TrackingState Sample() override;

  std::string deviceName;
  bool isPresent = true;
  float refreshRate = 72.0f;
  std::array<TrackedPose, 3> poses;
  std::array<TrackedPose, 3> previousPoses;
  std::array<ControllerState, 2> controllers;
  bool isSwaying = false;
  float swaySeconds = 0.0f;
};

}  // namespace vp
