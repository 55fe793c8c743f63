/*
 * Evaluates and edits keyframed curves. Evaluation first wraps the time into the span of the keys,
 * then finds the segment around it by binary search and computes a cubic there. Both the search
 * and insertion need the keys sorted by time, which SetKeys and AddKey maintain.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <stdexcept>

#include "engine/math/scalar.h"

namespace vp {
namespace {

float Wrap(float time, float start, float end, WrapMode mode) {
  // A clamped time stays outside the span for Evaluate to catch, and a span of zero cannot repeat.
  // For keys over 1..3, time 3.5 loops to 1.5 and ping-pongs to 2.5.
  if (mode == WrapMode::Clamp || start == end) return time;
  const float span = end - start;
  return start + (mode == WrapMode::Loop ? Math::Repeat(time - start, span)
                                         : Math::PingPong(time - start, span));
}

float Interpolate(const CurveKey& from, const CurveKey& to, float time) {
  // An infinite slope would turn the cubic into NaN, so the earlier value holds until the next
  // key.
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
  const float span = to.time - from.time;
  const float t = (time - from.time) / span;
  const float rise = to.value - from.value;
  // Slopes are per unit of time, but `t` runs over 0..1, so they are scaled by the span. At t = 1
  // the terms add up to exactly `rise`.
  const float leaving = from.outTangent * span;
  const float arriving = to.inTangent * span;
  const float square = 3.0f * rise - 2.0f * leaving - arriving;
  const float cube = leaving + arriving - 2.0f * rise;
  return from.value + t * (leaving + t * (square + t * cube));
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float startTime, float endTime, float value) {
  return Linear(startTime, value, endTime, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  Curve curve;
  curve.AddKey(startTime, startValue);
  curve.AddKey(endTime, endValue);
  return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  Curve curve;
  // Passing a whole key keeps its zero tangents; the overload taking time and value would smooth
  // them into a straight line.
  curve.AddKey({startTime, startValue});
  curve.AddKey({endTime, endValue});
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  const float start = keys.front().time;
  const float end = keys.back().time;
  if (time < start) {
    time = Wrap(time, start, end, preWrap);
  } else if (time > end) {
    time = Wrap(time, start, end, postWrap);
  }
  if (time >= end) return keys.back().value;
  // Written as a negation so that a NaN time also ends here and not in the search.
  if (!(time > start)) return keys.front().value;
  // The first key strictly later than `time`. The checks above ensure that it exists, has a key
  // before it, and that the segment's span is above zero.
  const auto next = std::ranges::upper_bound(keys, time, {}, &CurveKey::time);
  return Interpolate(*(next - 1), *next, time);
}

void Curve::SetKeys(std::vector<CurveKey> newKeys) {
  keys = std::move(newKeys);
  // A stable sort makes a buffer, and keys mostly come in order.
  if (!std::ranges::is_sorted(keys, {}, &CurveKey::time))
    std::ranges::stable_sort(keys, {}, &CurveKey::time);
}

int Curve::AddKey(const CurveKey& key) {
  const auto place = std::ranges::lower_bound(keys, key.time, {}, &CurveKey::time);
  if (place != keys.end() && place->time == key.time) return -1;
  const auto index = static_cast<int>(place - keys.begin());
  keys.insert(place, key);
  return index;
}

int Curve::AddKey(float time, float value) {
  const int index = AddKey({time, value});
  if (index < 0) return index;
  // The new key is now a neighbour of the keys on both sides, so their slopes change as well.
  for (int i = std::max(index - 1, 0); i <= std::min(index + 1, GetKeyCount() - 1); ++i)
    SmoothTangents(i);
  return index;
}

void Curve::SmoothTangents(int index) {
  CurveKey& key = keys.at(index);
  // An end key stands in for its missing neighbour, which gives a one-sided slope. A lone key has
  // span 0 and becomes flat.
  const CurveKey& before = keys[std::max(index - 1, 0)];
  const CurveKey& after = keys[std::min(index + 1, GetKeyCount() - 1)];
  const float span = after.time - before.time;
  key.inTangent = key.outTangent = span > 0.0f ? (after.value - before.value) / span : 0.0f;
}

}  // namespace vp
