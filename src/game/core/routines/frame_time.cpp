/*
 * Supplies a frame time with a lower limit, and easing whose pace does not depend on the frame
 * rate, with ShareOfGap behind each Lerp.
 */
#include "game/core/routines/frame_time.h"

#include "engine/scene/time.h"

namespace vp {
namespace {

float ShareOfGap(float rate) {
  constexpr float kReferenceFrameRate = 60.0f;
  // Rate 6 keeps 0.9 of the gap per sixtieth of a second. A frame of 1/30 s keeps 0.9 squared, or
  // 0.81, and so closes 0.19. From rate 60 up, any frame longer than zero closes the whole gap,
  // and the clamp keeps the base of the power from going negative.
  const float kept = Math::Max(1.0f - rate / kReferenceFrameRate, 0.0f);
  return 1.0f - Math::Pow(kept, Time::Delta() * kReferenceFrameRate);
}

}  // namespace

float ZoUtil::GetNonZeroDeltaTime(float min) { return Math::Max(Time::Delta(), min); }

float QMVRUtils::Lerp(float val, float target, float t) {
  return Math::Lerp(val, target, ShareOfGap(t));
}

Vec3 QMVRUtils::Lerp(Vec3 val, Vec3 target, float t) {
  return vp::Lerp(val, target, ShareOfGap(t));
}

Quat QMVRUtils::Lerp(Quat val, Quat target, float t) {
  return vp::Lerp(val, target, ShareOfGap(t));
}

}  // namespace vp
