/*
 * Takes a larva into an object, lets it feed on and jolt that object from inside, and brings it
 * out again; it also latches the larva onto a rigid body, bores it in and drives its jaws.
 * DiveAndInfest runs a dive as a subtask and, on success, calls StartInfest, which sets
 * infestedObject; EveryFrame then works on that object until ExitInfest clears it. The latch
 * routines share one fixed joint, made by AttachTo and destroyed by Detach. Long actions are body
 * tasks that pair a coroutine with an onAbort handler, which puts back body state the routine has
 * changed.
 */
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

// A larva ticks on the frames whose number leaves the same remainder by 7 as its instanceNumber,
// which spreads the larvae over the frames. Number 9 has remainder 2 and ticks on frames 2, 9, 16
// and so on.
constexpr int kInfestTickInterval = 7;  // frames
constexpr float kEatenBelowLife = 0.3f;
// A larva no older than this enters its host without the burrow sound.
constexpr float kBurrowSoundMinAge = 1.0f;      // seconds
constexpr float kRecentInfestWindow = 0.15f;    // seconds
constexpr float kBounceCameraDistance = 55.0f;  // metres
constexpr float kSwallowedLife = 0.0001f;

// The gnawing bite, then the screw into the mech.
constexpr float kGnawDuration = 1.0f;  // seconds
// Radians a second inside a sine, so about 8 full swings a second (50 / 6.28). The wiggle uses it
// too.
constexpr float kGnawFrequency = 50.0f;
constexpr float kGnawDegreesPerSecond = 500.0f;
constexpr float kBoreDuration = 0.5f;  // seconds
constexpr float kBoreTurns = 720.0f;   // degrees
constexpr float kBoreDepth = 0.075f;   // metres
constexpr float kBlockScaleAtRest = 5.0f;
// Added to the resting value in step with the boring, so the block scale ends at 5 + 10 = 15.
constexpr float kBlockScaleGrowth = 10.0f;
constexpr float kWiggleDegrees = 30.0f;

// Jaws: local degrees about z and local heights, shut and wide open.
constexpr float kBottomJawShut = 90.0f;
constexpr float kBottomJawOpen = 135.0f;
constexpr float kBottomJawShutHeight = -0.16f;
constexpr float kBottomJawOpenHeight = -0.4f;
constexpr float kTopJawShut = 90.0f;
constexpr float kTopJawOpen = 35.0f;
constexpr float kTopJawShutHeight = 0.16f;
constexpr float kTopJawOpenHeight = 0.4f;

const PropertyId kBlockScaleId("_BlockScale");

Ref<VPObject> AsObject(const Ref<IInfestable>& infestable) {
  return infestable ? infestable->GetMb().As<VPObject>() : nullptr;
}

// Falls back to the object's own position when it has no live collider. Squared distances are
// enough here, as they are just compared with each other.
Vec3 ClosestInfestablePoint(IInfestable& infestable, Vec3 point) {
  Vec3 closest = infestable.GetMb()->GetTransform()->GetPosition();
  float best = Math::kInfinity;
  for (const Ref<Collider> collider : infestable.GetInfestableColliders()) {
    if (!collider) continue;
    const Vec3 candidate = collider->ClosestPoint(point);
    const float distance = DistanceSquared(candidate, point);
    if (distance >= best) continue;
    best = distance;
    closest = candidate;
  }
  return closest;
}

/// The top centre of the bounds of its colliders.
Vec3 TopOfInfestable(IInfestable& infestable) {
  // Stays empty until the first live collider. Growing a default box instead would draw the box's
  // own starting point into the result.
  std::optional<Bounds> bounds;
  for (const Ref<Collider> collider : infestable.GetInfestableColliders()) {
    if (!collider) continue;
    if (bounds) {
      bounds->Encapsulate(collider->GetBounds());
    } else {
      bounds = collider->GetBounds();
    }
  }
  if (!bounds) return infestable.GetMb()->GetTransform()->GetPosition();
  return bounds->center + Vec3::Up() * bounds->extents.y;
}

