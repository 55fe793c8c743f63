#pragma once

#include "engine/math/quat.h"

namespace vp::ZoUtil {

/// The scaled frame time, but at least `min`: safe to divide by while the game is paused.
float GetNonZeroDeltaTime(float min = 0.0001f);

}  // namespace vp::ZoUtil

/// Smoothing that does not depend on the frame rate. `t` is a rate: each sixtieth of a second
/// closes t / 60 of the gap, so 0 never moves and 60 or more arrives at once.
namespace vp::QMVRUtils {

float Lerp(float val, float target, float t);
Vec3 Lerp(Vec3 val, Vec3 target, float t);
Quat Lerp(Quat val, Quat target, float t);

}  // namespace vp::QMVRUtils
