/*
 * Plays a headset from poses and controller states that its caller sets. The setters change only
 * what is pending; `Sample` copies that out for a frame and works out the hands' velocities from
 * how far the poses moved since the sample before. The sway is added to the sampled head alone, so
 * the stored pose stays as it was set.
 */
#include "engine/xr/simulated_headset.h"

#include "engine/scene/time.h"

namespace vp {
namespace {

constexpr float kPressPoint = 0.5f;

// The velocities are given a value because `Sample` computes only those that have one. A test that
// empties one gets a controller without that feature.
ControllerState IdleController() {
  ControllerState controller{.isConnected = true,
                             .trigger = 0.0f,
                             .grip = 0.0f,
                             .stick = Vec2(),
                             .velocity = Vec3(),
                             .angularVelocity = Vec3()};
  controller.buttons.fill(false);
  return controller;
}

/// The axis of the shortest turn between two rotations, times its angle in radians.
Vec3 TurnBetween(Quat from, Quat to) {
  const Quat turn = to * from.Inverse();
  // A quaternion and its negative are the same rotation. The sign of `w` picks the shorter way, so
  // 270 degrees one way becomes 90 the other.
  const Vec3 axis = Vec3(turn.x, turn.y, turn.z) * Math::Sign(turn.w);
  // The vector part's length is the sine of half the angle and `w` its cosine. For 90 degrees both
  // are about 0.707, `Atan2` gives 45 degrees in radians, and doubling that gives 1.571.
  return axis.Normalized() * (2.0f * Math::Atan2(axis.Length(), Math::Abs(turn.w)));
}

/// Seconds; no two share a common beat within a minute, so the sway does not look repeated.
constexpr Vec3 kSwayPeriods{4.0f, 2.7f, 5.3f};
constexpr Vec3 kTurnPeriods{3.7f, 6.1f, 4.9f};

/// -1..1 along each axis, starting from 0.
Vec3 Wave(Vec3 periods, float seconds) {
  return {Math::Sin(Math::kTwoPi * seconds / periods.x),
          Math::Sin(Math::kTwoPi * seconds / periods.y),
          Math::Sin(Math::kTwoPi * seconds / periods.z)};
}

}  // namespace

SimulatedHeadset& SimulatedHeadset::Get() {
  static SimulatedHeadset headset;
  return headset;
}

SimulatedHeadset::SimulatedHeadset()
    : deviceName(fmt::format("Simulated {} headset", kStandaloneFamily)),
      poses{{{kRestingHead}, {kRestingLeftHand}, {kRestingRightHand}}},
      previousPoses(poses),
      controllers{IdleController(), IdleController()} {
  BeginFrame();
}

void SimulatedHeadset::SetPresent(bool present) {
  isPresent = present;
  BeginFrame();
}

void SimulatedHeadset::SetSwaying(bool swaying) {
  isSwaying = swaying;
  swaySeconds = 0.0f;
}

TrackedPose SimulatedHeadset::Sway(TrackedPose pose, float seconds) {
  // At 1 second the x wave, with its period of 4, is at its peak, so the head is 0.10 m to the
  // side.
  const Vec3 offset = Scale(Wave(kSwayPeriods, seconds), kSwayReach);
  const Vec3 turn = Scale(Wave(kTurnPeriods, seconds), kSwayTurn);
  // The body turns about the upright; the head nods and tilts about its own axes.
  const Quat rotation =
      Quat::AngleAxis(turn.y, Vec3::Up()) * pose.rotation * Quat::Euler(turn.x, 0.0f, turn.z);
  return {pose.position + offset, rotation};
}

void SimulatedHeadset::Teleport(TrackedPart part, TrackedPose pose) {
  // With both ends of the movement at the new pose, the next sample finds a difference of zero.
  previousPoses.at(ToInt(part)) = pose;
  SetPose(part, pose);
}

void SimulatedHeadset::SetButton(Side side, ControllerButton button, bool isDown) {
  if (button == ControllerButton::Trigger) {
    // Goes through the setter, so that the pull and its button agree.
    SetTrigger(side, isDown ? 1.0f : 0.0f);
  } else if (button == ControllerButton::Grip) {
    SetGrip(side, isDown ? 1.0f : 0.0f);
  } else {
    EditController(side).buttons.at(ToInt(button)) = isDown;
  }
}

void SimulatedHeadset::SetTrigger(Side side, float pull) {
  EditController(side).trigger = Math::Clamp01(pull);
  EditController(side).buttons[ToInt(ControllerButton::Trigger)] = pull >= kPressPoint;
}

void SimulatedHeadset::SetGrip(Side side, float pull) {
  EditController(side).grip = Math::Clamp01(pull);
  EditController(side).buttons[ToInt(ControllerButton::Grip)] = pull >= kPressPoint;
}

void SimulatedHeadset::SetStick(Side side, Vec2 position) {
  // Each axis is limited alone: (2, -0.5) becomes (1, -0.5), and a corner such as (1, 1) is
  // allowed.
  EditController(side).stick = Max(Min(position, Vec2::One()), -Vec2::One());
  SetButton(side, ControllerButton::StickTouch, position != Vec2::Zero());
}

void SimulatedHeadset::SetConnected(Side side, bool connected) {
  // Without this, connecting a controller that is already connected would release everything it
  // holds.
  if (connected == EditController(side).isConnected) return;
  EditController(side) = connected ? IdleController() : ControllerState();
}

TrackingState SimulatedHeadset::Sample() {
  TrackingState sample;
  if (!isPresent) return sample;

  const float seconds = Time::UnscaledDelta();
  // When no time has passed the velocities come out as zero, instead of dividing by zero.
  const float perSecond = seconds > 0.0f ? 1.0f / seconds : 0.0f;
  const TrackedPose head = GetNextPose(TrackedPart::Head);
  if (isSwaying) swaySeconds += seconds;
  sample.poses[ToInt(TrackedPart::Head)] = isSwaying ? Sway(head, swaySeconds) : head;
  for (Side side : kBothSides) {
    if (!EditController(side).isConnected) continue;
    const int hand = ToInt(HandOn(side));
    const TrackedPose& from = previousPoses[hand];
    const TrackedPose& to = poses[hand];
    sample.poses[hand] = to;

    ControllerState& controller = sample.controllers[ToInt(side)] = EditController(side);
    // A hand that moved 0.02 m in a frame of 0.01 s gets 2 m/s.
    if (controller.velocity) controller.velocity = (to.position - from.position) * perSecond;
    if (controller.angularVelocity) {
      controller.angularVelocity = TurnBetween(from.rotation, to.rotation) * perSecond;
    }
  }
  // Covers disconnected hands too, so movement sampled while a controller was away does not turn
  // up as speed when it returns.
  previousPoses = poses;
  return sample;
}

}  // namespace vp