// Mirrors the lower half of the sphere onto the upper, so a bounce can go sideways or up but not
// down.
Vec3 RandomUpwardDirection() {
  Vec3 direction = Random::UnitVector();
  direction.y = Math::Abs(direction.y);
  return direction;
}

// Changes just the height of the jaw's local position; x and z keep their values.
void SetJaw(Transform& jaw, float degrees, float height) {
  Vec3 position = jaw.GetLocalPosition();
  position.y = height;
  jaw.SetLocalPosition(position);
  jaw.SetLocalRotation(Quat::Euler(0.0f, 0.0f, degrees));
}

}  // namespace

void LarvaeBody::EveryFrame() { TickInfestation(); }

// True throughout an infestation and for withinSeconds after ExitInfest stamped its time.
bool LarvaeBody::WasRecentlyInfesting(float withinSeconds) const {
  return IsInfesting() || Time::Now() - lastInfestExitTimestamp < withinSeconds;
}

bool LarvaeBody::WasRecentlyInfesting() const { return WasRecentlyInfesting(kRecentInfestWindow); }

// Hides the larva, registers it with the host and takes the first bite. infestedObject has to be
// set before the bounce near the end, because BounceInfestedObject finds its object through that
// field.
void LarvaeBody::StartInfest(Ref<IInfestable> target, bool eatInfested, bool giveInfestedGravity) {
  shouldEatInfested = eatInfested;
  // Makes the first tick count from the moment of entry.
  lastInfestTickTimestamp = Time::Now();
  infestedObject = target;
  if (const Ref<Transform> hidden = larvaeBody->GetParent()) {
    hidden->GetSceneObject()->SetActive(false);
  }
  target->AddEnemy(this);
  if (const Ref<VPObject> object = AsObject(target)) {
    // The flag is raised just when this larva switched gravity on. An object that already had
    // gravity therefore keeps it after the larva leaves.
    if (giveInfestedGravity && object->rb && !object->rb->UsesGravity()) {
      infestedHasTempGravity = true;
      object->rb->SetUseGravity(true);
    }
    const Vec3 bite = ClosestInfestablePoint(*target, GetHeadPosition());
    // The bite is passed in the object's local space, so the point stays right on the object as it
    // moves and turns.
    object->TakeBite(object->GetTransform()->InverseTransformPoint(bite));
    if (object->GetCurrentRoom()) vpObject->SetCurrentRoom(object->GetCurrentRoom());
  }
  if (GetAge() > kBurrowSoundMinAge) PlaySound(&LarvaeManager::sfx_BurrowSound);
  BounceInfestedObject(bounceInfestedVelocity);
  onEnterInfest.Raise(*this, *target);
}

// Feeds on the host and jolts it at random intervals. As a tick comes about every seventh frame,
// dt spans all the time since the last one, and eating keeps its speed whatever the frame rate.
void LarvaeBody::TickInfestation() {
  if (Time::FrameCount() % kInfestTickInterval != instanceNumber % kInfestTickInterval) return;
  const float dt = Time::Now() - lastInfestTickTimestamp;
  // Stamped even with no host, so idle time does not pile up into one large dt.
  lastInfestTickTimestamp = Time::Now();
  if (!infestedObject) return;
  if (!IsObjectValidInfestable(infestedObject)) return ExitInfest(false);
  // Eating may make the object go, and evict this larva with it.
  const Ref<IInfestable> host = infestedObject;
  host->TickInfest(shouldEatInfested ? dt * eatInfestedSpeed : 0.0f, kEatenBelowLife);
  const Ref<VPObject> object = AsObject(host);
  // TickInfest may have led to ExitInfest, which clears infestedObject; the comparison with the
  // saved host stops a bounce that no longer has an object.
  if (!object || !object->rb || infestedObject != host) return;
  bounceInfestedTimer -= dt;
  if (bounceInfestedTimer >= 0.0f) return;
  if (MayBounce(*object) && !object->IsCulled()) {
    BounceInfestedObject(bounceInfestedVelocity);
  } else {
    // A bounce that is not allowed is put off by a fresh random time, so the distance and culling
    // tests are not repeated on each tick.
    bounceInfestedTimer = bounceInfestedTimerRange.RandomInRange();
  }
}

