/*
 * Runs a blob that hunts loose objects, swallows them to grow and gives them back when it is
 * reset. Spawning grows it from nothing and then starts a per-frame loop that ticks a small state
 * machine, settles the swallowed objects and triggers a delayed spit. Trigger events fill the list
 * of sensed objects from which targets are picked, while collision events do the eating. Size ties
 * it all together: it decides between searching and attacking, and a meal that would push it past
 * the kill size starts its death. Timers hold absolute times and are compared with the current
 * time.
 */
#include "game/enemies/robots/spa/blob_enemy.h"

#include <algorithm>

#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {
namespace {

/// How long after a release or a regurgitation an object still counts as fed by the player.
constexpr float kFedByPlayerWindow = 1.5f;  // pause-friendly seconds
constexpr float kFeedGrowTime = 1.5f;       // seconds
constexpr float kShrinkTime = 1.0f;         // seconds
constexpr float kSpawnGrowTime = 2.0f;      // seconds
constexpr float kSpawnThinkDelay = 1.0f;    // seconds
constexpr float kCollisionRestoreDelay = 0.5f;
/// Objects this far above the blob are out of its reach.
constexpr float kMaxTargetHeight = 0.5f;
// Squared, so the reach is about 316 units.
constexpr float kMaxTargetSqrDistance = 100000.0f;
constexpr float kSettleRate = 2.0f;       // per second
constexpr float kSettleSpin = 25.0f;      // degrees a second
constexpr float kSettleDepth = 0.75f;     // of the room left inside the blob
constexpr float kMouthTurnRate = 5.0f;    // per second
constexpr float kEnvironmentMask = 1024;  // layer 10
constexpr int kSplineLengthSamples = 100;

}  // namespace

VP_DESCRIBE(BlobEnemy, VPObjectBehavior) {
  VP_FIELDS(blobRoot, mouthTransform, _collider, hitter, mechHitter, blobFX, blobGrabFX,
            blobRadialFX, blobSpawnFX, shockChargeFX);
  VP_FIELDS(dieSound, spawnSound, jiggleSound, absorbSound, moveSound, spline, useSplineTrack,
            shockPlayer);
  VP_FIELDS(searchFrequency, attackFrequency, spitFrequency, floorHeight, ragdollTime,
            moveChangeFrequency, grabTryFrequency, moveForce, spitForce, desiredSize, startSize,
            growIncrement, killSize, splineMoveSpeed, hitCooldown, shockCooldown);
  VP_FIELDS(OnBlobDestroyed);
  VP_OPERATIONS(Spawn, GoToNextRoom, Die, Shrink);
  VP_READOUT("alive", self.alive);
  VP_READOUT("currentSize", self.currentSize);
}

// Bounds with extents (0.2, 0.5, 0.3) give 0.5, the half-size along the longest axis.
float BlobEnemy::GetLargestBound(const Bounds& bounds) {
  return std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
}

float BlobEnemy::GetObjectExtent(const VPObject& obj) {
  return GetLargestBound(ZoExtensions::GetBounds(obj.colliders));
}

Vec3 BlobEnemy::GetCenter() const { return baseObj->rb->GetCenterOfMass(); }

void BlobEnemy::OnStart() {
  mechHitter->onHit.Add(*this, &BlobEnemy::OnHitPlayer);
  eatenObjects.clear();
  sensedObjects.clear();
  hitter->OnVPObjectCollision.Add(*this, &BlobEnemy::TryConsumeObject);
  hitter->OnVPObjectTrigger.Add(*this, &BlobEnemy::FindNewObject);
  currentSize = targetSize = blobRoot->GetLocalScale().x;
  searchTimer = Time::Now() + searchFrequency;
  grabTryTimer = Time::Now() + grabTryFrequency;
}

// ---- Life cycle

void BlobEnemy::OnDoReset() {
  // Must run before the list is cleared, because each object's old parent is read from its entry.
  // ResetEatenObject leaves the entry in place, so this loop stays valid.
  for (const auto& [obj, data] : eatenObjects) ResetEatenObject(obj);
  StopRoutines();
  dying = false;
  alive = false;
  const Ref<RigidBody> body = baseObj->rb;
  body->SetKinematic(true);
  body->SetDetectCollisions(false);
  body->SetVelocity(Vec3::Zero());
  body->SetAngularVelocity(Vec3::Zero());
  baseObj->ungrabbable = false;
  eatenObjects.clear();
  sensedObjects.clear();
  blobRoot->SetLocalScale(Vec3::Zero());
  currentSize = 0.0f;
  targetSize = startSize;
}

