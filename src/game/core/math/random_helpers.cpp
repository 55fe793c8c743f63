/*
 * Produces random numbers and vectors, plus values that merely look random. The Random and
 * RandomStream draws change from call to call, while the noise and sine hash functions give the
 * same result for the same arguments.
 */
#include "game/core/math/random_helpers.h"

#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "game/core/math/vector_helpers.h"

namespace vp {

float ZoExtensions::GetRandomBetween(Vec2 range, float minMod, float maxMod) {
  return Random::Range(range.x * minMod, range.y * maxMod);
}

Vec3 ZoUtil::RandomBetween(Vec3 min, Vec3 max) {
  return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

Vec3 ZoUtil::RandomDiskVector() { return DiskVectorFromRadians(Random::Range(0.0f, Math::kTwoPi)); }

Vec3 ZoUtil::RandomDiskVector(RandomStream& stream) {
  return DiskVectorFromRadians(stream.Range(0.0f, Math::kTwoPi));
}

Vec3 ZoUtil::RandomDiskVector(Vec3 planeDir) {
  return DiskVectorFromRadians(Random::Range(0.0f, Math::kTwoPi), planeDir);
}

Vec2 ZoUtil::FloatyPerlinVector(float t) {
  // The slightly different rates keep the two components from moving in step.
  return {Noise::Perlin(1.007f * t, 0.9973f * t), Noise::Perlin(0.9913f * t, t)};
}

float ZoUtil::QMShaderRand(float u, float v) {
  const double phase = u * 12.9898f + v * 78.233f;
  const float x = static_cast<float>(std::sin(phase)) * 43758.547f;
  // Subtracting the floor keeps the fraction positive: -3.25 gives 0.75.
  return x - Math::Floor(x);
}

Vec3 ZoUtil::QMShaderRandVec(float u, float v) {
  const float first = QMShaderRand(u, v);
  // Feeding hashes back in and swapping u and v gives three differing components from two inputs.
  return {first, QMShaderRand(first, v), QMShaderRand(QMShaderRand(v, u), u)};
}

bool QuarnTools::RandBool(float percent) { return Random::Value() < percent; }

}  // namespace vp