// In the mech interior the player's body mode decides. Elsewhere the object must lie within 55
// metres of the main camera, compared as squares (3025), and without a camera there is no bounce.
bool LarvaeBody::MayBounce(const VPObject& object) const {
  if (spaceType == VPSpaces::MechInterior) {
    return VPPlayerGlobals::I && VPPlayerGlobals::I->GetBodyMode() == BodyMode::Data;
  }
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  return camera && DistanceSquared(camera->GetTransform()->GetPosition(),
                                   object.GetTransform()->GetPosition()) <=
                       kBounceCameraDistance * kBounceCameraDistance;
}

// Gives a push of size force in a random upward direction and a spin of half that size about a
// random axis. It also restarts the bounce timer, so the jolts on entry and on emergence delay the
// next periodic one.
void LarvaeBody::BounceInfestedObject(float force) {
  const Ref<VPObject> object = AsObject(infestedObject);
  if (!object || !object->rb) return;
  object->rb->AddForce(RandomUpwardDirection() * force, ForceKind::VelocityChange);
  object->rb->AddTorque(Random::UnitVector() * force / 2.0f, ForceKind::VelocityChange);
  bounceInfestedTimer = bounceInfestedTimerRange.RandomInRange();
}

// Leaves the host at the top of its colliders; with no host it does nothing, so a repeated call is
// harmless. The order matters: PlayEmergence still needs infestedObject and
// infestedHasTempGravity, so both are cleared after it.
void LarvaeBody::ExitInfest(bool isRudeEviction) {
  if (!infestedObject) return;
  lastInfestExitTimestamp = Time::Now();
  const Ref<IInfestable> host = infestedObject;
  if (!isMarkedForKill) PlayEmergence(*host, isRudeEviction);
  infestedHasTempGravity = false;
  Teleport(VPTransform(TopOfInfestable(*host), host->GetMb()->GetTransform()->GetRotation()), true);
  // Cleared before RemoveEnemy and the exit event, so a call back into ExitInfest from either
  // returns at once.
  infestedObject = nullptr;
  host->RemoveEnemy(this, isRudeEviction);
  if (const Ref<Transform> hidden = larvaeBody->GetParent()) {
    hidden->GetSceneObject()->SetActive(true);
  }
  onExitInfest.Raise(*this, *host, isRudeEviction);
}

// Takes back lent gravity, gives the parting bounce and picks one sound. A host that is not a
// VPObject has no body to act on and gets at most the eviction sound.
void LarvaeBody::PlayEmergence(IInfestable& host, bool isRudeEviction) {
  const Ref<VPObject> object = host.GetMb().As<VPObject>();
  if (!object) {
    if (isRudeEviction) PlaySoundOnHead(&LarvaeManager::sfx_EvictedFromInfested);
    return;
  }
  if (infestedHasTempGravity && object->rb) {
    // Gravity goes off only if no other larva inside carries the same flag; otherwise the object
    // would start to float while another larva still counts on the gravity it gave.
    const bool anotherGaveGravity =
        std::ranges::any_of(object->GetInfestedEnemies(), [this](Ref<LarvaeBody> other) {
          return other && other != Ref<LarvaeBody>(this) && other->infestedHasTempGravity;
        });
    if (!anotherGaveGravity) object->rb->SetUseGravity(false);
  }
  BounceInfestedObject(bounceInfestedVelocityOnEmerge);
  // An object eaten up or about to be destroyed gets the swallow sound, even when the exit is also
  // a rude eviction.
  if (object->GetCurrentLife() <= kSwallowedLife || object->IsMarkedForDestroy()) {
    PlaySound(&LarvaeManager::sfx_SwallowSound);
  } else if (isRudeEviction) {
    PlaySoundOnHead(&LarvaeManager::sfx_EvictedFromInfested);
  }
}

