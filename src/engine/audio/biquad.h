#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vp {

/// A second-order Butterworth filter for one channel. It may be retuned while it runs.
class Biquad {
 public:
  enum class Pass { Low, High };

  /// `cutoff` is in Hz, and is kept to what the sample rate can carry.
  void Tune(Pass pass, float cutoff, int sampleRate) {
    const double share = std::fmin(std::fmax(cutoff / double(sampleRate), 0.0002), 0.49);
    const double angle = 2.0 * std::numbers::pi * share;
    const double cosine = std::cos(angle);
    const double alpha = std::sin(angle) / std::numbers::sqrt2;
    const double scale = 1.0 / (1.0 + alpha);
    b1 = (pass == Pass::Low ? 1.0 - cosine : -1.0 - cosine) * scale;
    b0 = std::abs(b1) / 2.0;
    a1 = -2.0 * cosine * scale;
    a2 = (1.0 - alpha) * scale;
  }

  float Filter(float in) {
    const double out = b0 * in + z1;
    z1 = b1 * in - a1 * out + z2;
    z2 = b0 * in - a2 * out + kKeepNormal;
    return static_cast<float>(out);
  }

 private:
  /// Stops silence from decaying into denormal numbers, which are slow.
  static constexpr double kKeepNormal = 1e-25;

  double b0 = 1.0, b1 = 0.0, a1 = 0.0, a2 = 0.0;
  double z1 = 0.0, z2 = 0.0;
};

}  // namespace vp
