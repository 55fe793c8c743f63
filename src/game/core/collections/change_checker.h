#pragma once

#include <optional>
#include <string>

#include "engine/scene/event.h"
#include "engine/scene/time.h"

namespace vp {

/// Tells when a sampled value differs from the sample before it. The first sample is compared with
/// the start value.
template <class T>
class PrimitiveChangeChecker {
 public:
  /// Carries the previous and the new value.
  using OnChangedDelegate = Event<T, T>;

  OnChangedDelegate OnChanged;

  explicit PrimitiveChangeChecker(T startVal = {})
      : _prevValue(startVal), currentValue(std::move(startVal)) {}
  virtual ~PrimitiveChangeChecker() = default;

  /// True, after raising `OnChanged`, when the value changed.
  bool UpdateCurrentValue(T newValue) {
    currentValue = newValue;
    const bool hasChanged = !AreEqual(_prevValue, currentValue);
    if (hasChanged) {
      lastDifferingValue = _prevValue;
      timeOfLastValueChange = Time::Now();
      OnChanged.Raise(_prevValue, currentValue);
    }
    _prevValue = std::move(newValue);
    return hasChanged;
  }

  const T& GetCurrentValue() const { return currentValue; }
  /// What it held just before the last change.
  const T& GetLastDifferingValue() const { return lastDifferingValue; }
  /// Scaled game time; 0 before the first change.
  float GetTimeOfLastValueChange() const { return timeOfLastValueChange; }
  float GetTimeSinceLastValueChange() const { return Time::Now() - timeOfLastValueChange; }

 protected:
  virtual bool AreEqual(const T& v1, const T& v2) const {
    if constexpr (requires { v1.ExactlyEquals(v2); }) {
      return v1.ExactlyEquals(v2);
    } else {
      return v1 == v2;
    }
  }

 private:
  T _prevValue;
  T lastDifferingValue{};
  float timeOfLastValueChange = 0.0f;
  T currentValue;
};

/// Compares objects by identity.
template <class T>
using ChangeCheckerReference = PrimitiveChangeChecker<Ref<T>>;

/// A missing text differs from the empty one.
using StringChangeChecker = PrimitiveChangeChecker<std::optional<std::string>>;

/// A checker with the caller's own idea of equality.
template <class T>
class PrimitiveChangeChecker2pt0 : public PrimitiveChangeChecker<T> {
 public:
  using Comparer = std::function<bool(const T& previous, const T& current)>;

  PrimitiveChangeChecker2pt0(T startVal, Comparer c)
      : PrimitiveChangeChecker<T>(std::move(startVal)), _comparer(std::move(c)) {}

 protected:
  bool AreEqual(const T& v1, const T& v2) const override { return _comparer(v1, v2); }

 private:
  Comparer _comparer;
};

}  // namespace vp