// Takes a pointer to member, so a caller can name an event without holding a manager; the event is
// read once the manager is known to exist. The sound is placed at the head's present position.
void LarvaeBody::PlaySound(Ref<VPAudioEvent> LarvaeManager::* event) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (manager) manager->TryPlaySfx((*manager).*event, GetHeadPosition(), spaceType);
}

// Hands over the head's transform instead of a position.
void LarvaeBody::PlaySoundOnHead(Ref<VPAudioEvent> LarvaeManager::* event) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (manager) manager->TryPlaySfx((*manager).*event, GetHeadTrans());
}

// Lists the target as taken for the length of the dive. The entry is removed when the dive ends,
// whatever its result, or by the abort handler, which also puts back the gravity and non-kinematic
// state that the dive changes.
std::shared_ptr<LarvaeBody::CoroutineTask> LarvaeBody::DiveAndInfest(Ref<IInfestable> target,
                                                                     bool shouldEat,
                                                                     bool giveInfestedGravity,
                                                                     float timeoutDuration) {
  if (!IsTargetedForInfest(target)) allTargetedInfestables.push_back(target);
  auto task = MakePooledShared<CoroutineTask>();
  task->onAbort.push_back([this, target](BodyTask&) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    std::erase(allTargetedInfestables, target);
  });
  ReplaceActiveBodyTask(task);
  task->coroutine = GlobalCoroutineContainer::AddThread(
      C_DiveAndInfest(task, target, shouldEat, giveInfestedGravity, timeoutDuration), this);
  return task;
}

Routine LarvaeBody::C_DiveAndInfest(std::shared_ptr<CoroutineTask> task, Ref<IInfestable> target,
                                    bool shouldEat, bool giveInfestedGravity,
                                    float timeoutDuration) {
  // Already inside this very object: no dive is needed, so the call just updates how the larva
  // treats its host and succeeds at once.
  if (infestedObject == target) {
    shouldEatInfested = shouldEat;
    const Ref<VPObject> object = AsObject(target);
    if (object && object->rb && !object->rb->UsesGravity()) {
      infestedHasTempGravity = giveInfestedGravity;
      object->rb->SetUseGravity(true);
    }
    co_return MarkTaskFinished(*task, TaskState::Success);
  }
  const Ref<Component> host = target->GetMb();
  // The entry is a function and not a fixed point: it is worked out anew whenever the dive asks
  // for its goal, so the larva heads for the nearest surface of a host that moves.
  const VPSpatialTarget entry(std::function<Vec3()>([this, target] {
                                return target ? ClosestInfestablePoint(*target, GetHeadPosition())
                                              : GetHeadPosition();
                              }),
                              host);
  const std::shared_ptr<CoroutineTask> dive = DiveTo(entry, timeoutDuration, /*isSubtask=*/true);
  task->activeSubtask = dive;
  co_yield dive->coroutine;
  std::erase(allTargetedInfestables, target);
  // The host is tested again because it may have stopped being infestable during the dive. The
  // task is marked finished before StartInfest, so listeners to onEnterInfest find it already
  // complete.
  if (dive->state == TaskState::Success && IsObjectValidInfestable(target)) {
    MarkTaskFinished(*task, TaskState::Success);
    StartInfest(target, shouldEat, giveInfestedGravity);
  } else {
    MarkTaskFinished(*task, TaskState::Failure);
  }
}

void LarvaeBody::AttachTo(Ref<RigidBody> target) {
  attachFixedJoint = rb->GetSceneObject()->AddComponent<FixedJoint>();
  attachFixedJoint->SetConnectedBody(*target);
}

// Empties the field in the same step, so it does not go on pointing at a destroyed joint.
void LarvaeBody::Detach() { DestroyImmediately(std::exchange(attachFixedJoint, nullptr)); }

