#pragma once

#include <array>

#include "game/shell/input/vp_input.h"

namespace vp {

/// The last few positions of a touch, and the smoothed velocity across them.
struct TouchPadHistory {
  static constexpr int maxFrames = 6;

  /// A touch begins: forgets the positions of the one before.
  void Restart(Vec2 position);
  /// `timestamp` is game time in seconds.
  void Record(Vec2 position, float timestamp);

  Vec2 Velocity;
  Vec2 firstTouchLocation;
  std::array<Vec2, maxFrames> historicalPositions{};
  std::array<float, maxFrames> historicalTimestamps{};
  int currIndex = 0;  // where the next position goes
  int earliestIndex = 0;
};

/// Follows how one thumb moves across its stick or touchpad.
class TouchpadVelocityCalculator {
 public:
  static constexpr float kDefaultFalloff = 5.0f;

  TouchpadVelocityCalculator() = default;
  /// `velocityFalloff` is the rate, per second, at which the velocity fades after a release.
  explicit TouchpadVelocityCalculator(float velocityFalloff) : _velocityFalloff(velocityFalloff) {}

  /// Once a frame.
  void Tick(VPInput::Hand hand);

  Vec2 GetTouchVelocity() const { return _touchPadHistory.Velocity; }
  /// From where the touch began; zero without a touch.
  Vec2 GetTouchDelta() const { return touchDelta; }

 private:
  float _velocityFalloff = kDefaultFalloff;
  TouchPadHistory _touchPadHistory;
  Vec2 touchDelta;
};

}  // namespace vp
