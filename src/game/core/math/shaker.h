#pragma once

#include <array>
#include <optional>

#include "engine/math/quat.h"
#include "engine/scene/object.h"

namespace vp {

/// A source of smooth shakes, about -amount..amount: it walks through noise in random directions.
class Shaker {
 public:
  float frequency = 0.1f;  ///< Noise units per second.
  float amount = 1.0f;
  int octave = 3;

  void Update(float delta);
  /// Picks new directions and a new starting point. The first use does so by itself.
  void Reset();

  float GetScalar();
  Vec3 GetPosition();
  /// `amount` is degrees here.
  Quat GetYawPitch();

 private:
  VP_DESCRIBED(Shaker);

  float Sample(int channel);

  std::optional<std::array<Vec2, 3>> vectors;
  float time = 0.0f;
};

}  // namespace vp
