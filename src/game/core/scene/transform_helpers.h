#pragma once

#include <span>

#include "engine/scene/transform.h"

namespace vp::ZoExtensions {

/// The upright rotation that looks from `t` at the target.
Quat GetLookAt(const Transform& t, Vec3 target);
/// The same, turning about the vertical only.
Quat GetLookAtFlat(const Transform& t, Vec3 target);

void ZeroLocalPosRot(Transform& t);
/// Copies the world pose. The scale that both forms copy is the local one.
void TakeValuesFrom(Transform& t, const Transform& other, bool includeScale = false);
void TakeLocalValuesFrom(Transform& t, const Transform& other, bool includeScale = false);

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

/// Resets the world position, and the local rotation and scale.
void ResetTransformation(Transform& t);

}  // namespace vp::ExtensionMethods

namespace vp::QuarnTools {

/// `threshold` is the cosine of the widest angle, which itself does not count.
bool IsLookingAt(const Transform& t, Vec3 pos, float threshold = 0.9f);
/// The first of equals wins; without others, `me`.
Ref<Transform> FindNearestTransform(Transform& me, std::span<const Ref<Transform>> others);

}  // namespace vp::QuarnTools
