/*
 * Plays a timed pulse pattern on the hands inside a trigger volume. Entering colliders are traced
 * to a hand's haptics handler, which takes a slot with its own timer; each frame, the taken slots
 * turn their timer into a fraction of the pattern and request a strength for it. Leaving frees the
 * slot.
 */
#include "game/shell/input/haptics_region.h"

#include "engine/math/noise.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/objects/hands/mind_hand_tool.h"

namespace vp {
namespace {

/// Null unless the collider belongs to one of the player's hands.
IHapticsHandler* FindHandlerOf(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  const Ref<MindHandTool> hand = body ? body->FindInChildren<MindHandTool>() : nullptr;
  return hand ? &hand->GetHapticsHandler() : nullptr;
}

}  // namespace

VP_DESCRIBE(HapticsRegion, Component) {
  VP_FIELDS(_highLevelCurve, _hapticDuration, _spacingCurve, _spacingAmplitude, _useSpacingNoise,
            _xNoiseScale, _yNoiseScale, _behaviorTestMode);
}

void HapticsRegion::WhenTriggerEntered(Collider& other) {
  if (IHapticsHandler* handler = FindHandlerOf(other)) AddEntrant(*handler);
}

void HapticsRegion::WhenTriggerExited(Collider& other) {
  if (IHapticsHandler* handler = FindHandlerOf(other)) RemoveEntrant(*handler);
}

void HapticsRegion::AddEntrant(IHapticsHandler& handler) {
  for (int slot = 0; slot < MAX_ENTRANTS; ++slot) {
    if (_hapticsHandlers[slot]) continue;
    _hapticsHandlers[slot] = &handler;
    _timers[slot] = 0.0f;
    return;
  }
}

void HapticsRegion::RemoveEntrant(IHapticsHandler& handler) {
  // Clears each slot that holds the handler. The timer may stay as it is, because `AddEntrant`
  // resets it.
  std::ranges::replace(_hapticsHandlers, &handler, nullptr);
}

void HapticsRegion::EveryFrame() {
  for (int slot = 0; slot < MAX_ENTRANTS; ++slot) {
    if (!_hapticsHandlers[slot]) continue;
    // Tested before the timer advances, so the first sample is at fraction 0. A finished pattern
    // keeps its slot until the hand leaves, which is why it does not repeat meanwhile.
    if (_timers[slot] <= _hapticDuration) {
      Play(*_hapticsHandlers[slot], Math::InverseLerp(0.0f, _hapticDuration, _timers[slot]));
    }
    _timers[slot] += Time::Delta();
  }
}

void HapticsRegion::Play(IHapticsHandler& handler, float fraction) const {
  const auto request = [&](std::initializer_list<float> strengths) {
    for (float strength : strengths)
      handler.TriggerHaptic(strength, HapticsPriority::BackgroundAdd);
  };
  // `BackgroundAdd` is an even priority, so paired requests add up: 0 + 1 and 0.5 + 0.5 both ask
  // for 1 in total.
  switch (_behaviorTestMode) {
    case BehaviorTestMode::Standard:
      return request({SampleAtFrac(fraction)});
    case BehaviorTestMode::LowFirst:
      return request({0.0f, 1.0f});
    case BehaviorTestMode::HighFirst:
      return request({1.0f, 0.0f});
    case BehaviorTestMode::DoubleMedium:
      return request({0.5f, 0.5f});
  }
}

float HapticsRegion::SampleAtFrac(float fraction) const {
  float width = _spacingCurve.Evaluate(fraction) * _spacingAmplitude;
  if (_useSpacingNoise) width *= Noise::Perlin(_xNoiseScale * fraction, _yNoiseScale * fraction);
  // With a width of 0.1, fraction 0.05 falls in interval 0 and is silent, 0.15 in interval 1 and
  // is felt, 0.25 in interval 2 and is silent again. A width of 0 means no gaps, and testing it
  // first avoids the division.
  const bool isOn = width == 0.0f || Math::TruncateToInt(fraction / width) % 2 == 1;
  return isOn ? _highLevelCurve.Evaluate(fraction) : 0.0f;
}

}  // namespace vp
