#pragma once

/// Curves that map a linear progress `value` of 0..1 onto `start`..`end`. Only `linear` clamps the
/// progress; the others extrapolate.
namespace vp::Easing {

float linear(float start, float end, float value);
float easeInQuad(float start, float end, float value);
float easeOutQuad(float start, float end, float value);
float easeInOutQuad(float start, float end, float value);
float easeInCubic(float start, float end, float value);
float easeOutCubic(float start, float end, float value);
float easeInOutCubic(float start, float end, float value);
float easeInQuart(float start, float end, float value);
float easeInOutQuart(float start, float end, float value);
float easeInQuint(float start, float end, float value);
float easeOutQuint(float start, float end, float value);
float easeOutSine(float start, float end, float value);
float easeInOutSine(float start, float end, float value);
/// `start` at both ends and `end` half way.
float easeUpDownSine(float start, float end, float value);
float easeInOutCirc(float start, float end, float value);
float easeOutBounce(float start, float end, float value);
float easeInBounce(float start, float end, float value);
float easeInOutBounce(float start, float end, float value);
/// The back and elastic curves overshoot.
float easeInBack(float start, float end, float value);
float easeOutBack(float start, float end, float value);
float easeInOutBack(float start, float end, float value);
float easeInElastic(float start, float end, float value);
float easeOutElastic(float start, float end, float value);
float easeInOutElastic(float start, float end, float value);

}  // namespace vp::Easing