void BlobEnemy::StopRoutines() {
  for (RoutineHandle* handle : {&spawnRoutine, &lifeCycleRoutine, &zapRoutine, &grabRoutine,
                                &eatRoutine, &growRoutine, &attackRoutine}) {
    // Handles are emptied even when inactive, so that later IsActive checks start from a clean
    // slate. The delayed collision restores are not among them and run on.
    if (handle->IsActive()) handle->Stop();
    *handle = {};
  }
}

void BlobEnemy::Spawn() {
  spawnRoutine = GlobalCoroutineContainer::AddThread(SpawnRoutine(), this);
}

void BlobEnemy::SetTrailMultipliers(float radialSpeed, float lifetime) {
  blobSpawnFX->startSpeed.multiplier = radialSpeed;
  blobSpawnFX->startLifetime.multiplier = lifetime;
}

Routine BlobEnemy::SpawnRoutine() {
  targetSize = startSize;
  SetTrailMultipliers(kBusyTrailSpeed, kBusyTrailLifetime);
  baseObj->rb->SetKinematic(false);
  baseObj->rb->SetDetectCollisions(true);
  // Growing takes two seconds but thinking starts after one, so the first ticks see a blob that is
  // still changing size.
  ChangeSize(startSize, kSpawnGrowTime);
  EmitRadial();
  spawnSound->PlayOnSelf();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSpawnThinkDelay, this);
  baseObj->ungrabbable = false;
  SetTrailMultipliers(kCalmTrailSpeed, kCalmTrailLifetime);
  EmitSpray();
  dying = false;
  blobSpawnFX->Stop();
  // Set before the loop is started, since LifeCycleRoutine ends as soon as it finds this false.
  alive = true;
  lifeCycleRoutine = GlobalCoroutineContainer::AddThread(LifeCycleRoutine(), this);
  spawnRoutine = {};
}

Routine BlobEnemy::LifeCycleRoutine() {
  while (alive) {
    BehaviourTick();
    SettleEatenObjects();
    if (Time::Now() > hitTimer) mechHitter->SetEnabled(true);
    if (spitObject && Time::Now() > spitTimer) {
      // Cleared before spitting, so one feeding leads to one spit and a later feeding can ask for
      // another.
      spitObject = false;
      SpitObject();
    }
    co_yield Wait::NextFrame();
  }
}

void BlobEnemy::Die() {
  // A blob that is still spawning is not alive yet, so the call is ignored. Clearing `alive` below
  // ends the life cycle loop, and `dying` makes TryConsumeObject refuse more food.
  if (!alive || dying) return;
  dying = true;
  alive = false;
  spawnRoutine = GlobalCoroutineContainer::AddThread(KillRoutine(), this);
}

void BlobEnemy::GoToNextRoom(Ref<Curvanta::BezierSpline> path) {
  spawnRoutine = GlobalCoroutineContainer::AddThread(RegroupRoutine(path), this);
}

Routine BlobEnemy::RegroupRoutine(Ref<Curvanta::BezierSpline> path) {
  blobSpawnFX->Play();
  const Ref<Transform> body = GetTransform();
  const Vec3 from = body->GetPosition();
  const Vec3 start = path->GetPoint(0.0f);
  // Distance over speed: 3 m at 1 m/s takes 3 s. If the blob is already at the start, the time is
  // zero, the loop is skipped and nothing is divided by it.
  const float approachTime = (start - from).Length() / splineMoveSpeed;
  for (float elapsed = 0.0f; elapsed < approachTime; elapsed += Time::Delta()) {
    body->SetPosition(Lerp(from, start, elapsed / approachTime));
    co_yield Wait::NextFrame();
  }
  // The loop stops short of the full fraction, so the end point is set exactly. The same holds
  // after the second loop.
  body->SetPosition(start);
  const float alongTime =
      path->GetLengthApproximately(static_cast<float>(kSplineLengthSamples)) / splineMoveSpeed;
  for (float elapsed = 0.0f; elapsed < alongTime; elapsed += Time::Delta()) {
    body->SetPosition(path->GetPoint(elapsed / alongTime));
    co_yield Wait::NextFrame();
  }
  body->SetPosition(path->GetPoint(1.0f));
  // What was sensed before the trip belongs to the place the blob has left.
  sensedObjects.clear();
  spawnRoutine = {};
}

