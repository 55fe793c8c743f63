/*
 * Supplies game time as the clock for the eye's base class.
 */
#include "game/enemies/robots/turret/turret_eye.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(TurretEye, OwlEyeBase) {}

float TurretEye::Now() const { return Time::Now(); }

}  // namespace vp
