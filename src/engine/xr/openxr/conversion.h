#pragma once

#include "engine/render/graphics.h"
#include "engine/xr/tracking.h"

/// OpenXR's space is right-handed and looks along -z; ours is its mirror image in z.
namespace vp::Xr {

constexpr Vec3 FromRightHanded(Vec3 vector) { return {vector.x, vector.y, -vector.z}; }
/// A mirror also reverses the sense of every turn.
constexpr Vec3 AxisFromRightHanded(Vec3 axis) { return -FromRightHanded(axis); }
constexpr Quat FromRightHanded(Quat turn) { return {-turn.x, -turn.y, turn.z, turn.w}; }

/// The half angles of an eye's view in radians; left and down are negative.
struct FieldOfView {
  float left;
  float right;
  float up;
  float down;
};

/// Both poses are in our tracking space.
inline Graphics::Eye MakeEye(TrackedPose head, TrackedPose eye, FieldOfView view) {
  const Quat toHead = head.rotation.Inverse();
  return {.eyeToHead = Mat4::TRS(toHead * (eye.position - head.position), toHead * eye.rotation,
                                 Vec3::One()),
          .left = Math::Tan(view.left),
          .right = Math::Tan(view.right),
          .down = Math::Tan(view.down),
          .up = Math::Tan(view.up)};
}

}  // namespace vp::Xr
