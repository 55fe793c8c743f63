/*
 * Builds easing curves from a few ease-in shapes on the unit interval. Out and InOut derive the
 * other variants by mirroring and halving a shape, so most shapes are written once. Each public
 * function then stretches the eased progress over `start` to `end`, unclamped, because back and
 * elastic curves must be able to pass the ends; `linear` alone uses the clamping Lerp.
 */
#include "game/core/math/easing.h"

#include "engine/math/scalar.h"

namespace vp::Easing {
namespace {

/// An ease-in curve from (0, 0) to (1, 1).
using Shape = float (*)(float);

// Makes Back dip to about -0.1 before it rises, a tenth of the whole distance.
constexpr float kBackOvershoot = 1.70158f;
// InOut halves the shape and with it the dip. The larger amount dips to about -0.2, so that about
// -0.1 remains.
constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 when its time is 0. This makes ElasticOut start at -1 + 1 =
// 0 and ElasticIn end at 1.
constexpr float kElasticPhase = kElasticPeriod / 4.0f;

// Turns the curve by half a turn about its centre: Quad gives 0.0625 at 0.25, so its ease-out
// gives 0.9375 at 0.75. Applied twice, it returns the original curve.
float Out(Shape in, float t) { return 1.0f - in(1.0f - t); }

// Fits the shape at half size into the first half and its mirror image into the second. They meet
// at 0.5 because a shape ends at 1. Quad gives 0.125 at 0.25 and 0.875 at 0.75.
float InOut(Shape in, float t) {
  return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Quint(float t) { return t * t * t * t * t; }
float Circ(float t) { return 1.0f - Math::Sqrt(1.0f - t * t); }

float Overshoot(float t, float amount) { return t * t * ((amount + 1.0f) * t - amount); }
float Back(float t) { return Overshoot(t, kBackOvershoot); }
float StrongBack(float t) { return Overshoot(t, kInOutBackOvershoot); }

/// A fall and three ever lower hops, all parabolas of the same steepness.
float BounceOut(float t) {
  constexpr float kSpan = 2.75f;
  // `apexTime` counts in units of 1 / 2.75, and `apex` is the lowest value of the hop.
  // Neighbouring hops must both be 1 where they meet: at 1 / 2.75 the fall gives 1, and the next
  // hop gives 0.25 + 0.75. Changing one apex alone would tear the curve.
  const auto hop = [t](float apexTime, float apex) {
    return kSpan * kSpan * Quad(t - apexTime / kSpan) + apex;
  };
  if (t < 1.0f / kSpan) return hop(0.0f, 0.0f);
  if (t < 2.0f / kSpan) return hop(1.5f, 0.75f);
  if (t < 2.5 / kSpan) return hop(2.25f, 0.9375f);
  return hop(2.625f, 0.984375f);
}

// Here the mirror runs the other way and makes the ease-in from the ease-out.
float BounceIn(float t) { return Out(BounceOut, t); }

float ElasticWave(float t) {
  return Math::Sin((t - kElasticPhase) * Math::kTwoPi / kElasticPeriod);
}

// The swing doubles with every tenth of progress towards the end; ElasticOut halves at the same
// rate.
float ElasticIn(float t) { return -Math::Pow(2.0f, 10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f); }
float ElasticOut(float t) { return Math::Pow(2.0f, -10.0f * t) * ElasticWave(t) + 1.0f; }

/// The elastic waves never quite die away.
float WithExactEnds(float start, float end, float value, float eased) {
  // At progress 1 ElasticOut still gives about 1.0005, and at 0 ElasticIn gives about -0.0005. The
  // exact comparisons replace those two results alone.
  if (value == 0.0f) return start;
  if (value == 1.0f) return end;
  return Math::LerpUnclamped(start, end, eased);
}

}  // namespace

float linear(float start, float end, float value) { return Math::Lerp(start, end, value); }

float easeInQuad(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Quad(value));
}

float easeOutQuad(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Out(Quad, value));
}

float easeInOutQuad(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(Quad, value));
}

float easeInCubic(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Cubic(value));
}

float easeOutCubic(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Out(Cubic, value));
}

float easeInOutCubic(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(Cubic, value));
}

float easeInQuart(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Quart(value));
}

float easeInOutQuart(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(Quart, value));
}

float easeInQuint(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Quint(value));
}

float easeOutQuint(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Out(Quint, value));
}

float easeOutSine(float start, float end, float value) {
  // A quarter of a sine wave: steepest at the start and level at the end.
  return Math::LerpUnclamped(start, end, Math::Sin(value * Math::kPi * 0.5f));
}

float easeInOutSine(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, 0.5f - 0.5f * Math::Cos(value * Math::kPi));
}

float easeUpDownSine(float start, float end, float value) {
  // The cosine makes a full turn here, against half a turn in easeInOutSine, so the curve is back
  // at `start` when progress reaches 1.
  return Math::LerpUnclamped(start, end, 0.5f - 0.5f * Math::Cos(value * Math::kTwoPi));
}

float easeInOutCirc(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(Circ, value));
}

float easeOutBounce(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, BounceOut(value));
}

float easeInBounce(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, BounceIn(value));
}

float easeInOutBounce(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(BounceIn, value));
}

float easeInBack(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Back(value));
}

float easeOutBack(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, Out(Back, value));
}

float easeInOutBack(float start, float end, float value) {
  return Math::LerpUnclamped(start, end, InOut(StrongBack, value));
}

float easeInElastic(float start, float end, float value) {
  return WithExactEnds(start, end, value, ElasticIn(value));
}

float easeOutElastic(float start, float end, float value) {
  return WithExactEnds(start, end, value, ElasticOut(value));
}

float easeInOutElastic(float start, float end, float value) {
  const float twice = 2.0f * value;
  // Both halves come out on a scale of 0 to 2, which the factor 0.5 below brings back to 1. At
  // half way, ElasticOut(0) is 0 and the result is 0.5.
  const float eased = twice < 1.0f ? ElasticIn(twice) : 1.0f + ElasticOut(twice - 1.0f);
  return WithExactEnds(start, end, value, 0.5f * eased);
}

}  // namespace vp::Easing
