#include "game/mech/transition/mind_mech_arm_lever.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(MindMechArmLever, VPObjectBehavior) { VP_FIELDS(side, lazerConnectionEmitters); }

// TODO(mech): all of these need MechArmHandle and MechHandManager.
VPTransform MindMechArmLever::GetMechHandTargetsBasedOnLeverPos() { return {}; }
bool MindMechArmLever::ShouldBeControllingHands() const { return false; }
void MindMechArmLever::CacheLeverPosition() {}
void MindMechArmLever::ResetLeverPosition() {}
void MindMechArmLever::OnAwake(VPObject& object) { VPObjectBehavior::OnAwake(object); }
void MindMechArmLever::OnGrabInitialize(IGrabber&) {}
void MindMechArmLever::OnGrabRelease(IGrabber&) {}
void MindMechArmLever::OnGrabFixedUpdate() {}
void MindMechArmLever::OnControlAreaEnter() {}
void MindMechArmLever::OnControlAreaExit() {}
bool MindMechArmLever::IsLocked() const { return true; }
void MindMechArmLever::SetLocked(bool) {}
void MindMechArmLever::EveryFrame() {}

}  // namespace vp
