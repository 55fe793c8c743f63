#include "engine/math/noise.h"

#include <glm/gtc/noise.hpp>

namespace vp::Noise {

float Perlin(float x, float y) { return Math::Clamp01(0.5f + 0.5f * glm::perlin(glm::vec2(x, y))); }

float SignedPerlin(Vec3 point) {
  return Math::Clamp(glm::perlin(glm::vec3(point.x, point.y, point.z)), -1.0f, 1.0f);
}

}  // namespace vp::Noise
