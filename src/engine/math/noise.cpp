/*
 * Rescales glm's noise from about -1..1 and clamps any overshoot.
 */
#include "engine/math/noise.h"

#include <glm/gtc/noise.hpp>

namespace vp::Noise {

float Perlin(float x, float y) { return Math::Clamp01(0.5f + 0.5f * glm::perlin(glm::vec2(x, y))); }

}  // namespace vp::Noise
