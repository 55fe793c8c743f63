#pragma once

namespace vp {

/// An interval that grows from its minimum, or with a multiplier under 1 shrinks from its maximum.
/// A step that would leave the range is not taken.
class ExponentialIncrementer {
 public:
  /// Logs an error for arguments that make no sense.
  ExponentialIncrementer(float minValue, float maxValue, float multiplier);

  void ResetValue();
  float GetCurrentValue() const { return _currentValue; }
  void IncrementCurrentValue();
  /// Takes a step and answers the value before it, or with `preAppendedMultiplier` the one after.
  float GetAndIterateCurrentValue(bool preAppendedMultiplier = false);

 private:
  float _currentValue = 1.0f;
  float _minValue = 30.0f;
  float _maxValue = 480.0f;
  float _multiplier = 2.0f;
};

}  // namespace vp
