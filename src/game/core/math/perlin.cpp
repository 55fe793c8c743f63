/*
 * Computes gradient noise by hashing the lattice points around a coordinate into slopes and
 * blending them. Axis handles one dimension, and the 2D and 3D forms nest one Blend inside
 * another, so the innermost callback sees a full lattice point. Fbm then layers that noise through
 * SumOctaves. The results depend on the arguments and the constant table alone, with no state
 * between calls.
 */
#include "game/core/math/perlin.h"

#include <array>

namespace vp::Perlin {
namespace {

constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps any index into the table. Sums such as Hash(i) + j and the neighbour cell 256
// rely on it, and the latter makes the noise repeat.
int Hash(int index) { return kPermutation[index & 0xff]; }

/// One coordinate, split at the lattice.
struct Axis {
  // Floor rather than truncation keeps the offset in 0..1 below zero too: -0.25 gives cell 255 and
  // offset 0.75.
  explicit Axis(float x) : cell(Math::FloorToInt(x) & 0xff), offset(x - Math::Floor(x)) {}

  /// Blends what `corner(cell, offset)` gives for the lattice points on both sides.
  template <typename Corner>
  float Blend(const Corner& corner) const {
    // This fade has zero slope and curvature at 0 and 1, so neighbouring cells join without a
    // visible crease.
    const float fade = offset * offset * offset * (offset * (offset * 6.0f - 15.0f) + 10.0f);
    // The far corner measures from its own side: an offset of 0.25 is -0.75 there.
    return Math::LerpUnclamped(corner(cell, offset), corner(cell + 1, offset - 1.0f), fade);
  }

  int cell;
  float offset;
};

float Slope(int hash, int bit, float offset) { return hash & bit ? offset : -offset; }

/// Along one of the twelve edges of a cube.
float EdgeSlope(int hash, float dx, float dy, float dz) {
  // Sixteen hash values cover twelve edges, so 12 to 15 repeat four of them. Bits 1 and 2 choose
  // the signs: edge 5 gives dx - dz.
  const int edge = hash & 15;
  const float first = edge < 8 ? dx : dy;
  const float second = edge < 4 ? dy : (edge == 12 || edge == 14 ? dx : dz);
  return Slope(edge, 1, first) + Slope(edge, 2, second);
}

template <typename Coord>
float SumOctaves(Coord coord, int octaves) {
  float sum = 0.0f;
  float weight = 0.5f;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * Noise(coord);
    coord *= 2.0f;
    weight *= 0.5f;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875 in total; a count of zero or less returns 0.
  return sum;
}

}  // namespace

float Noise(float x) {
  // A single slope peaks at 0.5 halfway between lattice points, so doubling brings the range to
  // -1..1.
  return 2.0f * Axis(x).Blend([](int i, float dx) { return Slope(Hash(i), 1, dx); });
}

float Noise(float x, float y) {
  return Axis(y).Blend([&](int j, float dy) {
    return Axis(x).Blend([&](int i, float dx) {
      const int hash = Hash(Hash(i) + j);
      return Slope(hash, 1, dx) + Slope(hash, 2, dy);
    });
  });
}

float Noise(float x, float y, float z) {
  return Axis(z).Blend([&](int k, float dz) {
    return Axis(y).Blend([&](int j, float dy) {
      return Axis(x).Blend(
          [&](int i, float dx) { return EdgeSlope(Hash(Hash(Hash(i) + j) + k), dx, dy, dz); });
    });
  });
}

float Fbm(float x, int octave) { return SumOctaves(x, octave); }

float Fbm(Vec2 coord, int octave) { return SumOctaves(coord, octave); }

float Fbm(Vec3 coord, int octave) { return SumOctaves(coord, octave); }

}  // namespace vp::Perlin
