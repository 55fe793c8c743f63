/*
 * Walks an NPC from node to node on a map and answers hits, grabs and interruptions. The walk is a
 * chain: CheckWalkOnPath assigns a path task, and its success callback, NextNode, starts
 * CheckWalkOnPath again. Ending it takes two steps, stopping startMoving and finishing the task
 * with false, because either one could carry the chain on. Hits and grabs share the canInteract
 * flag, which CanInteractAgain clears for a cooldown. What WhenEnabled subscribes, WhenDisabled
 * removes.
 */
#include "game/characters/district/base_rld_vpnpc.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/locomotion/teleport_helper.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/paths/navigation_map.h"
#include "game/objects/hands/mind_hand_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/story/looping/base_looping_sequence.h"
#include "game/tools/plug_gun/plug_collision.h"

namespace vp {
namespace {

using NpcState = RLDAnimationControllerNPC::NpcState;

constexpr float kStartDelay = 0.5f;  // seconds after enabling before the walk begins

}  // namespace

VP_DESCRIBE(BaseRLD_VPNpc, VPNpc) {
  VP_FIELDS(walkFromStart, mapInOrder, _rldMap, sfxOnHit, _canBeHit, secondsBeforeAnotherChance,
            objectCollisionListener, OnPunched, _canBeGrabbed, grabbedVPObject, OnGrabbed,
            _anyPhysicalInteraction, OnAnyPhysicalInteraction, animationController, whereAmI,
            mainLoopingSequence);
  VP_OPERATIONS(Interrupting, StoppedInterrupting, WalkOnPath, SendToPosition, Vanish);
  VP_READOUT("canInteract", self.canInteract);
}

void BaseRLD_VPNpc::SetAnimation(NpcState state) {
  // The controller is optional; without one, animation requests are dropped, so callers need no
  // check.
  if (animationController) animationController->SetAnimation(state);
}

void BaseRLD_VPNpc::SetWalkUnlessWalking() {
  // Asking for Walk only on a change leaves a walk already playing undisturbed from node to node.
  if (!animationController || animationController->GetAnimationState() != NpcState::Walk) {
    SetAnimation(NpcState::Walk);
  }
}

void BaseRLD_VPNpc::WhenEnabled() {
  SetAnimation(NpcState::Idle);
  if (mainLoopingSequence) {
    mainLoopingSequence->onStartInterrupting.Add(*this, &BaseRLD_VPNpc::Interrupting);
    mainLoopingSequence->onEndInterrupting.Add(*this, &BaseRLD_VPNpc::StoppedInterrupting);
  }
  if (walkFromStart) {
    continueWalking = GlobalCoroutineContainer::AddThread(ContinueWalking(kStartDelay), this);
  }
  for (const Ref<ObjectTrigger> listener : objectCollisionListener) {
    if (!listener) continue;
    listener->OnVPObjectCollision.Add(*this, &BaseRLD_VPNpc::OnObjectCollision);
    listener->OnAnyCollision.Add(*this, &BaseRLD_VPNpc::OnAnyCollision);
  }
  if (_canBeGrabbed && grabbedVPObject) {
    grabbedVPObject->onBecomeGrabbed.Add(*this, &BaseRLD_VPNpc::OnBecameGrabbed);
  }
}

void BaseRLD_VPNpc::WhenDisabled() {
  startMoving.StopIfActive();
  grabCooldown.StopIfActive();
  hitCooldown.StopIfActive();
  continueWalking.StopIfActive();
  if (mainLoopingSequence) {
    mainLoopingSequence->onStartInterrupting.Remove(*this, &BaseRLD_VPNpc::Interrupting);
    mainLoopingSequence->onEndInterrupting.Remove(*this, &BaseRLD_VPNpc::StoppedInterrupting);
  }
  for (const Ref<ObjectTrigger> listener : objectCollisionListener) {
    if (!listener) continue;
    listener->OnVPObjectCollision.Remove(*this, &BaseRLD_VPNpc::OnObjectCollision);
    listener->OnAnyCollision.Remove(*this, &BaseRLD_VPNpc::OnAnyCollision);
  }
  // Does not ask _canBeGrabbed, so the listener goes even if that flag was switched off after
  // enabling.
  if (grabbedVPObject) {
    grabbedVPObject->onBecomeGrabbed.Remove(*this, &BaseRLD_VPNpc::OnBecameGrabbed);
  }
}

void BaseRLD_VPNpc::Interrupting() {
  SetAnimation(NpcState::Startle);
  // The path search is stopped before the task, so it cannot assign a new path afterwards.
  // Finishing with false makes NextNode return without going on.
  startMoving.StopIfActive();
  if (locomotion->HasTask()) locomotion->FinishTask(false);
  locomotion->GetLookAt()->SetLookAtMechEye(false, 2.0f);
}

void BaseRLD_VPNpc::StoppedInterrupting() {
  SetAnimation(NpcState::Walk);
  // A walk that was cut short did not advance nodeIndex, so with mapInOrder he sets out for the
  // same node again.
  if (walkFromStart) WalkOnPath();
}

void BaseRLD_VPNpc::WalkOnPath() {
  SetWalkUnlessWalking();
  // Leaves one search at a time; two would each assign a path and start a chain of their own.
  startMoving.StopIfActive();
  startMoving = GlobalCoroutineContainer::AddThread(CheckWalkOnPath(), this);
}

Routine BaseRLD_VPNpc::CheckWalkOnPath() {
  if (!_rldMap) {
    Log::Error("You have activated Walk From Start on {} without a map ", identity);
    co_return;
  }
  const auto& nodes = _rldMap->GetAllNodes();
  if (nodes.empty()) {
    Log::Error("{}: BaseRLD_VPNpc._rldMap has no nodes to walk to", GetLabel());
    co_return;
  }
  // The empty check above keeps the remainder from dividing by zero. In order mode an index of 7
  // on a map of five nodes picks node 2.
  const int target =
      mapInOrder ? nodeIndex % static_cast<int>(nodes.size()) : Random::Index(nodes.size());
  std::shared_ptr<SimpleNavMap::NavPath> path;
  // The target stays the same between tries, but the start is read again each time, so an NPC that
  // has been moved meanwhile may get a path from his new place.
  while (!(path = _rldMap->GetPath(locomotion->GetRoot()->GetPosition(), nodes[target]))) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_pathRetryDelay, this);
    co_yield Wait::NextFrame();
  }
  const Ref<BaseRLD_VPNpc> self = this;
  locomotion->AssignSimpleNavPathTask(
      path, true, [self](bool success) { self->NextNode(success); }, nullptr);
}

