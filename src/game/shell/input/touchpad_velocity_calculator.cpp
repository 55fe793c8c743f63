/*
 * Estimates the thumb's velocity from a ring of six timed positions while the pad is touched, and
 * fades it after the release. Tick restarts the ring on a new touch before it records that touch's
 * first position.
 */
#include "game/shell/input/touchpad_velocity_calculator.h"

#include "engine/scene/time.h"

namespace vp {
namespace {

constexpr int kMinFramesApart = 4;
constexpr float kVelocityBlend = 0.4f;

}  // namespace

void TouchPadHistory::Restart(Vec2 position) {
  firstTouchLocation = position;
  // Empties the ring without clearing it, as the next Record overwrites the earliest slot.
  // Velocity is kept.
  currIndex = earliestIndex;
}

void TouchPadHistory::Record(Vec2 position, float timestamp) {
  historicalPositions[currIndex] = position;
  historicalTimestamps[currIndex] = timestamp;

  const int framesApart = (currIndex - earliestIndex + maxFrames) % maxFrames;
  const float seconds = timestamp - historicalTimestamps[earliestIndex];
  // The first four samples of a touch leave Velocity as it was; the fifth is four slots from the
  // earliest and moves it 40% of the way to the measured value.
  if (framesApart >= kMinFramesApart && seconds > 0.0f) {
    const Vec2 measured = (position - historicalPositions[earliestIndex]) / seconds;
    Velocity = Lerp(Velocity, measured, kVelocityBlend);
  }

  currIndex = (currIndex + 1) % maxFrames;
  // A full ring drops its oldest sample: after slot 5 is written, slot 0 is next and the earliest
  // becomes 1.
  if (currIndex == earliestIndex) earliestIndex = (earliestIndex + 1) % maxFrames;
}

void TouchpadVelocityCalculator::Tick(VPInput::Hand hand) {
  const Vec2 position = VPInput::GetTouchPos(hand);
  TouchPadHistory& history = _touchPadHistory;
  if (VPInput::GetButtonDown(VPInput::Intent::TouchStickOrPad, hand)) history.Restart(position);

  if (VPInput::GetButton(VPInput::Intent::TouchStickOrPad, hand)) {
    history.Record(position, Time::Now());
    touchDelta = position - history.firstTouchLocation;
  } else {
    history.Velocity = Lerp(history.Velocity, Vec2::Zero(), Time::Delta() * _velocityFalloff);
    touchDelta = Vec2::Zero();
  }
}

}  // namespace vp
