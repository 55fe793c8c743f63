/*
 * Gathers small scene components that act on larvae from outside. The free zone takes trigger
 * contacts from its own collider and, through helpers, from those of its children, and feeds both
 * into one list of volumes that hold the mech; the first entry sets the ban and an empty list
 * lifts it. The kill trigger acts on single larvae as they touch it. The puppeteer's operations
 * mostly pass straight on to one larva body, using a shared target object that can be spawned on
 * demand.
 */
#include "game/enemies/larvae/manager/larvae_zones.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(LarvaeFreeZone, Component) {
  VP_FIELDS(_useChildColliders, _alsoDestroyDrones);
  VP_OPERATIONS(ForceExitLarvaeFreeZone);
}
VP_DESCRIBE(LarvaeKillTrigger, Component) { VP_FIELDS(larvaePlayKillFeedback); }
VP_DESCRIBE(LarvaePuppeteer, Component) {
  VP_FIELDS(larvae, debugTargetObject, targetSpawnTemplate, behaviorTree, lastTargetParent,
            lastTargetTrans);
  VP_OPERATIONS(SpawnNewTarget, MoveToTarget, AbortBodytask, JumpToTarget, Teleport, InfestTarget,
                EatTarget, ExitInfest, Kill, Reset, SetAnimation, StandAtAttention, LeapToTarget,
                SetBehaviorEnabled, InfestPlayerTool);
}
VP_DESCRIBE(PlaceholderSelectableLarvae, Component) { VP_FIELDS(metadata, stats); }
VP_DESCRIBE(VacuumableLarvaeSpawnBehavior, Component) {}

void LarvaeFreeZone::WhenWoken() {
  if (!_useChildColliders) return;
  for (const Ref<Collider> collider : GetSceneObject()->FindAllInChildren<Collider>()) {
    // Colliders on the zone's own object already report through WhenTriggerEntered and
    // WhenTriggerExited; a helper on them would list the same volume under a second reporter.
    if (collider->GetSceneObject() == GetSceneObject()) continue;
    OnTriggerEnterExitHelper::Get(*this, &LarvaeFreeZone::OnChildEnter,
                                  &LarvaeFreeZone::OnChildExit, *collider);
  }
}

void LarvaeFreeZone::OnChildEnter(Collider& other, OnTriggerEnterExitHelper& reporter) {
  OnEnter(other, Ref<OnTriggerEnterExitHelper>(reporter));
}

void LarvaeFreeZone::OnChildExit(Collider& other, OnTriggerEnterExitHelper& reporter) {
  OnExit(other, Ref<OnTriggerEnterExitHelper>(reporter));
}

// Only the mech's character controller counts, so an arm or a carried object crossing the edge
// neither sets nor lifts the ban.
bool LarvaeFreeZone::IsMech(Collider& other) const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && Ref<Collider>(other) == Ref<Collider>(mech->GetCharacterController());
}

void LarvaeFreeZone::OnEnter(Collider& other, Ref<Component> reporter) {
  if (!IsActiveAndEnabled() || !IsMech(other)) return;
  // Recorded before the early return below, so a second volume entered during a ban is known too.
  // Entering A, then B, then leaving A keeps B in the list and the ban in force; leaving B ends
  // it.
  if (std::ranges::count(occupiedBounds, reporter) == 0) occupiedBounds.push_back(reporter);
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (_noLarvaeAllowed || !manager) return;
  // Set only once a manager is found, so LiftBan won't switch spawners on for a ban that never
  // reached the manager.
  _noLarvaeAllowed = true;
  // Spawners go off before the kill, so that they don't refill the places of the larvae that die.
  manager->SetLarvaeSpawnersEnabled(false);
  manager->TryKillAllLarvae(/*killInterior=*/false);
  if (_alsoDestroyDrones) {
    if (const Ref<DroneManager> drones = DroneManager::I()) drones->TryKillAllDrones();
  }
}

void LarvaeFreeZone::OnExit(Collider& other, Ref<Component> reporter) {
  if (!IsActiveAndEnabled() || !IsMech(other)) return;
  std::erase(occupiedBounds, reporter);
  if (occupiedBounds.empty()) LiftBan();
}

void LarvaeFreeZone::ForceExitLarvaeFreeZone() {
  // Forgets the volumes even if the mech is still in them. Its later exits then find nothing to
  // erase and no ban to lift, and a new entry sets the ban again.
  occupiedBounds.clear();
  LiftBan();
}