void BaseRLD_VPNpc::NextNode(bool success) {
  // A hit, a hold or a sequence's own task ends the walk.
  if (!success) return;
  // Wraps after the last node: with five nodes, 4 becomes 0. The floor of 1 avoids a remainder by
  // zero if the map has no nodes left. Random mode advances the index too but does not read it.
  nodeIndex = (nodeIndex + 1) % std::max<int>(1, std::ssize(_rldMap->GetAllNodes()));
  SetWalkUnlessWalking();
  startMoving = GlobalCoroutineContainer::AddThread(CheckWalkOnPath(), this);
}

Routine BaseRLD_VPNpc::ContinueWalking(float sec) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  // Whatever he was looking at is let go just before he sets off.
  locomotion->GetLookAt()->ClearTarget();
  WalkOnPath();
}

void BaseRLD_VPNpc::PlaceInPosition(Ref<Transform> target) {
  PlaceInPosition(target->GetPosition(), target->GetRotation());
}

void BaseRLD_VPNpc::PlaceInPosition(Vec3 position, Quat rotation) {
  // Without a locomotion there is nothing to warp, so the call does nothing.
  if (!locomotion) return;
  locomotion->WarpNpc(position);
  locomotion->GetRoot()->SetRotation(rotation);
}

void BaseRLD_VPNpc::SendToPosition(Ref<Transform> target) {
  // No callback is given, so arriving does not start the node walk again.
  locomotion->AssignMovementTask(VPSpatialTarget(target));
}

void BaseRLD_VPNpc::SendToRLDNode(Ref<SimpleNavMap::NavNode> node) {
  const Ref<BaseRLD_VPNpc> self = this;
  locomotion->AssignSimpleNavPathTask(_rldMap->GetPath(locomotion->GetRoot()->GetPosition(), node),
                                      [self](bool success) { self->CheckS(success); });
}

void BaseRLD_VPNpc::CheckS(bool success) { Log::Info("Was Succesfull {}", success); }