void BlobEnemy::EveryFrame() {
  const Vec3 position = GetTransform()->GetPosition();
  const Ref<Transform> trail = blobSpawnFX->GetTransform();
  // The trail is kept upright and at floor height each frame, whatever way the blob rolls or
  // however high it is.
  trail->SetUp(Vec3::Up());
  trail->SetPosition({position.x, floorHeight, position.z});
  FaceMouth();
}

void BlobEnemy::FaceMouth() {
  Vec3 facing;
  if (targetObject) {
    facing = targetObject->GetTransform()->GetPosition() - mouthTransform->GetPosition();
  } else {
    facing = moveDir;
  }
  // A zero vector has no direction to look in, so the mouth keeps its last rotation.
  if (facing.LengthSquared() == 0.0f) return;
  const Quat look = Quat::LookRotation(facing, Vec3::Up());
  mouthTransform->SetRotation(
      Lerp(mouthTransform->GetRotation(), look, kMouthTurnRate * Time::Delta()));
}

// ---- Thinking

void BlobEnemy::BehaviourTick() {
  switch (state) {
    case BlobState::Ragdoll:
      TickRagdoll();
      break;
    case BlobState::Attack:
      TickAttack();
      break;
    case BlobState::Search:
      TickSearch();
      break;
  }
}

void BlobEnemy::TickRagdoll() {
  if (Time::Now() <= ragdollTimer) return;
  // With a desired size of 1.5, a blob of 1.2 goes back to searching; one of 1.6 attacks, unless
  // the attack timer is still running, in which case it searches too.
  if (currentSize < desiredSize || Time::Now() < attackTimer) {
    targetObject = GetClosestObjectInTrigger();
    state = BlobState::Search;
  } else {
    state = BlobState::Attack;
  }
}

void BlobEnemy::TickAttack() {
  if (attackRoutine.IsActive()) return;
  // Counted from the start of the charge, not from its end.
  attackTimer = Time::Now() + attackFrequency;
  attackRoutine = GlobalCoroutineContainer::AddThread(ChargePlayer(), this);
}

void BlobEnemy::TickSearch() {
  const float now = Time::Now();
  // Above the desired size the blob roams even if it still has a target, and waits for the attack
  // timer. At or below it, having no target when the search timer runs out sends it to attack
  // without looking at that timer.
  if (!targetObject || currentSize > desiredSize) {
    if (useSplineTrack) {
      MoveAlongSpline();
    } else {
      MoveRandomly();
    }
    if (currentSize > desiredSize) {
      if (now > attackTimer) state = BlobState::Attack;
    } else if (now > searchTimer) {
      searchTimer = now + searchFrequency;
      targetObject = GetClosestObjectInTrigger();
      if (!targetObject) state = BlobState::Attack;
    }
    return;
  }
  // While it is held, the blob neither pulls toward its target nor tries to grab it.
  if (baseObj->isGrabbed) return;
  MoveTowardTarget();
  if (now > grabTryTimer) {
    TryGrabTarget();
    grabTryTimer = now + grabTryFrequency;
  }
}

void BlobEnemy::MoveTowardTarget() {
  // The direction keeps its length, so the pull is four times as strong at 4 m as at 1 m and fades
  // as the blob arrives.
  moveDir = targetObject->GetTransform()->GetPosition() - GetTransform()->GetPosition();
  baseObj->rb->AddForce(moveDir * (moveForce * Time::Delta()));
}

void BlobEnemy::MoveAlongSpline() {
  splineProgress += Time::Delta() * splineMoveSpeed;
  moveDir =
      ExtensionMethods::Flatten(spline->GetPoint(splineProgress) - GetTransform()->GetPosition());
  baseObj->rb->AddForce(moveDir.Normalized() * moveForce);
}

void BlobEnemy::MoveRandomly() {
  // One push per interval; in between the blob coasts, and FaceMouth goes on using the last
  // heading.
  if (Time::Now() <= moveChangeTimer) return;
  Log::Info("moving randomly");
  moveChangeTimer = Time::Now() + moveChangeFrequency;
  moveDir = ExtensionMethods::Flatten(Random::UnitVector()).Normalized();
  baseObj->rb->AddForce(moveDir * moveForce);
  moveSound->PlayOnSelf();
}

// ---- Sensing

void BlobEnemy::FindNewObject(VPObject& obj, ObjectTrigger::ImpactType /*impact*/) {
  const Ref<VPObject> sensed = &obj;
  if (std::ranges::find(sensedObjects, sensed) != sensedObjects.end()) return;
  if (obj.isDetachable || !obj.isConsumable || !obj.usePhysics) return;
  if (obj.FindComponent<TemporaryMechHitter>()) return;  // one the blob spat
  sensedObjects.push_back(sensed);
  // An existing target is not swapped for a newcomer. Restarting the search timer here also puts
  // off the attack that a fruitless search would bring.
  if (!targetObject) {
    targetObject = GetClosestObjectInTrigger();
    searchTimer = Time::Now() + searchFrequency;
  }
}

