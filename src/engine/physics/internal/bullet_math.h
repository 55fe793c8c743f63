#pragma once

#include <LinearMath/btTransform.h>

#include "engine/math/quat.h"

namespace vp::physics {

// Bullet has no handedness of its own, so values cross unchanged.
inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The axis of a turn, as long as its angle in radians, the short way round.
inline Vec3 ToRotationVector(Quat turn) {
  const Vec3 axis = Vec3(turn.x, turn.y, turn.z) * Math::Sign(turn.w);
  const float sine = axis.Length();
  return sine > 0.0f ? axis * (2.0f * Math::Atan2(sine, Math::Abs(turn.w)) / sine) : Vec3();
}

/// An axis-aligned box by its corners.
struct Box {
  btVector3 min{0, 0, 0};
  btVector3 max{0, 0, 0};

  btVector3 GetCenter() const { return (min + max) * 0.5f; }
  btVector3 GetExtents() const { return (max - min) * 0.5f; }
  Box Grown(float margin) const {
    const btVector3 all(margin, margin, margin);
    return {min - all, max + all};
  }
  bool Overlaps(const Box& other) const {
    const float *low = min, *high = max, *otherLow = other.min, *otherHigh = other.max;
    return low[0] <= otherHigh[0] && high[0] >= otherLow[0] && low[2] <= otherHigh[2] &&
           high[2] >= otherLow[2] && low[1] <= otherHigh[1] && high[1] >= otherLow[1];
  }
};

}  // namespace vp::physics
