#pragma once

#include "engine/math/geometry.h"
#include "engine/math/mat4.h"
#include "engine/scene/layers.h"

namespace vp {

/// One look at the world: a camera, or one eye of it.
struct View {
  View() = default;
  View(const Mat4& viewToWorld, const Mat4& projection, LayerMask layers = LayerMask::All());

  Vec3 GetPosition() const { return viewToWorld.GetPosition(); }
  /// Unit axes.
  Vec3 GetRight() const { return viewToWorld.columns[0].XYZ().Normalized(); }
  Vec3 GetUp() const { return viewToWorld.columns[1].XYZ().Normalized(); }
  Vec3 GetForward() const { return viewToWorld.columns[2].XYZ().Normalized(); }

  Mat4 viewToWorld;  ///< Scale included.
  Mat4 projection;   ///< Looks along +z.
  Mat4 worldToClip;
  Frustum frustum;
  LayerMask layers = LayerMask::All();
};

}  // namespace vp