Ref<VPObject> BlobEnemy::GetClosestObjectInTrigger() {
  if (sensedObjects.empty()) return nullptr;
  const Vec3 position = GetTransform()->GetPosition();
  Ref<VPObject> closest;
  float closestSqrDistance = kMaxTargetSqrDistance;
  // Eaten objects are collected and removed after the loop, because erasing from the list while
  // walking it would invalidate the iteration.
  std::vector<Ref<VPObject>> eaten;
  for (const Ref<VPObject>& obj : sensedObjects) {
    if (!obj) continue;
    if (HasEatenObject(obj)) {
      eaten.push_back(obj);
      continue;
    }
    const Vec3 offset = obj->GetTransform()->GetPosition() - position;
    // The current target is skipped as well, so a caller that already has one gets a different
    // object or null.
    if (offset.y >= kMaxTargetHeight || !CanReachTarget(*obj) || obj == targetObject) continue;
    const float sqrDistance = offset.LengthSquared();
    if (sqrDistance < closestSqrDistance) {
      closestSqrDistance = sqrDistance;
      closest = obj;
    }
  }
  for (const Ref<VPObject>& obj : eaten) ForgetSensed(*obj);
  return closest;
}

bool BlobEnemy::CanReachTarget(const VPObject& obj) const {
  const Vec3 from = GetTransform()->GetPosition();
  const Vec3 toward = obj.GetTransform()->GetPosition() - from;
  return !Physics::Raycast(Ray(from, toward), toward.Length(),
                           LayerMask(static_cast<int64_t>(kEnvironmentMask)), Triggers::Ignore);
}

void BlobEnemy::ForgetSensed(const VPObject& obj) {
  std::erase(sensedObjects, Ref<VPObject>(&obj));
}

// ---- Eating

bool BlobEnemy::HasEatenObject(Ref<VPObject> obj) const {
  return std::ranges::any_of(eatenObjects, [&](const auto& entry) { return entry.first == obj; });
}

bool BlobEnemy::IsFedByPlayer(const VPObject& obj) const {
  return obj.WasRecentlyGrabbed(kFedByPlayerWindow) ||
         obj.WasRecentlyRegurgitated(kFedByPlayerWindow);
}

void BlobEnemy::TryConsumeObject(VPObject& obj, ObjectTrigger::ImpactType /*impact*/) {
  if (dying || HasEatenObject(&obj) || !obj.rb || obj.rb->IsKinematic() || !obj.isConsumable)
    return;
  ConsumeObject(obj);
}

void BlobEnemy::ConsumeObject(VPObject& obj) {
  const Ref<VPObject> eaten = &obj;
  const bool fedByPlayer = IsFedByPlayer(obj);
  if (fedByPlayer) {
    spitObject = true;
    spitTimer = Time::Now() + spitFrequency;
    EmitRadial();
  }
  // Forgotten before a new target is chosen, so the meal can't be picked again.
  ForgetSensed(obj);
  if (eaten == targetObject && !fedByPlayer) {
    // With a kill size of 2 and an increment of 0.1, a blob of 1.95 refuses its own target, since
    // 2.05 is too big. The same object fed by the player goes on to the burst check below.
    if (currentSize + growIncrement > killSize) return;  // its own target would burst it
    targetObject = GetClosestObjectInTrigger();
  }
  absorbSound->PlayOnSelf();
  obj.rb->SetDetectCollisions(false);

  const float extent = GetObjectExtent(obj);
  const Vec3 offset = obj.GetTransform()->GetPosition() - GetTransform()->GetPosition();
  // The free room sets how far from the centre the object rests: size 1.0 and extent 0.4 give 0.6
  // * 0.75 = 0.45. An object as large as the blob gives 0 and settles in the middle.
  const Vec3 targetLocalPos =
      offset.Normalized() * (std::clamp(currentSize - extent, 0.0f, 1.0f) * kSettleDepth);
  // At size 0.5, an object of extent 0.3 makes the blob 0.6, while one of 0.9 makes it 0.9. If a
  // running tween already aims higher, that tween is left alone.
  const float newSize = std::max(extent, currentSize + growIncrement);
  if (newSize > targetSize) {
    if (newSize > killSize) {
      // The object that bursts the blob is not taken in; it keeps its collisions.
      obj.rb->SetDetectCollisions(true);
      Die();
      return;
    }
    ChangeSize(newSize, kFeedGrowTime);
  }
  if (!eatRoutine.IsActive())
    eatRoutine = GlobalCoroutineContainer::AddThread(AnimateMouth(), this);

  // Set now for the time of release: the object gets its collisions back while it is still inside
  // the blob.
  IgnoreCollisionsWith(obj, true);
  obj.isDetachable = false;
  // The parent must be stored before SetParent replaces it, or giving the object back would leave
  // it attached to the blob.
  eatenObjects.emplace_back(eaten,
                            EatenObjectData{obj.GetTransform()->GetParent(), targetLocalPos});
  obj.GetTransform()->SetParent(GetTransform());
  obj.rb->SetKinematic(true);
}

