#pragma once

#include "engine/math/vector.h"

/// Smooth, repeatable gradient noise with features about one unit apart.
namespace vp::Noise {

/// In 0..1, and 0.5 at whole coordinates.
float Perlin(float x, float y);

}  // namespace vp::Noise
