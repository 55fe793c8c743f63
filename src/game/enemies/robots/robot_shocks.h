#pragma once

#include "engine/math/vector.h"

namespace vp {

class PlugGun;
class SceneObject;
struct Collision;

/// What the electrified robots, the hover drone and the owl turret, do alike to the mech's tools
/// that touch them, and what the glove's punches cost them alike.
namespace RobotShocks {

/// Seconds that the shock of a glove's punch or of a grab by the claw lasts.
inline constexpr float kPunchShockTime = 2.0f;
/// Seconds that the shock through an object in the claw lasts.
inline constexpr float kThrowShockTime = 0.5f;
/// What a shock costs the tool.
inline constexpr float kToolShockDamage = 3.0f;
/// Seconds after a shock ends before the robot may charge the next.
inline constexpr float kShockCooldownExtra = 3.0f;
/// A charged electro glove's punch, and an uncharged one's once the electro glove is owned.
inline constexpr float kChargedPunchDamage = 20.0f;
inline constexpr float kGlovePunchDamage = 3.0f;

/// Where a punch's shock is seen: a tenth of a metre out from the first contact.
Vec3 GetPunchShockPoint(const Collision& collision);
/// The glove's head stays on `robot` at `point`, unturned and kinematic, and the glove is shocked
/// for `kPunchShockTime`.
void CatchShockedGlove(PlugGun& gun, SceneObject& robot, Vec3 point);

}  // namespace RobotShocks
}  // namespace vp