void LarvaeFreeZone::LiftBan() {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  // Also reached on destruction and after a forced exit. The flag makes a second call do nothing,
  // and keeps a zone that set no ban from switching the spawners on.
  if (!_noLarvaeAllowed || !manager) return;
  _noLarvaeAllowed = false;
  manager->SetLarvaeSpawnersEnabled(true);
}

void LarvaeKillTrigger::WhenTriggerEntered(Collider& other) {
  const Ref<EnemyLarvaeBrain> larva = VPEnemy::GetEnemyFromCollider(other).As<EnemyLarvaeBrain>();
  // The cast gives null for a collider that belongs to no larva, so this one test drops foreign
  // objects as well as larvae already defeated.
  if (VPEnemyExtensions::IsDefeatedOrNull(larva)) return;
  larva->body->Kill(larvaePlayKillFeedback, false);
}

void LarvaePuppeteer::SpawnNewTarget() {
  // The saved pose is used only together with a saved parent. Without one, the target appears at
  // the puppeteer's own pose, as its sibling.
  const Ref<Transform> parent = lastTargetParent ? lastTargetParent : GetTransform()->GetParent();
  const VPTransform pose = lastTargetParent ? lastTargetTrans : VPTransform(*GetTransform());
  const Ref<SceneObject> target =
      Instantiate(targetSpawnTemplate, pose.position, pose.rotation, parent);
  debugTargetObject = target->FindComponent<VPObject>();
}

void LarvaePuppeteer::MoveToTarget() {
  // Needs larvae and debugTargetObject to be set, as do the other operations that aim at the
  // target; SpawnNewTarget can supply the latter. The empty callback means that nothing follows
  // the end of the move.
  larvae->AssignMovementTask(VPSpatialTarget(debugTargetObject->GetTransform()), [](bool) {});
}

void LarvaePuppeteer::AbortBodytask() { larvae->AbortActiveTask(); }

void LarvaePuppeteer::JumpToTarget() {
  larvae->DiveTo(VPSpatialTarget(debugTargetObject->GetTransform()), -1.0f, false);
}

void LarvaePuppeteer::Teleport() {
  larvae->Teleport(VPTransform(*debugTargetObject->GetTransform()), true);
}

void LarvaePuppeteer::InfestTarget() {
  larvae->DiveAndInfest(debugTargetObject.As<IInfestable>(), larvae->shouldEatInfested, false,
                        -1.0f);
}

// Only sets a flag on the body. InfestTarget and InfestPlayerTool read it when they are called, so
// set it before them.
void LarvaePuppeteer::EatTarget(bool shouldEat) { larvae->shouldEatInfested = shouldEat; }

void LarvaePuppeteer::ExitInfest() { larvae->ExitInfest(true); }

void LarvaePuppeteer::Kill() { larvae->Kill(true, false); }

void LarvaePuppeteer::Reset() { larvae->DoReset(); }

void LarvaePuppeteer::SetAnimation(LarvaeBody::AnimState state) { larvae->SetAnimation(state); }

void LarvaePuppeteer::StandAtAttention() {
  const Transform& head = *larvae->GetHeadTrans();
  // The point lies one unit ahead of the head and is worked out once, so the larva attends to
  // where it was already facing.
  larvae->StandAtAttention(VPSpatialTarget(head.GetPosition() + head.GetForward()));
}

void LarvaePuppeteer::LeapToTarget() {
  larvae->PhysicsLeap(debugTargetObject->GetTransform()->GetPosition());
}

void LarvaePuppeteer::SetBehaviorEnabled(bool isEnabled) {
  if (isEnabled) {
    behaviorTree->EnableBehavior();
  } else {
    behaviorTree->DisableBehavior();
  }
}

void LarvaePuppeteer::InfestPlayerTool(int side) {
  // Any value other than 0 picks the right hand.
  const auto hand = side == 0 ? VPInput::Hand::left : VPInput::Hand::right;
  const Ref<VPTool> tool = VPPlayerGlobals::Mech->handManager->GetToolForMechHand(hand);
  larvae->DiveAndInfest(tool.As<IInfestable>(), larvae->shouldEatInfested, false, -1.0f);
}

// Until this has run, GetStats returns a default-built record.
void PlaceholderSelectableLarvae::WhenStarted() { stats = metadata->GenerateStats(); }

}  // namespace vp
