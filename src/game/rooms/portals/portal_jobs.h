#pragma once

#include <span>

#include "engine/math/mat4.h"
#include "engine/math/vector.h"

namespace vp {

/// A portal's corners run clockwise from its top left. These give each one's side on either axis.
inline constexpr int kPortalCorners = 4;
inline constexpr float kPortalRightSigns[kPortalCorners] = {-1.0f, 1.0f, 1.0f, -1.0f};
inline constexpr float kPortalUpSigns[kPortalCorners] = {1.0f, 1.0f, -1.0f, -1.0f};

/// Projects one portal corner to viewport x and y, with its distance from the near plane in z.
struct CalculateViewCornerJob {
  Mat4 worldToViewMat;
  Vec3 nearClipNorm;
  float nearClipDist = 0.0f;
  float quarterNearClip = 0.0f;
  std::span<const Mat4> spaceToWorldMats;
  std::span<const Vec3> rightVectors;
  std::span<const Vec3> upVectors;
  std::span<const int> spaceIndices;
  std::span<const Vec3> worldCorners;
  std::span<Vec3> viewCorners;

  void Execute(int index) const;

 private:
  Vec3 SlideToNearPlane(int index, Vec3 point, float distance) const;
};

/// From one portal's projected corners, finds its rectangle (min x, max x, min y, max y), which
/// side faces the camera (x, positive for A) and whether it is on screen (y, positive if so).
struct CalculateViewBoundsFacingJob {
  std::span<const Vec3> viewCorners0;
  std::span<Vec4> viewExtents;
  std::span<Vec2> viewFacingVis;

  void Execute(int index) const;
};

}  // namespace vp
