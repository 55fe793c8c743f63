/*
 * Scrambles a 64-bit counter into 32-bit draws and builds floats, integers, points and rotations
 * from them. Each draw advances the stream's state, so results depend on the order of calls. One
 * shared stream backs the functions of `Random`.
 */
#include "engine/math/random.h"

namespace vp {
namespace {

constinit RandomStream sharedStream;

/// A point in the unit ball of `dimensions` dimensions, by rejection.
Vec4 InUnitBall(RandomStream& stream, int dimensions) {
  Vec4 point;
  // Points next to the origin are redrawn as well, because normalising them would give zero. The
  // number of draws thus varies from call to call.
  do {
    for (int axis = 0; axis < dimensions; ++axis) point[axis] = stream.Range(-1.0f, 1.0f);
  } while (point.LengthSquared() > 1.0f || point == Vec4::Zero());
  return point;
}

}  // namespace

// SplitMix64: any seed is a good one, and neighbouring seeds give unrelated streams.
uint32_t RandomStream::NextBits() {
  uint64_t bits = state += 0x9e3779b97f4a7c15;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
  return static_cast<uint32_t>((bits ^ (bits >> 31)) >> 32);
}

float RandomStream::Value() {
  constexpr float kLargest24BitValue = (1 << 24) - 1;
  return static_cast<float>(NextBits() >> 8) / kLargest24BitValue;
}

float RandomStream::Range(float low, float high) { return std::lerp(low, high, Value()); }

int RandomStream::Range(int low, int high) {
  const int64_t span = int64_t{high} - low;
  // Scales 32 random bits to 0..|span|-1. For Range(5, 2) the span is -3, the offset 0 to 2 and
  // the result 5, 4 or 3.
  const auto offset =
      static_cast<int64_t>((NextBits() * static_cast<uint64_t>(Math::Abs(span))) >> 32);
  return static_cast<int>(span < 0 ? low - offset : low + offset);
}

Vec2 RandomStream::InUnitCircle() { return InUnitBall(*this, 2).XY(); }

Vec3 RandomStream::InUnitSphere() { return InUnitBall(*this, 3).XYZ(); }

Vec3 RandomStream::UnitVector() { return InUnitSphere().Normalized(); }

Quat RandomStream::Rotation() {
  const Vec4 point = InUnitBall(*this, 4);
  // A quaternion and its negation are the same rotation, so folding w to positive loses none.
  return Quat(point.x, point.y, point.z, Math::Abs(point.w)).Normalized();
}

void Random::Seed(uint64_t seed) { sharedStream = RandomStream(seed); }

RandomStream& Random::GetStream() { return sharedStream; }

}  // namespace vp
