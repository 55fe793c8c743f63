/*
 * Aims, resets, copies and compares transforms through their getters and setters, keeping no state
 * between calls.
 */
#include "game/core/scene/transform_helpers.h"

namespace vp {

Quat ZoExtensions::GetLookAt(const Transform& t, Vec3 target) {
  return Quat::LookRotation(target - t.GetPosition());
}

Quat ZoExtensions::GetLookAtFlat(const Transform& t, Vec3 target) {
  // Dropping the height difference before the rotation is built takes out the pitch: an offset of
  // (3, 5, 4) is looked along as (3, 0, 4).
  return Quat::LookRotation((target - t.GetPosition()).WithY(0.0f));
}

void ZoExtensions::ZeroLocalPosRot(Transform& t) { t.SetLocalPose(Vec3::Zero(), Quat::Identity()); }

void ZoExtensions::TakeValuesFrom(Transform& t, const Transform& other, bool includeScale) {
  t.SetPose(other.GetPosition(), other.GetRotation());
  if (includeScale) t.SetLocalScale(other.GetLocalScale());
}

void ZoExtensions::TakeLocalValuesFrom(Transform& t, const Transform& other, bool includeScale) {
  t.SetLocalPose(other.GetLocalPosition(), other.GetLocalRotation());
  if (includeScale) t.SetLocalScale(other.GetLocalScale());
}

void ExtensionMethods::ResetTransformation(Transform& t) {
  t.SetPosition(Vec3::Zero());
  t.SetLocalRotation(Quat::Identity());
  t.SetLocalScale(Vec3::One());
}

bool QuarnTools::IsLookingAt(const Transform& t, Vec3 pos, float threshold) {
  // Normalizing the offset keeps distance out of the comparison. The default 0.9 accepts targets
  // up to about 25.8 degrees off the forward axis.
  return Dot(t.GetForward(), (pos - t.GetPosition()).Normalized()) > threshold;
}

Ref<Transform> QuarnTools::FindNearestTransform(Transform& me,
                                                std::span<const Ref<Transform>> others) {
  Ref<Transform> nearest = me;
  float nearestDistance = Math::kInfinity;
  for (const Ref<Transform> other : others) {
    // Squared distances rank like real ones and need no root. If `others` holds `me`, its distance
    // of 0 cannot be beaten, so leave it out to find a neighbour.
    const float distance = DistanceSquared(me.GetPosition(), other->GetPosition());
    if (distance < nearestDistance) {
      nearest = other;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace vp