void BlobEnemy::IgnoreCollisionsWith(const VPObject& obj, bool ignore) {
  for (const Ref<Collider>& collider : obj.colliders) {
    if (collider) Physics::IgnoreCollision(*_collider, *collider, ignore);
  }
}

void BlobEnemy::SettleEatenObjects() {
  const float dt = Time::Delta();
  const Ref<Transform> self = GetTransform();
  for (const auto& [obj, data] : eatenObjects) {
    if (!obj) continue;
    const Ref<Transform> eaten = obj->GetTransform();
    eaten->SetPosition(
        Lerp(eaten->GetPosition(), self->TransformPoint(data.targetLocalPos), kSettleRate * dt));
    eaten->SetRotation(eaten->GetRotation() * Quat::AngleAxis(kSettleSpin * dt, Vec3::Up()));
  }
}

void BlobEnemy::ChangeSize(float newSize, float time) {
  targetSize = newSize;
  // Two tweens would fight over the scale, so the old one is stopped and the new one starts from
  // the size reached so far, without a jump.
  if (growRoutine.IsActive()) growRoutine.Stop();
  growRoutine =
      GlobalCoroutineContainer::AddThread(GrowRoutine(currentSize, targetSize, time), this);
}

Routine BlobEnemy::GrowRoutine(float fromSize, float toSize, float time) {
  for (float elapsed = 0.0f; elapsed < time; elapsed += Time::Delta()) {
    // The elastic curve overshoots, so the size can briefly exceed `toSize`; the assignment after
    // the loop makes it exact. A time of zero skips the loop and sets the size at once.
    currentSize = Easing::easeOutElastic(fromSize, toSize, elapsed / time);
    blobRoot->SetLocalScale(Vec3::Splat(currentSize));
    co_yield Wait::NextFrame();
  }
  currentSize = toSize;
  blobRoot->SetLocalScale(Vec3::Splat(currentSize));
  growRoutine = {};
}

// ---- Giving back

void BlobEnemy::ResetEatenObject(Ref<VPObject> obj) {
  const auto entry =
      std::ranges::find_if(eatenObjects, [&](const auto& eaten) { return eaten.first == obj; });
  if (entry == eatenObjects.end() || !obj) return;
  obj->GetTransform()->SetParent(entry->second.parent);
  obj->rb->SetKinematic(false);
  obj->rb->SetDetectCollisions(true);
  // Ignoring the pair a little longer gives the object time to leave the blob before the two can
  // push each other apart.
  GlobalCoroutineContainer::AddThread(RestoreCollisionsLater(obj), this);
}

Routine BlobEnemy::RestoreCollisionsLater(Ref<VPObject> obj) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCollisionRestoreDelay, this);
  // The object may have gone during the wait.
  if (obj) IgnoreCollisionsWith(*obj, false);
}

void BlobEnemy::DropObject(Ref<VPObject> obj) {
  // Comes before the erase, since it needs the entry to find the old parent.
  ResetEatenObject(obj);
  std::erase_if(eatenObjects, [&](const auto& entry) { return entry.first == obj; });
  if (!eatenObjects.empty()) Shrink();
}

void BlobEnemy::Shrink() {
  float largest = 0.0f;
  for (const auto& [obj, data] : eatenObjects) {
    if (obj) largest = std::max(largest, GetObjectExtent(*obj));
  }
  const float bySum = startSize + growIncrement * static_cast<float>(eatenObjects.size());
  // Three objects left with a start size of 0.5 and an increment of 0.1 give 0.8, but if one of
  // them has an extent of 0.9 the blob stays at 0.9 so that it still fits.
  ChangeSize(std::max(largest, bySum), kShrinkTime);
}

}  // namespace vp
