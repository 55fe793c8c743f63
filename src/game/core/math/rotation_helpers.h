#pragma once

#include "engine/math/quat.h"

namespace vp::ZoUtil {

/// The part of `rotation` that turns about the axis. All zero where that is undefined: a half turn
/// about an axis at right angles.
Quat GetAxisTwist(Quat rotation, Vec3 twistAxis);
/// The degrees of that twist, -180..180.
float GetSignedTwist(Quat rotation, Vec3 twistAxis);
/// Splits so that rotation == swing * twist.
void SwingTwistDecomposition(Quat rotation, Vec3 twistAxis, Quat& swing, Quat& twist);
/// Lerp, with the identity in place of a NaN result.
Quat RobustLerp(Quat a, Quat b, float t);

}  // namespace vp::ZoUtil

namespace vp::ZoExtensions {

inline Quat AxisTwist(Quat r, Vec3 axis) { return ZoUtil::GetAxisTwist(r, axis); }

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

/// Limits the angle (0..360) of the angle-axis form.
Quat ClampAngles(Quat q, float maxAngles);
Quat ClampAngles(Quat q, float maxAngles, float& clampedAngs);
/// Limit the turn about one axis, in degrees. The result has w == 1 and is not normalised.
Quat ClampAroundAxisX(Quat q, float minX, float maxX);
Quat ClampAroundAxisY(Quat q, float minY, float maxY);
Quat ClampAroundAxisZ(Quat q, float minZ, float maxZ);

}  // namespace vp::ExtensionMethods

namespace vp::QuarnTools {

/// The rotation made of one vector component and w alone. `axis` is ignored.
Quat XComponent(Quat q, Vec3 axis = {});
Quat YComponent(Quat q, Vec3 axis = {});
Quat ZComponent(Quat q, Vec3 axis = {});

}  // namespace vp::QuarnTools
