/*
 * Three independent components fit visuals to the mech: one rewrites a lever's rotation, one
 * copies a position each frame, and one passes trigger contacts on to an animator.
 */
#include "game/mech/interior/mech_visuals.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/doors/mech_contact.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(ArcPositionConstraint, Component) { VP_FIELDS(_rotAxis, _initialLeverUpAxis, _lever); }

void ArcPositionConstraint::Constrain() {
  const Quat rest = GetTransform()->GetRotation();
  const Vec3 hinge = (rest * _rotAxis).Normalized();
  // Flattening the lever's up axis onto the plane across the hinge drops the part of its turn that
  // is not about the hinge.
  const Vec3 leverUp = ProjectOnPlane(_lever->GetRotation() * _initialLeverUpAxis, hinge);
  const Vec3 restUp = rest * _initialLeverUpAxis;
  // Atan2 takes the sine and cosine parts with their signs, so leverUp needs no normalising: a
  // quarter turn gives Atan2(1, 0), which is 90 degrees.
  const float radians = Math::Atan2(Dot(Cross(restUp, leverUp), hinge), Dot(leverUp, restUp));
  _lever->SetRotation(Quat::AngleAxis(radians * Math::kRadToDeg, hinge) * rest);
}

VP_DESCRIBE(SkyFollowMech, Component) { VP_FIELDS(useHeadsetInstead); }

void SkyFollowMech::EveryFrame() {
  if (useHeadsetInstead) {
    const Ref<VPPlayerGlobals> globals = VPGlobals::GetPlayerGlobals();
    if (!globals || !globals->pilotableHeadset) return;
    GetTransform()->SetPosition(globals->pilotableHeadset->GetTransform()->GetPosition());
  } else if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    GetTransform()->SetPosition(mech->GetRootPosition());
  }
}

VP_DESCRIBE(BoatAnimation, Component) { VP_FIELDS(animator); }

void BoatAnimation::Report(const Collider& other, bool isInside) {
  if (animator && IsWalkingMech(other)) animator->SetBool("InBridgeZone", isInside);
}

}  // namespace vp