void LarvaeBody::SetBlockScale(float value) {
  if (segMatInst) VPMaterialManager::SetBaseMaterialFloat(segMatInst, kBlockScaleId, value);
}

// Undoes what C_LatchAndInvade does to the body: the joint, the shrunken scales, the block scale
// and the biting animation. The loop stops at the shorter of the two lists.
void LarvaeBody::RestoreLatchLook() {
  Detach();
  for (size_t i = 0; i < joints.size() && i < defaultJointScales.size(); ++i) {
    joints[i]->SetLocalScale(defaultJointScales[i]);
  }
  SetBlockScale(kBlockScaleAtRest);
  if (neckTrans) neckTrans->SetLocalScale(defaultNeckScale);
  SetAnimation(AnimState::Idle);
}

std::shared_ptr<LarvaeBody::CoroutineTask> LarvaeBody::LatchAndInvade(
    Ref<RigidBody> target, std::function<void()> onFinish) {
  auto task = MakePooledShared<CoroutineTask>();
  task->onAbort.push_back([this](BodyTask&) { RestoreLatchLook(); });
  ReplaceActiveBodyTask(task);
  task->coroutine = GlobalCoroutineContainer::AddThread(
      C_LatchAndInvade(task, target, std::move(onFinish)), this);
  return task;
}

// Gnaws for a second, then screws the head forward while the body shrinks to nothing, and ends in
// ExecuteInvasion, which kills the larva.
Routine LarvaeBody::C_LatchAndInvade(std::shared_ptr<CoroutineTask> /*task*/, Ref<RigidBody> target,
                                     std::function<void()> onFinish) {
  AttachTo(target);
  SetAnimation(AnimState::Biting);
  for (float elapsed = 0.0f; elapsed < kGnawDuration; elapsed += Time::Delta()) {
    Transform& head = *GetHeadTrans();
    // Scaled by the frame time, so the swing is a turning speed of at most 500 degrees a second; a
    // frame of 0.02 seconds turns the head by 10 degrees at most.
    const float degrees =
        Math::Sin(Time::Now() * kGnawFrequency) * Time::Delta() * kGnawDegreesPerSecond;
    head.SetRotation(Quat::AngleAxis(degrees, head.GetUp()) * head.GetRotation());
    co_yield Wait::NextFrame();
  }
  PlaySound(&LarvaeManager::sfx_OnInvade);
  // Taken after the gnawing. Each boring frame is built from this pose and p, so rounding and
  // frame rate do not add up.
  const VPTransform start = *GetHeadTrans();
  float p = 0.0f;
  for (float elapsed = 0.0f; p < 1.0f; elapsed += Time::Delta()) {
    // At 0.25 seconds p is 0.5: the head has rolled 360 degrees and gone in 0.0375 metres, the
    // joints are at half scale and the block scale is 10. The cap makes p end on exactly 1, where
    // the scale is exactly zero.
    p = Math::Min(1.0f, elapsed / kBoreDuration);
    Transform& head = *GetHeadTrans();
    head.SetRotation(Quat::AngleAxis(kBoreTurns * p, start.GetForward()) * start.rotation);
    head.SetPosition(start.position + start.GetForward() * p * kBoreDepth);
    for (size_t i = 0; i < joints.size() && i < defaultJointScales.size(); ++i) {
      joints[i]->SetLocalScale(defaultJointScales[i] * (1.0f - p));
    }
    if (neckTrans) neckTrans->SetLocalScale(head.GetLocalScale());
    SetBlockScale(kBlockScaleAtRest + kBlockScaleGrowth * p);
    // The last pass does not wait, so the callback and the invasion follow in the same frame as
    // the final pose.
    if (p < 1.0f) co_yield Wait::NextFrame();
  }
  // Called first, while the larva has not yet been killed by ExecuteInvasion.
  if (onFinish) onFinish();
  ExecuteInvasion(false);
}

