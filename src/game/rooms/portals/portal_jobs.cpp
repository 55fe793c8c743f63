#include "game/rooms/portals/portal_jobs.h"

#include <cmath>

namespace vp {
namespace {

/// A portal whose two axes lean out of the near plane by less than this is parallel to it.
constexpr float kParallelTolerance = 0.001f;

/// Whether some corner lies within 0..1 on an axis, or the corners lie on both sides of that.
bool SpansViewport(float min, float max) { return min <= 1.0f && max >= 0.0f; }

}  // namespace

void CalculateViewCornerJob::Execute(int index) const {
  const Mat4& spaceToWorld = spaceToWorldMats[spaceIndices[index / kPortalCorners]];
  Vec3 point = spaceToWorld.TransformPoint(worldCorners[index]);
  const float distance = nearClipDist + Dot(nearClipNorm, point);
  if (distance < 0.0f) point = SlideToNearPlane(index, point, distance);
  const Vec4 clip = worldToViewMat * Vec4(point, 1.0f);
  viewCorners[index] = {clip.x / -clip.w * 0.5f + 0.5f, clip.y / -clip.w * 0.5f + 0.5f, distance};
}

/// A corner behind the near plane would project mirrored, so it moves up along the portal's edge.
Vec3 CalculateViewCornerJob::SlideToNearPlane(int index, Vec3 point, float distance) const {
  const int portal = index / kPortalCorners;
  const Mat4& spaceToWorld = spaceToWorldMats[spaceIndices[portal]];
  const Vec3 right = spaceToWorld.TransformVector(rightVectors[portal]);
  const Vec3 up = spaceToWorld.TransformVector(upVectors[portal]);
  const float rightLean = Dot(nearClipNorm, right);
  const float upLean = Dot(nearClipNorm, up);
  if (Math::Abs(rightLean) + Math::Abs(upLean) < kParallelTolerance) {
    return point - nearClipNorm * distance;
  }
  const bool alongRight = Math::Abs(rightLean) > Math::Abs(upLean);
  const float lean = alongRight ? rightLean : upLean;
  const float side = (alongRight ? kPortalRightSigns : kPortalUpSigns)[index % kPortalCorners];
  const float target = side * Math::Sign(lean) >= 0.0f ? 0.0f : -quarterNearClip;
  return point + (alongRight ? right : up) * ((target - distance) / lean);
}

void CalculateViewBoundsFacingJob::Execute(int index) const {
  const auto corners = viewCorners0.subspan(index * kPortalCorners, kPortalCorners);
  Vec4 extents = Vec4::Splat(Math::kNaN);  // fmin and fmax pass over what is no number
  bool isAnyInFront = false;
  for (Vec3 corner : corners) {
    extents = {std::fmin(extents.x, corner.x), std::fmax(extents.y, corner.x),
               std::fmin(extents.z, corner.y), std::fmax(extents.w, corner.y)};
    isAnyInFront |= corner.z >= 0.0f;
  }
  const Vec3 top = corners[1] - corners[0];
  const Vec3 side = corners[2] - corners[1];
  const float winding = top.x * side.y - top.y * side.x;
  const bool isOnScreen =
      isAnyInFront && SpansViewport(extents.x, extents.y) && SpansViewport(extents.z, extents.w);
  viewExtents[index] = extents;
  viewFacingVis[index] = {winding / Math::Abs(winding), isOnScreen ? 1.0f : -1.0f};
}

}  // namespace vp
