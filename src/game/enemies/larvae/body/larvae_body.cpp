/*
 * Manages a larva's life cycle, its looks and the slot for its one active task. A task enters
 * through ReplaceActiveBodyTask, which aborts the running one first, and a move leaves through
 * FinishMovementTask, which empties the slot before it reports. Kill deactivates the larva instead
 * of destroying it, and DoReset brings the same object back, so one larva can live many times.
 * Larvae share a static map from rigid body to larva, which each joins on waking and leaves on
 * destruction.
 */
#include "game/enemies/larvae/body/larvae_body.h"

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/locomotion/stuck_detector.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov_manager.h"

namespace vp {

VP_DESCRIBE(LarvaeBody, Component) {
  VP_FIELDS(vpObject, perception, rb, bodyCollider, noseTrans, neckTrans, joints, segmentRenderers,
            larvaeBody, animator, topJaw, bottomJaw, stuckDetector, eyeMeshFilter, enemyEyeMesh,
            charmedEyeMesh, headMeshFilters, enemyHeadMeshes, charmedHeadMeshes,
            enemySegmentMaterial, charmedSegmentMaterial, mouthGrabber, enemyTrailParticles,
            charmedTrailParticles, spaceType, segmentLength, moveSpeed, diveHeight, lookAtLerpSpeed,
            reachTargetThreshold, segmentCatchupSpeed, slitherSineFreq, slitherSineAmp,
            leapAttackXSpeed, vacuumMultiplierAsEnemy, vacuumMultiplierWhileCharmed,
            bounceInfestedVelocity, bounceInfestedVelocityOnEmerge, bounceInfestedTimerRange,
            eatInfestedSpeed, standAtAttentionSpineCurve, standAtAttentionSpineDisplacement,
            standAtAttentionHeight, useVerboseLogging, onKilled, onEnterInfest, onExitInfest,
            onTeleported);
  VP_OPERATIONS(AbortActiveTask, Rename);
}

namespace {

constexpr float kMaxSlitherOffsetDegrees = 30.0f;
constexpr float kMaxFirstFallCheckOffset = 2.0f;  // seconds
constexpr float kGooDelay = 0.2f;                 // seconds
constexpr MinMaxRange kGooAmount{5.0f, 8.0f};
constexpr int kVerboseChannelSortOrder = 1000;

const NameHash kBiteTrigger("Bite");
const NameHash kIdleTrigger("Idle");
const NameHash kTargetTrigger("Target");

}  // namespace

// An unnamed task falls back to the name of its dynamic type, so a leap and a move still read
// differently.
std::string LarvaeBody::BodyTask::ToString() const {
  return name.empty() ? std::string(typeid(*this).name()) : name;
}

// The subtask ends while this task still counts as running. The state changes before the callbacks
// run, so a callback that aborts the same task again just gets false.
bool LarvaeBody::BodyTask::TryAbort() {
  if (state != TaskState::Running) return false;
  if (activeSubtask) activeSubtask->TryAbort();
  state = TaskState::Aborted;
  // Callbacks may add callbacks; only those there now are told. A task aborts once, so the list
  // is spent.
  const PooledVector<std::function<void(BodyTask&)>> callbacks = std::exchange(onAbort, {});
  for (const auto& callback : callbacks) callback(*this);
  return true;
}

// A task that had already ended returns early and its routine is left alone. The abort callbacks
// run before the routine is stopped.
bool LarvaeBody::CoroutineTask::TryAbort() {
  if (!BodyTask::TryAbort()) return false;
  coroutine.StopIfActive();
  return true;
}

// Finds a larva from waking until destruction, so a killed one that is merely deactivated still
// turns up; an unknown body gives null.
Ref<LarvaeBody> LarvaeBody::GetLarvaeFromRigidbody(Ref<RigidBody> body) {
  const auto found = rigidbodiesToLarvae.find(body);
  return found == rigidbodiesToLarvae.end() ? nullptr : found->second;
}

// Looks for the collider under the mech among the object's own. With no mech, or no ground under
// it, nothing is excluded and the object passes.
bool LarvaeBody::IsObjectValidInfestable(Ref<VPObject> object) {
  if (!object || !object->IsActiveAndEnabled() || !object->IsInfestable()) return false;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Collider> ground = mech ? mech->locomotion->GetCurrentGround() : nullptr;
  return !ground || std::ranges::count(object->colliders, ground) == 0;
}

// A host that is a VPObject goes through the test above, with its rule about the mech's ground;
// others need only be active and enabled.
bool LarvaeBody::IsObjectValidInfestable(Ref<IInfestable> infestable) {
  if (!infestable || !infestable->IsInfestable()) return false;
  if (const Ref<VPObject> object = infestable->GetMb().As<VPObject>()) {
    return IsObjectValidInfestable(object);
  }
  return infestable->GetMb()->IsActiveAndEnabled();
}

// ApplyCharmedState puts on the enemy look before ShareSegmentMaterial clones the first segment's
// material, so the two must keep this order. The head pose recorded here is the one that DoReset
// teleports back to.
void LarvaeBody::WhenWoken() {
  startTimestamp = Time::Now();
  startingHeadTransform = *GetHeadTrans();
  for (const Ref<Transform> joint : joints) defaultJointScales.push_back(joint->GetLocalScale());
  if (neckTrans) defaultNeckScale = neckTrans->GetLocalScale();
  slitherOffsetRadians = Random::Range(0.0f, kMaxSlitherOffsetDegrees) * Math::kDegToRad;
  ApplyCharmedState(false, false);
  lastFallKillCheckTimestamp = Random::Range(0.0f, kMaxFirstFallCheckOffset);
  SetUpSpace();
  if (useVerboseLogging && stuckDetector) {
    stuckDetector->InitializeWrenLogger(
        WrenChannelHandle(*GetSceneObject(), kVerboseChannelSortOrder));
  }
  if (stuckDetector) defaultStuckDistanceThreshold = stuckDetector->stuckDistanceThreshold;
  defaultMoveSpeed = moveSpeed;
  rigidbodiesToLarvae[rb] = this;
  instanceNumber = instanceCounter++;
  // Continuous detection keeps a quickly moved body from passing through thin colliders, at a
  // higher cost, so it lasts only from grab to drop.
  vpObject->onBecomeGrabbed.Add(*this,
                                [this] { rb->SetDetection(CollisionDetection::Continuous); });
  vpObject->onDropped.Add(*this, [this] { rb->SetDetection(CollisionDetection::Discrete); });
  if (const Ref<LarvaeManager> manager = LarvaeManager::I(); manager && manager->arenaMetadata) {
    manager->arenaMetadata->GenerateStats(arenaStats);
  }
  ShareSegmentMaterial();
}

// Each mask holds a single layer: static 21 and own 23 inside the mech, static 10 and own 9
// elsewhere. Queries with these masks therefore stay within the larva's own space. Culling is
// hooked up only inside the mech.
void LarvaeBody::SetUpSpace() {
  const bool isInterior = spaceType == VPSpaces::MechInterior;
  const int layer = isInterior ? kInteriorLayer : kWorldLayer;
  fixedQueryMask = LayerMask::Of(isInterior ? kInteriorStaticLayer : kWorldStaticLayer);
  dynamicQueryMask = LayerMask::Of(layer);
  ZoExtensions::SetLayerRecursively(GetSceneObject(), layer);
  if (!isInterior) return;
  vpObject->allowCulling = true;
  perception->onCullStateChange.Add(*this, &LarvaeBody::ApplyCulling);
  if (enemyTrailParticles) enemyTrailParticles->GetSceneObject()->SetActive(false);
  if (charmedTrailParticles) charmedTrailParticles->GetSceneObject()->SetActive(false);
}

// All segments get one clone, so a change to segMatInst shows on the whole body and on no other
// larva. Without a first segment or its material, segMatInst stays null.
void LarvaeBody::ShareSegmentMaterial() {
  if (segmentRenderers.empty() || !segmentRenderers[0]->GetMaterial()) return;
  segMatInst = segmentRenderers[0]->GetMaterial()->Clone();
  for (const Ref<Renderer> segment : segmentRenderers) {
    VPMaterialManager::SetBaseMaterial(segment, segMatInst);
  }
}

void LarvaeBody::WhenStarted() { rb->SetDrag(0.0f); }

void LarvaeBody::WhenDestroyed() {
  const auto found = rigidbodiesToLarvae.find(rb);
  if (found != rigidbodiesToLarvae.end() && found->second == Ref<LarvaeBody>(this)) {
    rigidbodiesToLarvae.erase(found);
  }
  if (infestedObject) std::erase(allTargetedInfestables, infestedObject);
  // The segments' copy is this larva's alone.
  if (segMatInst) Destroy(segMatInst);
}

Vec3 LarvaeBody::GetHeadPosition() const { return GetHeadTrans()->GetPosition(); }

float LarvaeBody::GetAge() const { return Time::Now() - startTimestamp; }

void LarvaeBody::ReplaceActiveBodyTask(TaskPtr newTask) {
  // Aborting a move calls its finish callback, which may install a task of its own (a path's next
  // leg does): that one is aborted too, and the new task goes in last.
  while (activeTask && activeTask->IsRunning() && activeTask != newTask) {
    // This copy keeps the old task alive while its callbacks clear or replace activeTask.
    const TaskPtr old = activeTask;
    old->TryAbort();
    // A task whose callbacks leave the slot alone is still in it after the abort; it no longer
    // runs and can be overwritten.
    if (activeTask == old) break;
  }
  InstallActiveTask(std::move(newTask));
}

void LarvaeBody::InstallActiveTask(TaskPtr newTask) { activeTask = std::move(newTask); }

void LarvaeBody::AbortActiveTask() {
  if (activeTask && activeTask->IsRunning()) activeTask->TryAbort();
}

LarvaeBody::MoveTaskPtr LarvaeBody::GetActiveMoveTask() const {
  return std::dynamic_pointer_cast<MoveTask>(activeTask);
}

// The slot is emptied before the callback, which may install the next task; clearing it afterwards
// would throw that one away. Other kinds of task are left untouched.
void LarvaeBody::FinishMovementTask(bool success) {
  const MoveTaskPtr task = GetActiveMoveTask();
  if (!task) return;
  task->state = success ? TaskState::Success : TaskState::Failure;
  activeTask = nullptr;
  if (task->onFinishCallback) task->onFinishCallback(success);
}

// An aborted move still reports to its finish callback, with true if the larva has already reached
// the goal. A task that has lost the slot is ignored, so it cannot finish its successor.
void LarvaeBody::HandleMoveAbort(BodyTask& task) {
  if (activeTask.get() != &task) return;
  FinishMovementTask(HasReachedMoveTarget());
}

// Further calls return at once until DoReset clears the flag. Listeners of onKilled run before the
// grabbers let go and the host is left. Deactivation comes last, after the feedback has read the
// position and velocity.
void LarvaeBody::Kill(bool playDefaultKillFeedback, bool wasKilledByPlayer) {
  if (isMarkedForKill) return;
  AbortActiveTask();
  isMarkedForKill = true;
  onKilled.Raise(*this, wasKilledByPlayer);
  DropFromEveryGrabber();
  ExitInfest(false);
  if (playDefaultKillFeedback) PlayKillFeedback();
  GetSceneObject()->SetActive(false);
}

void LarvaeBody::PlayKillFeedback() {
  const Vec3 head = GetHeadPosition();
  if (spawnGooOnDie && VPGlobals::I && VPGlobals::I->gooManager) {
    VPGlobals::I->gooManager->TrySpawnGoo(rb->GetPosition(), rb->GetVelocity(),
                                          kGooAmount.RandomInRange(), /*animated=*/true, kGooDelay);
  }
  const ParticleTypes burst =
      spaceType == VPSpaces::World ? ParticleTypes::LarvaeDie : ParticleTypes::InteriorLarvaeDeath;
  VPParticleManager::PlayParticle(this, burst, head, Quat::Identity(), spaceType);
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  // Without a manager only the sound is lost; goo and particles are already under way.
  if (!manager) return;
  manager->TryPlaySfx(isCharmedState ? manager->sfx_CharmedDie : manager->sfx_OnDeath, head,
                      spaceType);
}

void LarvaeBody::DropFromEveryGrabber() {
  // Walks a copy, so a grabber that takes itself off the object's list while dropping cannot upset
  // the loop.
  for (const Ref<IGrabber> grabber : std::vector(vpObject->grabbers)) {
    if (grabber) grabber->Drop(false);
  }
}

// Frees the larva from its task, host, grabbers and latch first, so that nothing holds the body
// when it is stopped and moved. The object's own reset is told to leave the position alone,
// because Teleport sets it together with the segments. Arena stats are generated again, so they
// need not match those of the previous life.
void LarvaeBody::DoReset() {
  startTimestamp = Time::Now();
  AbortActiveTask();
  ExitInfest(false);
  DropFromEveryGrabber();
  vpObject->isConsumable = true;
  vpObject->DoReset(/*resetPosition=*/false);
  rb->SetUseGravity(true);
  vpObject->GetSceneObject()->SetActive(true);
  Detach();
  rb->SetKinematic(false);
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
  Teleport(startingHeadTransform, true);
  SetAnimation(AnimState::Idle);
  isMarkedForKill = false;
  GetSceneObject()->SetActive(true);
  if (mouthGrabber) mouthGrabber->Drop(false);
  ApplyCharmedState(false, false);
  if (const Ref<LarvaeManager> manager = LarvaeManager::I(); manager && manager->arenaMetadata) {
    manager->arenaMetadata->GenerateStats(arenaStats);
  }
}

// Moves the rigid body and the head together, then lays the joints at once; with smoothing the
// tail would drag across the gap. Without resetVelocity the larva keeps its speed and spin.
// Listeners are told last, when the whole pose is in place.
void LarvaeBody::Teleport(const VPTransform& destination, bool resetVelocity) {
  rb->SetPosition(destination.position);
  rb->SetRotation(destination.rotation);
  destination.applyToAbsoluteValuesOf(*GetHeadTrans());
  UpdateBodySegments(/*skipSmoothing=*/true);
  if (resetVelocity) {
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
  }
  onTeleported.Raise();
}

// The flag changes even with eyesOnly, so IsCharmedState and the death sound follow it, while
// heads, segments, vacuum pull and trail stay as they were.
void LarvaeBody::ApplyCharmedState(bool isCharmed, bool eyesOnly) {
  isCharmedState = isCharmed;
  if (eyeMeshFilter) eyeMeshFilter->SetMesh(isCharmed ? charmedEyeMesh : enemyEyeMesh);
  if (eyesOnly) return;
  const std::vector<Ref<Mesh>>& heads = isCharmed ? charmedHeadMeshes : enemyHeadMeshes;
  // Filters and meshes pair up by index, and the shorter list ends the loop, so spare filters keep
  // their mesh.
  for (size_t i = 0; i < headMeshFilters.size() && i < heads.size(); ++i) {
    headMeshFilters[i]->SetMesh(heads[i]);
  }
  const Ref<Material> segmentLook = isCharmed ? charmedSegmentMaterial : enemySegmentMaterial;
  if (segmentLook) {
    for (const Ref<Renderer> segment : segmentRenderers) {
      VPMaterialManager::SetBaseMaterial(segment, segmentLook);
    }
  }
  vpObject->vacuumForceMultiplier =
      isCharmed ? vacuumMultiplierWhileCharmed : vacuumMultiplierAsEnemy;
  SetTrailParticlesActive();
}

// At most one trail is on: the charmed or the enemy one in the world, and neither in another
// space.
void LarvaeBody::SetTrailParticlesActive() {
  const bool isWorld = spaceType == VPSpaces::World;
  if (enemyTrailParticles) {
    ZoExtensions::SetActiveGentle(*enemyTrailParticles->GetSceneObject(),
                                  isWorld && !isCharmedState);
  }
  if (charmedTrailParticles) {
    ZoExtensions::SetActiveGentle(*charmedTrailParticles->GetSceneObject(),
                                  isWorld && isCharmedState);
  }
}

void LarvaeBody::SetAnimation(AnimState state) {
  if (!animator) return;
  switch (state) {
    case AnimState::Idle:
      return animator->SetTrigger(kIdleTrigger);
    case AnimState::Biting:
      return animator->SetTrigger(kBiteTrigger);
    case AnimState::Threaten:
      return animator->SetTrigger(kTargetTrigger);
    case AnimState::COUNT:
      return;
  }
}

void LarvaeBody::ApplyCulling(bool isCulled) {
  static std::vector<Ref<Renderer>>
      renderers;  // kept for its room, as larvae go in and out of view
  vpObject->GetSceneObject()->FindAllInChildren(renderers);
  for (const Ref<Renderer> renderer : renderers) renderer->SetEnabled(!isCulled);
  // Segments get a pass of their own, which also reaches those that are not children of the
  // object.
  for (const Ref<Renderer> segment : segmentRenderers) segment->SetEnabled(!isCulled);
}

void LarvaeBody::Rename(const std::string& newName) { GetSceneObject()->SetName(newName); }

}  // namespace vp
