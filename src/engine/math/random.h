#pragma once

#include <cstdint>

#include "engine/math/quat.h"

namespace vp {

/// A stream of random numbers that is the same on every machine for a given seed. Own one where
/// drawing must not disturb the shared stream of `Random`.
class RandomStream {
 public:
  constexpr explicit RandomStream(uint64_t seed = 0) : state(seed) {}

  uint32_t NextBits();
  /// 0..1, both ends included.
  float Value();
  /// Both ends included; they may be reversed.
  float Range(float low, float high);
  /// `high` is excluded, also when it is the smaller. An empty range gives `low`.
  int Range(int low, int high);

  /// All of these are uniformly distributed.
  Vec2 InUnitCircle();
  Vec3 InUnitSphere();
  Vec3 UnitVector();
  Quat Rotation();

 private:
  uint64_t state;
};

/// The stream that the whole game shares. Main thread only.
namespace Random {

void Seed(uint64_t seed);
/// Copy it to save the state, assign to it to restore.
RandomStream& GetStream();

inline float Value() { return GetStream().Value(); }
/// Both ends included.
inline float Range(float low, float high) { return GetStream().Range(low, high); }
/// `high` is excluded. An empty range gives `low`.
inline int Range(int low, int high) { return GetStream().Range(low, high); }
/// An index into a list of `count` items; 0 for an empty one.
inline int Index(uint64_t count) { return Range(0, static_cast<int>(count)); }
inline Vec2 InUnitCircle() { return GetStream().InUnitCircle(); }
inline Vec3 InUnitSphere() { return GetStream().InUnitSphere(); }
inline Vec3 UnitVector() { return GetStream().UnitVector(); }
inline Quat Rotation() { return GetStream().Rotation(); }

}  // namespace Random
}  // namespace vp
