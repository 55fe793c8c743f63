/*
 * Gives the sculpture tasks a common start and end: a start looks up the body component afresh,
 * and an end stops the work that the run registered. A derived task that overrides `OnStart` or
 * `OnEnd` must call the version here, or its body is not refreshed and its routines outlive the
 * run. The mech check stands apart and only compares a distance with a radius.
 */
#include "game/enemies/sculptures/brains/bt_sculpture_actions.h"

#include "engine/content/describe.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

void StopAll(std::vector<RoutineHandle>& routines) {
  for (RoutineHandle& routine : routines) {
    // A routine may have finished by itself since it was registered, so only live ones are
    // stopped.
    if (ZoExtensions::IsNonNullAndRunningOrPaused(routine)) routine.Stop();
  }
  routines.clear();
}

}  // namespace

VP_DESCRIBE(BTNPCAction, BehaviorTreeAction) {}
VP_DESCRIBE(BTSculptureAction, BehaviorTreeAction) {}
VP_DESCRIBE(BTNPCCanSeeMech, BehaviorTreeConditional) { VP_FIELDS(radius); }

void BTNPCAction::OnAwake() { BehaviorTreeAction::OnAwake(); }

void BTNPCAction::OnStart() {
  BehaviorTreeAction::OnStart();
  npcBase = GetComponent<NPCBase>();
}

void BTNPCAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  if (VPTimeInfo::HasApplicationQuit()) return;
  EndRegisteredWork();
}

void BTSculptureAction::OnAwake() {
  BehaviorTreeAction::OnAwake();
  activeCoroutines.clear();
  activeCoroutines.reserve(kListCapacity);
}

void BTSculptureAction::OnStart() {
  BehaviorTreeAction::OnStart();
  sculptureBase = GetComponent<VPSculptureEnemyBase>();
}

void BTSculptureAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  if (VPTimeInfo::HasApplicationQuit()) return;
  StopAll(activeCoroutines);
}

// Hands the same handle back, so a task can start, register and keep a routine in one expression.
RoutineHandle BTSculptureAction::RegisterCoroutine(RoutineHandle routine) {
  activeCoroutines.push_back(routine);
  return routine;
}

void BTNPCCanSeeMech::OnAwake() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  mechRoot = mech ? mech->motionRoot : nullptr;
  npcBase = GetComponent<NPCBase>();
}

BehaviorTreeStatus BTNPCCanSeeMech::OnUpdate() {
  // A tree may wake before the player's scene has brought the mech.
  if (!mechRoot && VPPlayerGlobals::Mech) mechRoot = VPPlayerGlobals::Mech->motionRoot;
  if (!mechRoot || !npcBase || !npcBase->body) return BehaviorTreeStatus::Failure;
  const float distanceSquared =
      (mechRoot->GetPosition() - npcBase->body->GetPosition()).LengthSquared();
  // Compares squares to spare a square root. The limit is strict: at radius 10 a squared distance
  // of 99 succeeds and 100 fails.
  return distanceSquared < radius * radius ? BehaviorTreeStatus::Success
                                           : BehaviorTreeStatus::Failure;
}

}  // namespace vp
