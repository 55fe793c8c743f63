/*
 * Runs two separate scene components: an endless patrol that sends one character between two
 * posts, and a set of remains that answers piece and trigger events with events of its own, a
 * scaled tag and spilt goo. The patrol routine works on a cached character reference, so it does
 * the lookup before its loop begins. The remains keep the list of pieces they subscribed to,
 * because disabling has to unsubscribe from those same pieces.
 */
#include "game/characters/minor/patrol_and_remains.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/identity/scale_object.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov_manager.h"

namespace vp {
namespace {

constexpr NameHash kStartRunning = "StartRunning";
constexpr NameHash kStopRunning = "StopRunning";

}  // namespace

VP_DESCRIBE(WYSIWYGBrain, Component) {
  VP_FIELDS(_Animator, PatrolPosition1, PatrolPosition2);
  VP_OPERATIONS(StartPatrol, StopPatrol);
}

void WYSIWYGBrain::Init() {
  FindVurizid();
  pos1 = VPSpatialTarget(PatrolPosition1);
  pos2 = VPSpatialTarget(PatrolPosition2);
}

Ref<VPNpc> WYSIWYGBrain::FindVurizid() {
  // A character once found is kept; after a failed lookup the next call searches again.
  if (!VURIZID) {
    VPDirectory::GetReference(NpcIdentity::VURIZID, VURIZID);
    _wysLocomotion = VURIZID ? VURIZID->locomotion.As<NpcLocomotion>() : nullptr;
  }
  return VURIZID;
}

void WYSIWYGBrain::StartPatrol() {
  patrolRoutine = GlobalCoroutineContainer::AddThread(C_Patrol(), this);
}

void WYSIWYGBrain::StopPatrol() {
  if (_Animator) _Animator->SetEnabled(false);
  patrolRoutine.StopIfActive();
  // A stop may come before the routine has looked the character up, so the lookup is made here too
  // and its result tested.
  if (FindVurizid()) VURIZID->locomotion->GetLookAt()->ClearTarget();
}

Routine WYSIWYGBrain::C_RunTo(VPSpatialTarget post, Ref<Transform> lookOut) {
  _Animator->SetTrigger(kStartRunning);
  // Holds the routine until the movement task is over, so the stop trigger and the look direction
  // follow the run instead of cutting into it.
  co_yield VURIZID->locomotion->AssignAndAwaitMovementTask(post, true);
  _Animator->SetTrigger(kStopRunning);
  VURIZID->locomotion->GetLookAt()->SetLookDirection(lookOut->GetForward());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_lookOut, this);
}

Routine WYSIWYGBrain::C_Patrol() {
  co_yield Wait::NextFrame();
  if (!FindVurizid()) {
    Log::Error("{}: no character is registered as VURIZID to patrol", GetLabel());
    co_return;
  }
  // The loop has no exit of its own. One round is two runs and two waits of 5 seconds, the second
  // post first.
  for (;;) {
    co_yield C_RunTo(pos2, PatrolPosition2);
    co_yield C_RunTo(pos1, PatrolPosition1);
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(DeadNpc, Component) {
  VP_FIELDS(vpObjBrokenParent, onVisitTrigger, scaleObj, OnHasVisited, OnHasBeenGrabbed,
            OnHasBeenVac);
}

const std::vector<Ref<VPObject>>& DeadNpc::GetPieces() {
  // The flag, not the size of the list, records the search, so a parent without pieces is not
  // searched again on each call.
  if (!piecesGathered && vpObjBrokenParent) {
    vpPieces = vpObjBrokenParent->FindAllInChildren<VPObject>(Search::IncludeInactive);
    piecesGathered = true;
  }
  return vpPieces;
}

void DeadNpc::WhenEnabled() {
  if (vpObjBrokenParent) {
    vpPieces = vpObjBrokenParent->FindAllInChildren<VPObject>();
    piecesGathered = true;
    for (const Ref<VPObject> piece : vpPieces) {
      piece->onBecomeGrabbed.Add(*this, &DeadNpc::OnPieceGrabbed);
      piece->onVacuumIn.Add(*this, &DeadNpc::OnPieceVacuumed);
    }
  }
  if (onVisitTrigger) {
    onVisitTrigger->OnPlayerEnter.Add(*this, &DeadNpc::OnVisit);
    onVisitTrigger->OnPlayerExit.Add(*this, &DeadNpc::OnLeave);
  }
}

void DeadNpc::WhenDisabled() {
  for (const Ref<VPObject> piece : vpPieces) {
    // A piece may have gone since it was subscribed to.
    if (!piece) continue;
    piece->onBecomeGrabbed.Remove(*this, &DeadNpc::OnPieceGrabbed);
    piece->onVacuumIn.Remove(*this, &DeadNpc::OnPieceVacuumed);
  }
  if (onVisitTrigger) {
    onVisitTrigger->OnPlayerEnter.Remove(*this, &DeadNpc::OnVisit);
    onVisitTrigger->OnPlayerExit.Remove(*this, &DeadNpc::OnLeave);
  }
}

void DeadNpc::OnPieceVacuumed(ShopVacTool& /*tool*/, VPObject& /*piece*/) {
  OnHasBeenVac.Raise();
  _shouldShow = false;
  scaleObj->ScaleDown();
}

void DeadNpc::OnPieceGrabbed() {
  OnHasBeenGrabbed.Raise();
  _shouldShow = false;
  scaleObj->ScaleDown();
}

void DeadNpc::OnVisit() {
  // The event and the goo belong to the first visit alone. The flag is set even when there is no
  // goo manager, so the goo is not made up for later.
  if (!_hasVisited) {
    OnHasVisited.Raise();
    _hasVisited = true;
    if (const Ref<vaDovManager> goo = VPGlobals::I ? VPGlobals::I->gooManager : nullptr) {
      goo->EmitAt(GetTransform()->GetPosition(), k_spiltGoo);
    }
  }
  // Taking a piece clears this flag for good: after visit, grab, leave and visit again, the tag
  // stays down.
  if (_shouldShow) scaleObj->ScaleUp();
}

void DeadNpc::OnLeave() { scaleObj->ScaleDown(); }

}  // namespace vp
