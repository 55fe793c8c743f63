#pragma once

#include <vector>

namespace vp {

/// What a curve does outside the span of its keys.
enum class WrapMode { Clamp, Loop, PingPong };

/// Tangents are slopes, in value per unit of time. An infinite one makes its segment a step.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  bool operator==(const CurveKey&) const = default;
};

/// A function of time, made of cubic Hermite segments.
class Curve {
 public:
  WrapMode preWrap = WrapMode::Clamp;
  WrapMode postWrap = WrapMode::Clamp;

  Curve() = default;
  /// The keys may come in any order.
  explicit Curve(std::vector<CurveKey> keys);

  static Curve Constant(float startTime, float endTime, float value);
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  /// Flat at both ends.
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  /// At a key, and beyond a clamped end, exactly that key's value. Without keys, 0.
  float Evaluate(float time) const;

  /// In order of time.
  const std::vector<CurveKey>& GetKeys() const { return keys; }
  void SetKeys(std::vector<CurveKey> newKeys);
  int GetKeyCount() const { return static_cast<int>(keys.size()); }
  bool IsEmpty() const { return keys.empty(); }
  /// The time of the last key; 0 without keys.
  float GetEndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

  /// Returns the key's index, or -1 (adding nothing) if there is a key at that time already.
  int AddKey(const CurveKey& key);
  /// As above, and smooths the tangents of the new key and its neighbours.
  int AddKey(float time, float value);
  /// Gives the key the slope of the line through its neighbours. Throws for an index out of range.
  void SmoothTangents(int index);

  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> keys;
};

}  // namespace vp
