#pragma once

#include "engine/math/vector.h"

/// Improved gradient noise in about -1..1, repeating every 256 units. For values in 0..1 see the
/// engine's `Noise::Perlin`.
namespace vp::Perlin {

float Noise(float x);
float Noise(float x, float y);
float Noise(float x, float y, float z);
inline float Noise(Vec2 coord) { return Noise(coord.x, coord.y); }
inline float Noise(Vec3 coord) { return Noise(coord.x, coord.y, coord.z); }

/// Sums `octave` layers: the first at half strength, each next one half as strong and twice as
/// fine.
float Fbm(float x, int octave);
float Fbm(Vec2 coord, int octave);
float Fbm(Vec3 coord, int octave);

}  // namespace vp::Perlin