// Holds on until the task is aborted. The task is put in place before the joint is made: an
// outgoing latch's abort handler calls Detach, which would destroy the new joint if it ran later.
std::shared_ptr<LarvaeBody::CoroutineTask> LarvaeBody::EnterLatchAndWiggleState(
    Ref<RigidBody> target, bool shouldWiggle) {
  auto task = MakePooledShared<CoroutineTask>();
  task->onAbort.push_back([this](BodyTask&) {
    Detach();
    SetAnimation(AnimState::Idle);
  });
  ReplaceActiveBodyTask(task);
  AttachTo(target);
  SetAnimation(AnimState::Biting);
  // Lets AfterFrame trail the joints behind the wiggling head.
  autoUpdateSegmentFollowing = true;
  task->coroutine = GlobalCoroutineContainer::AddThread(C_LatchAndWiggle(task, shouldWiggle), this);
  return task;
}

Routine LarvaeBody::C_LatchAndWiggle(std::shared_ptr<CoroutineTask> /*task*/, bool shouldWiggle) {
  const VPTransform held = *GetHeadTrans();
  // Separate random phases keep the two axes out of step with each other, and one larva out of
  // step with the next.
  const float firstPhase = Random::Range(0.0f, 2.0f * Math::kPi);
  const float secondPhase = Random::Range(0.0f, 2.0f * Math::kPi);
  for (;;) {
    if (shouldWiggle) {
      const float a = Math::Sin(Time::Now() * kGnawFrequency + firstPhase);
      const float b = Math::Sin(Time::Now() * kGnawFrequency + secondPhase);
      // Built from the held pose each frame, so the swings do not build up into a drift.
      GetHeadTrans()->SetRotation(
          Quat::AngleAxis(a * kWiggleDegrees, held.GetUp()) *
          Quat::AngleAxis(b * kWiggleDegrees * Time::Delta(), held.GetRight()) * held.rotation);
    }
    co_yield Wait::NextFrame();
  }
}

// Hands this larva to the invasion manager before killing it. With no manager the invasion has no
// consequences, but the larva still dies.
void LarvaeBody::ExecuteInvasion(bool prioritySpawnInterior) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (manager && manager->invasionManager) {
    manager->invasionManager->ExecuteInvasionConsequences(prioritySpawnInterior, this);
  }
  Kill(false, false);
}

void LarvaeBody::MouthGrab(Ref<VPObject> object) { mouthGrabber->Grab(*object, true); }

void LarvaeBody::MouthDrop() { mouthGrabber->Drop(true); }

// Lets go only if that very object is in the mouth, so a late call cannot drop something picked up
// since.
void LarvaeBody::MouthDrop(Ref<VPObject> object) {
  if (mouthGrabber->GetGrabbedObject() == object) MouthDrop();
}

// Poses both jaws between shut and wide open. At 0.5 the bottom jaw stands at 112.5 degrees and
// height -0.28, the top one at 62.5 degrees and 0.28. Openness outside 0 to 1 is clamped.
void LarvaeBody::SetManualMouthOpenness(float openness) {
  // The flag is set only when this call switches the animator off, so EndManualMouthControl does
  // not enable one that was already disabled for another reason.
  if (animator && animator->IsEnabled()) {
    animator->SetEnabled(false);
    isMouthManual = true;
  }
  const float p = Math::Clamp(openness, 0.0f, 1.0f);
  if (bottomJaw) {
    SetJaw(*bottomJaw, Math::Lerp(kBottomJawShut, kBottomJawOpen, p),
           Math::Lerp(kBottomJawShutHeight, kBottomJawOpenHeight, p));
  }
  if (topJaw) {
    SetJaw(*topJaw, Math::Lerp(kTopJawShut, kTopJawOpen, p),
           Math::Lerp(kTopJawShutHeight, kTopJawOpenHeight, p));
  }
}

void LarvaeBody::EndManualMouthControl() {
  if (!isMouthManual) return;
  isMouthManual = false;
  if (animator) animator->SetEnabled(true);
}

}  // namespace vp
