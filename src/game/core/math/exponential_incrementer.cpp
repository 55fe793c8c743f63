/*
 * Steps a value geometrically between two bounds; the multiplier decides at which bound it starts
 * and in which direction it moves.
 */
#include "game/core/math/exponential_incrementer.h"

#include "engine/base/log.h"

namespace vp {

ExponentialIncrementer::ExponentialIncrementer(float minValue, float maxValue, float multiplier) {
  if (minValue <= 0.0f) {
    Log::Error("minTime cannot be less than or equal to zero");
    // Only this error keeps the arguments from being stored; the ones below log and carry on.
    return;
  }
  if (minValue > maxValue && multiplier > 1.0f) Log::Error("maxTime cannot be less than minTime");
  if (multiplier == 1.0f || !(multiplier > 0.0f)) {
    Log::Error("Multiplier must be between 0 and 1 or over 1, and not equal to 1");
  }
  _minValue = minValue;
  _maxValue = maxValue;
  _multiplier = multiplier;
  ResetValue();
}

void ExponentialIncrementer::ResetValue() {
  _currentValue = _multiplier > 1.0f ? _minValue : _maxValue;
}

void ExponentialIncrementer::IncrementCurrentValue() {
  const float next = _currentValue * _multiplier;
  // A refused step is not clamped to the bound: from 30 to 500 by 2, the value stops at 480.
  if (next >= _minValue && next <= _maxValue) _currentValue = next;
}

float ExponentialIncrementer::GetAndIterateCurrentValue(bool preAppendedMultiplier) {
  const float before = _currentValue;
  IncrementCurrentValue();
  return preAppendedMultiplier ? _currentValue : before;
}

}  // namespace vp
