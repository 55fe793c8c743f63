/*
 * Accumulates weighted values per slot together with their total weight, so that dividing one by
 * the other gives the average. Mixing in a pose adds such averages, and overlaying one first
 * shrinks what lies below.
 */
#include "engine/animation/pose.h"

#include "engine/animation/animation_rig.h"

namespace vp {

void Pose::Clear(const AnimationRig& rig) { values.assign(rig.GetSlotCount(), {}); }

void Pose::Add(size_t slot, Vec4 value, float weight, bool isRotation) {
  Value& sum = values[slot];
  // A quaternion and its negative are the same rotation, so the sign nearer to the sum is taken;
  // otherwise the two could cancel out.
  const bool isFlipped = isRotation && Dot(sum.weighted, value) < 0.0f;
  sum.weighted += value * (isFlipped ? -weight : weight);
  sum.cover += weight;
  sum.isRotation = isRotation;
}

void Pose::Add(const Pose& other, float weight) {
  for (size_t slot = 0; slot < other.values.size(); ++slot) {
    const Value& value = other.values[slot];
    if (value.cover <= 0.0f) continue;
    Add(slot, value.weighted / value.cover, Math::Min(value.cover, 1.0f) * weight,
        value.isRotation);
  }
}

void Pose::Overlay(const Pose& layer, float weight) {
  if (values.size() < layer.values.size()) values.resize(layer.values.size());
  for (size_t slot = 0; slot < layer.values.size(); ++slot) {
    const Value& top = layer.values[slot];
    const float cover = Math::Min(top.cover, 1.0f) * Math::Clamp01(weight);
    if (cover <= 0.0f) continue;
    Value& below = values[slot];
    // With a cover of 2 below and 0.25 on top, 0.375 is kept, and the cover becomes 0.75 + 0.25 =
    // 1.
    const float kept = (1.0f - cover) / Math::Max(below.cover, 1.0f);
    below.weighted *= kept;
    below.cover *= kept;
    Add(slot, top.weighted / top.cover, cover, top.isRotation);
  }
}

}  // namespace vp
