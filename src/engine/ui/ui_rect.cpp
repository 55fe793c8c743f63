/*
 * Tests a world ray against a placed rectangle: the plane gives the point, local space decides
 * whether it lies inside.
 */
#include "engine/ui/ui_rect.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(UiRect, Component) { VP_FIELDS(size, pivot); }

bool UiRect::Raycast(const Ray& ray, float& distance) const {
  const Transform& pose = *GetTransform();
  const Vec3 scale = pose.GetLossyScale();
  // With a side scaled to zero there is no area to hit, and the inverse transform below has no
  // answer.
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  if (!Plane(pose.GetForward(), pose.GetPosition()).Raycast(ray, distance)) return false;
  return GetRect().Contains(pose.InverseTransformPoint(ray.GetPoint(distance)).XY());
}

}  // namespace vp
