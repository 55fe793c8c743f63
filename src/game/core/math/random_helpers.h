#pragma once

#include "engine/math/vector.h"

namespace vp {
class RandomStream;
}

namespace vp::ZoExtensions {

/// From range.x * minMod to range.y * maxMod, both included.
float GetRandomBetween(Vec2 range, float minMod = 1.0f, float maxMod = 1.0f);

}  // namespace vp::ZoExtensions

namespace vp::ZoUtil {

/// Draws each component on its own, both ends included.
Vec3 RandomBetween(Vec3 min, Vec3 max);
/// A unit vector in the ground plane, or in the plane whose normal is `planeDir`.
Vec3 RandomDiskVector();
Vec3 RandomDiskVector(Vec3 planeDir);
/// The same ground-plane vector, drawn from a stream of its own.
Vec3 RandomDiskVector(RandomStream& stream);
/// A point that wanders slowly through the unit square as `t` grows.
Vec2 FloatyPerlinVector(float t);
/// The sine hash that shaders use, in 0..1.
float QMShaderRand(float u, float v);
Vec3 QMShaderRandVec(float u, float v);

}  // namespace vp::ZoUtil

namespace vp::QuarnTools {

/// `percent` is a probability, 0..1.
bool RandBool(float percent = 0.5f);

}  // namespace vp::QuarnTools
