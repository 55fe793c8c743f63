/*
 * Wraps and steps angles, advances a damped spring and encodes sRGB. The angle functions rest on
 * DeltaAngle, and the spring's only lasting state is the caller's velocity.
 */
#include "engine/math/scalar.h"

namespace vp::Math {

float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 exceeds 180 and becomes -20.
  const float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Gives the target as passed in: 350 toward 10 by 30 returns 10, not 370.
  if (Abs(delta) < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  constexpr float kShortestSmoothTime = 1e-4f;
  if (deltaTime <= 0.0f) return current;
  smoothTime = Max(smoothTime, kShortestSmoothTime);
  const float frequency = 2.0f / smoothTime;
  const float decay = Exp(-frequency * deltaTime);
  const float reach = maxSpeed * smoothTime;
  const float offset = Clamp(current - target, -reach, reach);
  // The closed-form spring solution is (offset + drift) * decay; the velocity update below is its
  // derivative.
  const float drift = (velocity + frequency * offset) * deltaTime;
  const float next = current - offset + (offset + drift) * decay;
  // The step went past the real target, so it ends there at rest.
  if ((target - current) * (next - target) > 0.0f) {
    velocity = 0.0f;
    return target;
  }
  velocity = (velocity - frequency * drift) * decay;
  return next;
}

float LinearToGamma(float value) {
  return value <= 0.0031308f ? value * 12.92f : 1.055f * Pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace vp::Math