void BaseRLD_VPNpc::Vanish() {
  // Nothing walks on down there.
  startMoving.StopIfActive();
  continueWalking.StopIfActive();
  if (locomotion->HasTask()) locomotion->FinishTask(false);
  // A teleport still running is stopped before its handle is replaced, so two do not move the same
  // root.
  teleport.StopRunning(*locomotion->GetMeshPivot());
  teleport.running = GlobalCoroutineContainer::AddThread(
      C_TeleportTo(locomotion->GetRoot()->GetPosition() - Vec3::Up() * k_vanishDepth), this);
}

Routine BaseRLD_VPNpc::C_TeleportTo(Vec3 targetPosition) {
  co_yield TeleportHelper::Teleport(locomotion->GetRoot(), locomotion->GetMeshPivot(),
                                    targetPosition, [this](Vec3 position, float) {
                                      VPParticleManager::PlayParticle(this, ParticleTypes::Poof,
                                                                      position);
                                    });
}

void BaseRLD_VPNpc::StartHitCooldown() {
  // Stopping the old countdown keeps it from ending the new one early: with a 3 s cooldown, calls
  // at 0 s and 2 s end it at 5 s.
  hitCooldown.StopIfActive();
  hitCooldown =
      GlobalCoroutineContainer::AddThread(CanInteractAgain(secondsBeforeAnotherChance), this);
}

void BaseRLD_VPNpc::ReactToHit() {
  // In this mode hits and grabs raise one common event. Otherwise a hit has its own: the sequence
  // barks only while its object is active, but OnPunched is raised either way.
  if (_anyPhysicalInteraction) {
    if (mainLoopingSequence) mainLoopingSequence->OnAnyPhysicalInteraction();
    OnAnyPhysicalInteraction.Raise();
  } else {
    if (mainLoopingSequence && mainLoopingSequence->GetSceneObject()->IsActiveInHierarchy()) {
      mainLoopingSequence->OnHitBarkEvent();
    }
    OnPunched.Raise();
  }
}

void BaseRLD_VPNpc::OnObjectCollision(VPObject& object, ObjectTrigger::ImpactType impact) {
  // Played before the canInteract test, so impacts are heard during the cooldown too.
  if (sfxOnHit) sfxOnHit->PlayOnSelf();
  if (!canInteract) return;
  SetAnimation(NpcState::Startle);
  // Only an object with a PlugCollision counts as a punch and starts the cooldown; others just
  // startle him.
  if (object.FindComponent<PlugCollision>()) {
    ReactToHit();
    StartHitCooldown();
  }
  const bool knocked =
      impact == ObjectTrigger::ImpactType::Hit || impact == ObjectTrigger::ImpactType::Thrown;
  // A blow or a thrown object also ends the walk, since false stops NextNode from continuing;
  // other impact types leave the task running.
  if (knocked && locomotion->HasTask()) locomotion->FinishTask(false);
}

void BaseRLD_VPNpc::OnAnyCollision(ObjectTrigger& /*trigger*/, const Collision& collision,
                                   ObjectTrigger::ImpactType /*impact*/) {
  if (sfxOnHit) sfxOnHit->PlayOnSelf();
  const Ref<Collider> other = collision.collider;
  // Searches the parents because the collider touched may be a child of the hand or the player.
  // Contacts with anything else make a sound and nothing more.
  if (!other || (!other->FindInParents<MindHandManager>() && !other->FindInParents<VPPlayer>())) {
    return;
  }
  ReactToHit();
  StartHitCooldown();
}

void BaseRLD_VPNpc::OnBecameGrabbed() {
  // Grabs during a cooldown are ignored, whether a hit or an earlier grab began it.
  if (!canInteract) return;
  grabCooldown.StopIfActive();
  grabCooldown =
      GlobalCoroutineContainer::AddThread(CanInteractAgain(secondsBeforeAnotherChance), this);
  if (_anyPhysicalInteraction) {
    // The event goes out before the sequence is told, the reverse of the order in ReactToHit.
    OnAnyPhysicalInteraction.Raise();
    if (mainLoopingSequence) mainLoopingSequence->OnAnyPhysicalInteraction();
  } else {
    OnGrabbed.Raise();
    if (mainLoopingSequence) mainLoopingSequence->OnGrabBarkEvent();
  }
}

Routine BaseRLD_VPNpc::CanInteractAgain(float seconds) {
  canInteract = false;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  canInteract = true;
  Log::Info("Can InteractNow");
}

}  // namespace vp
