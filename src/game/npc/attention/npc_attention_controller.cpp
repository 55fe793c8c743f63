/*
 * Keeps a lasting look target and an optional timed one, and turns a head transform toward
 * whichever is current. Requests for a new target, from code or from the character's own dialogue
 * lines, meet in SetTarget, which stores it and tells the listeners. UpdateAttention then counts
 * the timed one down, falls back to the lasting one, and turns the head if that is enabled. The
 * two subclasses replace just this last step, to limit the turn to one axis.
 */
#include "game/npc/attention/npc_attention_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/math/rotation_helpers.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kHeadTurnRate = 5.0f;
constexpr float kDirectionDistance = 10.0f;  // metres to the point that stands for a direction

const VPCustomDialogueActionHandle cda_ClearLookAt(
    "NpcBody_ClearLookAt", "Clears out the look target of an NpcLocomotionTarget");
const VPCustomDialogueActionHandle cda_LookAt(
    "NpcBody_LookAt",
    "Sets the look target of an NpcLocomotionTarget to a target LookupableObject transform",
    LookupableCdaArgBase("Target Lookupable"));
const VPCustomDialogueActionHandle cda_LookAtMechEye(
    "NpcBody_LookAtMechEye",
    "Sets the look target of Npc at the mechs eye. (for looking at the player)",
    BoolCdaArg("Is Fleeting"), FloatCdaArg("Fleeting Duration"));

}  // namespace

VP_DESCRIBE(NpcAttentionController, Component) {
  VP_FIELDS(_updateLookAtRoot, _lookAtRoot);
  VP_OPERATIONS(SetLookAtMechEye, ClearTarget, ClearFleetingTarget);
}

void NpcAttentionController::InitializeFromNpc(Ref<VPNpc> npc) {
  if (npc->dialogueSource) RegisterDialogueActions(*npc);
  if (_lookAtRoot) return;
  // With no head configured, the object's own transform serves as the origin of the look, and
  // turning is switched off so that the whole object is not rotated.
  _updateLookAtRoot = false;
  _lookAtRoot = GetTransform();
}

void NpcAttentionController::RegisterDialogueActions(VPNpc& npc) {
  const Ref<NpcAttentionController> self = this;
  npc.SubscribeToOwnLines(cda_ClearLookAt,
                          [self](const VPDialogueAction&) { self->ClearTarget(); });
  npc.SubscribeToOwnLines(cda_LookAt, [self](const VPDialogueAction& action) {
    self->SetTargetFromDialogueAction(action);
  });
  npc.SubscribeToOwnLines(cda_LookAtMechEye, [self](const VPDialogueAction& action) {
    self->SetLookAtMechEyeFromDialogueAction(action);
  });
}

void NpcAttentionController::SetTargetFromDialogueAction(const VPDialogueAction& action) {
  Ref<LookupableObject> object;
  // A line whose object is not found leaves the current target in place.
  if (LookupableObject::GetFromDgAction(action, 0, object)) SetTarget(object);
}

void NpcAttentionController::SetLookAtMechEyeFromDialogueAction(const VPDialogueAction& action) {
  // bool1 and float1 carry the two arguments declared with the handle: whether the look is
  // fleeting, and for how long.
  if (VPPlayerGlobals::Mech)
    SetTarget(VPPlayerGlobals::Mech->eyeCenter, action.bool1, action.float1);
}

void NpcAttentionController::SetTarget(VPSpatialTarget target, bool isFleeting,
                                       float fleetingDuration, bool dontDisableAutochoreography) {
  // The base target is left untouched here, so the look can return to it: base A with B for 2
  // seconds ends at A again. Expiry needs a duration above zero, as the countdown runs only while
  // the timer is positive.
  if (isFleeting && target.IsSetAndValid()) {
    _fleetingTarget = target;
    _target = target;
    _fleetingLookAtTimer = fleetingDuration;
  } else {
    _baseLookAtTarget = target;
    ClearFleetingTarget();
  }
  // Raised last, so a listener that calls GetTarget already sees the new state.
  onNewTarget.Raise(target, isFleeting, dontDisableAutochoreography);
}

void NpcAttentionController::SetLookAtMechEye(bool isFleeting, float fleetingDuration) {
  const Ref<VPMech> mech = VPPlayerGlobals::I ? VPPlayerGlobals::I->mech : nullptr;
  if (mech && mech->eyeCenter) SetTarget(mech->eyeCenter, isFleeting, fleetingDuration);
}

void NpcAttentionController::SetLookDirection(Vec3 direction, bool isFleeting,
                                              float fleetingDuration) {
  SetLookDirection([direction] { return direction; }, isFleeting, fleetingDuration);
}

void NpcAttentionController::SetLookDirection(std::function<Vec3()> directionFunc, bool isFleeting,
                                              float fleetingDuration) {
  // Worked out from the looker's present position, so the direction holds while the character
  // walks: from (2, 1, 0) along (0, 0, 1) the point is (2, 1, 10). The direction is not
  // normalized, and a zero one puts the point on the looker itself.
  const std::function<Vec3()> point = [this, direction = std::move(directionFunc)] {
    return GetLookerOrigin() + direction() * kDirectionDistance;
  };
  SetTarget(VPSpatialTarget(point, this), isFleeting, fleetingDuration);
}

void NpcAttentionController::ClearFleetingTarget() {
  _fleetingLookAtTimer = 0.0f;
  _fleetingTarget = VPSpatialTarget::None;
  // _target is a separate value, so a direct write to the public base target takes effect only
  // when this runs.
  _target = _baseLookAtTarget;
}

Vec3 NpcAttentionController::GetLookerOrigin() const {
  return (_lookAtRoot ? _lookAtRoot : GetTransform())->GetPosition();
}

void NpcAttentionController::UpdateAttention() {
  if (IsLookTargetFleeting()) {
    _fleetingLookAtTimer -= Time::Delta();
    // Tested again after the countdown: with 0.01 seconds left and a frame of 0.02, the base
    // target is back before the head turns in this same frame. A target that has gone ends its
    // time early in the same way.
    if (!IsLookTargetFleeting() || !_fleetingTarget.IsSetAndValid()) ClearFleetingTarget();
  }
  if (_updateLookAtRoot) UpdateLookAtRoot();
}

Quat NpcAttentionController::GetLookRotation() const {
  return Quat::LookRotation(_target.GetPosition() - GetLookerOrigin());
}

void NpcAttentionController::TurnLookAtRoot(Quat goal) {
  // Covers a share of the remaining angle, so the turn slows as it nears the goal: a frame of 0.02
  // seconds takes a tenth of it.
  _lookAtRoot->SetRotation(Slerp(_lookAtRoot->GetRotation(), goal, kHeadTurnRate * Time::Delta()));
}

void NpcAttentionController::UpdateLookAtRoot() { TurnLookAtRoot(GetLookRotation()); }

VP_DESCRIBE(RotationAttentionController, NpcAttentionController) { VP_FIELDS(axis); }

void RotationAttentionController::UpdateLookAtRoot() {
  // Keeps just the part of the look that turns about the axis. The goal is a world rotation, so
  // the axis is not relative to the parent.
  TurnLookAtRoot(ZoExtensions::AxisTwist(GetLookRotation(), axis));
}

VP_DESCRIBE(YOnlyAttentionController, NpcAttentionController) {}

void YOnlyAttentionController::UpdateLookAtRoot() {
  TurnLookAtRoot(ZoExtensions::AxisTwist(GetLookRotation(), Vec3::Up()));
}

}  // namespace vp
