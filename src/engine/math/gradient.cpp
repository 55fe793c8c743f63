/*
 * Evaluates a colour ramp by binary search and linear blending between the two keys around the
 * time, which relies on SetKeys keeping them sorted.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace vp {

Gradient::Gradient(std::vector<GradientKey> keys) { SetKeys(std::move(keys)); }

Gradient Gradient::Between(Color atZero, Color atOne) {
  return Gradient({{0.0f, atZero}, {1.0f, atOne}});
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return Color::White();
  if (time >= keys.back().time) return keys.back().color;
  // A NaN time also ends here.
  if (!(time > keys.front().time)) return keys.front().color;
  // Where two keys share a time, this passes both, so the later one's colour starts exactly there.
  // `next` is strictly later than `previous`, so the blend never divides by zero.
  const auto next = std::ranges::upper_bound(keys, time, {}, &GradientKey::time);
  const GradientKey& previous = *(next - 1);
  return Lerp(previous.color, next->color, Math::InverseLerp(previous.time, next->time, time));
}

void Gradient::SetKeys(std::vector<GradientKey> newKeys) {
  keys = std::move(newKeys);
  // A stable sort makes a buffer, and keys mostly come in order.
  if (!std::ranges::is_sorted(keys, {}, &GradientKey::time))
    std::ranges::stable_sort(keys, {}, &GradientKey::time);
}

}  // namespace vp
