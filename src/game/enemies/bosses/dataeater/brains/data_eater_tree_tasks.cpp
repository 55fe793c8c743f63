/*
 * Supplies the worm's behaviour tree with its steps: charge the mech, eat detritus, come in along
 * a spline, wander, and test the boss's health. Each action sets queuedTaskStatus to Running in
 * OnStart and hands the body move or spline tasks; routines and finish callbacks later change that
 * status, which the tree reads through OnUpdate. Mouth hits reported by perception run alongside
 * the movement and decide what gets eaten on the way. Tasks and routines registered during a run
 * are ended in BTDataEaterAction::OnEnd, so an override there has to remove its own listeners and
 * still call the base.
 */
#include "game/enemies/bosses/dataeater/brains/data_eater_tree_tasks.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/collections/random_choice.h"
#include "game/core/math/random_helpers.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/scene_searches.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_small_brains.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_detritus_manager.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(BTDataEaterAction, BehaviorTreeAction) {}
VP_DESCRIBE(BTDataEaterConditional, BehaviorTreeConditional) {}
VP_DESCRIBE(BtdeCon_CompareHealth, BTDataEaterConditional) { VP_FIELDS(healthValue); }
VP_DESCRIBE(BtdeTask_ChargePlayer, BTDataEaterAction) {
  VP_FIELDS(lumberDuration, chargeSpeedModifier, loseTurnControlDist, overshootDist,
            startingYDistFromMechRange, mouseKillTriggerInflation);
}
VP_DESCRIBE(BtdeTask_SearchAndEat, BTDataEaterAction) {
  VP_FIELDS(findObjectsRadius, plowThroughDistance, castFromPlayerChance, eatQueryFrequency,
            eatVacuumForce);
}
VP_DESCRIBE(BtdeTask_SplineEncounter, BTDataEaterAction) { VP_FIELDS(splinePrefabs); }
VP_DESCRIBE(BtdeTask_Wander, BTDataEaterAction) { VP_FIELDS(wanderRadius, reachRadius); }

namespace {

using Status = BehaviorTreeStatus;
constexpr int kDetritusMask = 512;  // loose objects and debris

}  // namespace

// The bases.

void BTDataEaterAction::OnAwake() {
  // The body has to be found first, because perception is fetched through it. Derived tasks that
  // use perception in their own OnAwake must call this one beforehand.
  body = GetComponent<DataEater>();
  tBossBrain = GetComponent<DataEaterTopiaryBossBrain>();
  perception = body->GetPerception();
  BehaviorTreeAction::OnAwake();
}

void BTDataEaterAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  if (VPTimeInfo::HasApplicationQuit()) return;
  EndRegisteredWork();
}

Ref<Collider> BTDataEaterAction::GetMechGround() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->locomotion ? mech->locomotion->GetCurrentGround() : nullptr;
}

// With no mech, or a mech that stands on nothing, the ground is null and the answer is false, so
// callers treat the object as free to eat.
bool BTDataEaterAction::IsStoodOnByMech(const VPObject& object) {
  const Ref<Collider> ground = GetMechGround();
  return ground && std::ranges::count(object.colliders, ground) > 0;
}

void BTDataEaterConditional::OnAwake() {
  body = GetComponent<DataEater>();
  tBossBrain = GetComponent<DataEaterTopiaryBossBrain>();
  perception = body->GetPerception();
  BehaviorTreeConditional::OnAwake();
}

// The match is exact and not a threshold: with healthValue 2 the test succeeds at 2 remaining and
// fails at both 3 and 1. The topiary brain is read without a check, so this condition belongs only
// on a worm that has one.
Status BtdeCon_CompareHealth::OnUpdate() {
  return tBossBrain->GetRemainingHealth() == healthValue ? Status::Success : Status::Failure;
}

// Charging the mech.

void BtdeTask_ChargePlayer::OnAwake() {
  BTDataEaterAction::OnAwake();
  // Taken once, before any charge has enlarged the trigger. Each run scales from this value, so
  // with a factor of 1.3 a second charge again gets 1.3 times the base, not 1.69.
  baseMouthDetectorScale = perception->GetInMouthTrigger()->GetTransform()->GetLocalScale();
}

void BtdeTask_ChargePlayer::OnStart() {
  BTDataEaterAction::OnStart();
  queuedTaskStatus = Status::Running;
  perception->onMouthHitVpObject.Add(*this, &BtdeTask_ChargePlayer::OnMouthHit);
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Charge(), body));
  // The root is remembered: by the end of the run another may have become the last activated.
  if (VPSceneManager::TryGetLastActivatedSceneRoot(resetRoot)) {
    resetRoot->OnResetStart.Add(*this, &BtdeTask_ChargePlayer::OnSceneReset);
  }
}

// Runs the charge in stages: level out if needed, fix the aim, lumber for a set time, then charge
// and wait for that move to finish. The scream is started but not waited for, so it overlaps the
// lumber.
Routine BtdeTask_ChargePlayer::C_Charge() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Vec3 eye = mech->eyeCenter->GetPosition();
  const Vec3 headPosition = body->GetHead()->GetPosition();
  const float dy = headPosition.y - eye.y;
  // A head already inside the height range skips levelling. With the range 0 to 50, a head 80
  // above the eye gives c = 50 and a goal 30 lower and 9.9 further out; a head 10 below gives c =
  // 0 and a goal 10 higher and 3.3 further out.
  if (dy < startingYDistFromMechRange.min || dy > startingYDistFromMechRange.max) {
    const float c = std::clamp(dy, startingYDistFromMechRange.min, startingYDistFromMechRange.max);
    const Vec3 outward = ExtensionMethods::Flatten(headPosition - eye).Normalized();
    const Vec3 levelled =
        headPosition + Vec3::Up() * (c - dy) + outward * (std::abs(c - dy) * kLevelingOutFactor);
    const auto leveling = RegisterTask(body->AssignMoveTask(VPSpatialTarget(levelled)));
    co_yield leveling->AwaitFinish();
  }

  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Aim(), body));
  // Read afresh at every resolve; the tree may free the task before the body lets go of the goal.
  const std::weak_ptr<BehaviorTreeTask> weak = GetSelf();
  // Must be read after C_Aim has been started, since that routine's first act is to set
  // overshotMechTarget. Copied any earlier, it would hold the aim of a previous run.
  const Vec3 firstAim = overshotMechTarget;
  const VPSpatialTarget chargeTarget(
      std::function<VPTransform()>([weak, firstAim] {
        const auto self = weak.lock();
        return VPTransform(self ? static_cast<BtdeTask_ChargePlayer&>(*self).overshotMechTarget
                                : firstAim);
      }),
      body);
  if (tBossBrain && tBossBrain->ownerSequence) {
    tBossBrain->ownerSequence->NoticeEvent(
        TopiaryDataEaterBossController::CombatEvent::DataEaterCharge);
  }
  RegisterCoroutine(body->Scream(false, true));

  auto lumber = std::make_shared<DataEater::MoveTask>();
  lumber->goal = chargeTarget;
  lumber->speedModifier = kLumberSpeed;
  // A move that follows indefinitely is not something to await, so the timed wait below decides
  // how long the lumber lasts.
  lumber->followIndefinitely = true;
  RegisterTask(body->AssignMoveTask(lumber));
  perception->GetInMouthTrigger()->GetTransform()->SetLocalScale(baseMouthDetectorScale *
                                                                 mouseKillTriggerInflation);
  co_yield RegisterCoroutine(GlobalCoroutineContainer::SafeWaitForSeconds(lumberDuration, body));

  body->GetMovePulseSfx()->PlayEvent(body->GetHead());
  // Shares the goal of the lumber, so the aim does not jump between the two moves; only speed and
  // reach differ. At the default values the worm goes from 0.25 to 6, which is 24 times faster.
  auto charge = std::make_shared<DataEater::MoveTask>();
  charge->goal = chargeTarget;
  charge->speedModifier = chargeSpeedModifier;
  charge->reachRadius = loseTurnControlDist;
  RegisterTask(body->AssignMoveTask(charge));
  co_yield charge->AwaitFinish();

  // The scream was never awaited, so it may still be open when the charge ends.
  body->CloseUnfinishedScream(false, false);
  queuedTaskStatus = Status::Failure;
}

// Extends the line from head to eye by overshootDist. With the head at z = 0, the eye at z = 60
// and an overshoot of 100, the target lies at z = 160; a loseTurnControlDist of 80 then ends the
// charge near z = 80, about 20 metres past the mech.
void BtdeTask_ChargePlayer::AimPastMech() {
  const Vec3 eye = VPPlayerGlobals::Mech->eyeCenter->GetPosition();
  overshotMechTarget = eye + (eye - body->GetHead()->GetPosition()).Normalized() * overshootDist;
}

// The first aim is unconditional, so a target exists even when no scrunch is active. In that case
// the routine ends a frame later and the target stays put: a mech that walks aside during the
// lumber is charged at its old place.
Routine BtdeTask_ChargePlayer::C_Aim() {
  AimPastMech();
  co_yield Wait::NextFrame();
  // The target follows a mech carried by a scrunch, and freezes where the scrunch ends.
  for (;;) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    if (!mech || !mech->locomotion || !mech->locomotion->IsScrunchRoutineActive()) co_return;
    AimPastMech();
    co_yield Wait::NextFrame();
  }
}

void BtdeTask_ChargePlayer::OnMouthHit(VPObject& object) {
  if (!object.IsInfestable()) return;
  const Ref<VPObject> eaten(object);
  if (!IsStoodOnByMech(object)) {
    body->EatVpObject(eaten, false);
    return;
  }
  // Not registered: the mech may step off after the charge has ended.
  GlobalCoroutineContainer::AddThread(C_EatOnceMechLeaves(body, eaten), body);
}

// Static, with its references passed by value, so it needs nothing from the task and can outlive
// the run. The object is tested on each pass and again before the eat, because it may be destroyed
// while the mech still stands on it.
Routine BtdeTask_ChargePlayer::C_EatOnceMechLeaves(Ref<DataEater> eater, Ref<VPObject> object) {
  while (object && IsStoodOnByMech(*object)) co_yield Wait::NextFrame();
  if (object) eater->EatVpObject(object, false);
}

void BtdeTask_ChargePlayer::OnSceneReset() {
  body->CloseUnfinishedScream(true, false);
  // Ends the run at the tree's next update, even if C_Charge is still waiting on a move; OnEnd
  // then cleans up.
  queuedTaskStatus = Status::Success;
}

void BtdeTask_ChargePlayer::OnEnd() {
  perception->onMouthHitVpObject.Remove(*this, &BtdeTask_ChargePlayer::OnMouthHit);
  if (resetRoot) resetRoot->OnResetStart.Remove(*this, &BtdeTask_ChargePlayer::OnSceneReset);
  // Cleared so that a later run that finds no scene root does not act on the one from this run.
  resetRoot = nullptr;
  perception->GetInMouthTrigger()->GetTransform()->SetLocalScale(baseMouthDetectorScale);
  BTDataEaterAction::OnEnd();
}

// Searching for detritus and eating it.

void BtdeTask_SearchAndEat::OnStart() {
  queuedTaskStatus = Status::Running;
  const auto managers = ZoUtil::FindObjectsOfTypeInScene<DataBossDetritusManager>(
      GetSceneObject()->GetScene(), false);
  // Looked up anew on each run. Without a manager no object passes IsCandidate, so the search
  // finds nothing and the run fails.
  detritusManager = managers.empty() ? nullptr : managers.front();
  // Added before the search so that the removal in OnEnd has its counterpart on the early Failure
  // path too.
  perception->onMouthHitVpObject.Add(*this, &BtdeTask_SearchAndEat::OnMouthHit);
  eatMoveTarget = FindEatTarget();
  if (!eatMoveTarget) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  auto move = std::make_shared<DataEater::MoveTask>();
  move->goal = VPSpatialTarget(eatMoveTarget->GetTransform());
  move->speedModifier = kMoveSpeed;
  move->reachRadius = kReachRadius;
  RegisterTask(body->AssignMoveTask(move));
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_AwaitMove(move), body));
}

// Accepts an object only if it is infestable, not yet eaten in this run, not parented under the
// worm itself, and listed as active by the detritus manager.
bool BtdeTask_SearchAndEat::IsCandidate(const VPObject& object) const {
  if (!object.IsInfestable()) return false;
  const Ref<VPObject> ref(object);
  if (std::ranges::count(eatenObjects, ref) > 0) return false;
  if (object.GetTransform()->IsChildOf(body->GetTransform())) return false;
  return detritusManager && std::ranges::count(detritusManager->GetActiveDetritus(), ref) > 0;
}

Ref<VPObject> BtdeTask_SearchAndEat::FindEatTarget() {
  const Vec3 mouth = body->GetCenterMouthLocator()->GetPosition();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Moves only the centre of the search. With a chance of 0.2, a roll of 0.15 searches round the
  // mech and a roll of 0.6 round the mouth, but distances below are measured from the mouth either
  // way.
  const bool fromMech = mech && Random::Value() < castFromPlayerChance;
  const Vec3 centre = fromMech ? mech->eyeCenter->GetPosition() : mouth;
  const int hits = Physics::OverlapSphere(centre, findObjectsRadius, _colliderHitAlloc,
                                          LayerMask(kDetritusMask), Triggers::Ignore);
  Ref<VPObject> nearest;
  float nearestSqr = 0;
  for (int i = 0; i < hits; ++i) {
    const Ref<RigidBody> hitBody = _colliderHitAlloc[i]->GetBody();
    if (!hitBody) continue;
    const Ref<VPObject> object = hitBody->FindComponent<VPObject>();
    if (!object || !IsCandidate(*object)) continue;
    const float sqr = (object->GetTransform()->GetPosition() - mouth).LengthSquared();
    // An object with several colliders can turn up more than once; its repeats are no nearer and
    // are skipped here, as are ties, which keep the first one found.
    if (nearest && sqr >= nearestSqr) continue;
    nearest = object;
    nearestSqr = sqr;
  }
  return nearest;
}

Routine BtdeTask_SearchAndEat::C_AwaitMove(std::shared_ptr<DataEater::MoveTask> move) {
  while (move->IsRunning()) co_yield Wait::NextFrame();
  // Touched on the way, it is eaten already.
  if (!eatMoveTarget || std::ranges::count(eatenObjects, eatMoveTarget) > 0) co_return;
  // Recorded before the eat so that a mouth hit on the same object, arriving afterwards, is turned
  // away. Whichever of this routine and OnMouthHit comes first eats the target and starts the
  // plow, and the other does nothing.
  eatenObjects.push_back(eatMoveTarget);
  body->EatVpObject(eatMoveTarget, false);
  PlowThrough();
}

void BtdeTask_SearchAndEat::OnMouthHit(VPObject& object) {
  if (!object.IsInfestable() || !detritusManager) return;
  const Ref<VPObject> hit(object);
  if (std::ranges::count(detritusManager->GetActiveDetritus(), hit) == 0) return;
  if (std::ranges::count(eatenObjects, hit) > 0) return;
  eatenObjects.push_back(hit);
  body->EatVpObject(hit, false);
  // Other detritus met on the way is eaten without ending the run; only the chosen target leads on
  // to the plow.
  if (hit == eatMoveTarget) PlowThrough();
}

// The goal is a fixed point taken from the head's heading at this moment, so the worm carries
// straight on instead of stopping at its meal. Any finish of this move, whatever its state, counts
// as Success.
void BtdeTask_SearchAndEat::PlowThrough() {
  const Ref<Transform> head = body->GetHead();
  const Vec3 ahead = head->GetPosition() + head->GetForward() * plowThroughDistance;
  const auto plow = RegisterTask(body->AssignMoveTask(VPSpatialTarget(ahead)));
  plow->onFinish.Add(*this, [this](DataEater::BodyTask&, DataEater::TaskState) {
    queuedTaskStatus = Status::Success;
  });
}

void BtdeTask_SearchAndEat::OnEnd() {
  perception->onMouthHitVpObject.Remove(*this, &BtdeTask_SearchAndEat::OnMouthHit);
  eatenObjects.clear();
  BTDataEaterAction::OnEnd();
}

// Coming at the mech along an encounter spline.

void BtdeTask_SplineEncounter::OnStart() {
  ignoreEatObjs.clear();
  queuedTaskStatus = Status::Running;
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Approach(), body));
  perception->onMouthHitVpObject.Add(*this, &BtdeTask_SplineEncounter::OnMouthHit);
  threatenEmitter = tBossBrain->sfx_UpcloseThreatenLoop->PlayEvent(body->GetHead());
  BTDataEaterAction::OnStart();
}

// Moves a spline to the mech, brings the worm to its first point, then sends it along the curve.
// The spline is re-placed only during the approach; once the worm follows it, it stays where it
// was last put, and a mech that moves away no longer drags it along.
Routine BtdeTask_SplineEncounter::C_Approach() {
  const Ref<DataEaterPlayerEncounterSpline> tmpl =
      ExtensionMethods::GetRandom(splinePrefabs, lastUsedPrefabIdx);
  const Ref<DataEaterPlayerEncounterSpline> encounter = tBossBrain->GetApproachSpline(tmpl);
  const Ref<Transform> place = encounter->GetTransform();
  const Ref<Transform> mechRoot = VPPlayerGlobals::Mech->motionRoot;
  place->SetPosition(mechRoot->GetPosition());

  const Ref<Curvanta::BezierSpline> spline = encounter->spline;
  auto approach = std::make_shared<DataEater::MoveTask>();
  approach->goal =
      VPSpatialTarget(std::function<VPTransform()>([spline] {
                        return VPTransform::FromWorldValues(*(*spline)[0]->GetTransform());
                      }),
                      body);
  approach->speedModifier = encounter->approachSpeedModifier;
  RegisterTask(body->AssignMoveTask(approach));
  // The spline's first point stays between the mech and the worm coming at it.
  while (approach->IsRunning()) {
    const Vec3 mechPosition = mechRoot->GetPosition();
    place->SetPosition(mechPosition);
    const Vec3 towardsHead =
        ExtensionMethods::Flatten(body->GetHead()->GetPosition() - mechPosition);
    // When the head is straight above or below the mech the flattened vector is zero and gives no
    // direction, so the last rotation is kept.
    if (towardsHead.LengthSquared() > 0) place->SetRotation(Quat::LookRotation(towardsHead));
    co_yield Wait::NextFrame();
  }

  auto follow = std::make_shared<DataEater::SplineTask>();
  follow->spline = spline;
  follow->speedModifier = encounter->speedModifier;
  RegisterTask(body->FollowSpline(follow));
  co_yield follow->coroutine;
  queuedTaskStatus = Status::Success;
}

void BtdeTask_SplineEncounter::OnMouthHit(VPObject& object) {
  // Objects under the mech are passed over before the roll and are not remembered, so they can
  // still be bitten once the mech has stepped off.
  if (!object.IsInfestable() || IsStoodOnByMech(object)) return;
  const Ref<VPObject> hit(object);
  if (std::ranges::count(ignoreEatObjs, hit) > 0) return;
  if (Random::Value() < kBiteChance) {
    body->EatVpObject(hit, false);
  } else {
    // A failed roll holds for the rest of the run. If each touch rolled again at 0.33, five
    // touches would lead to a bite about 86% of the time.
    ignoreEatObjs.push_back(hit);
  }
}

void BtdeTask_SplineEncounter::OnEnd() {
  perception->onMouthHitVpObject.Remove(*this, &BtdeTask_SplineEncounter::OnMouthHit);
  if (threatenEmitter) threatenEmitter->Stop();
  threatenEmitter = nullptr;
  BTDataEaterAction::OnEnd();
}

// Wandering.

void BtdeTask_Wander::OnStart() {
  queuedTaskStatus = Status::Running;
  const Vec3 home = body->GetHeadSpawnTrans().position;
  // The disk vector is scaled by a share of 0.3 to 1 of wanderRadius, so by 6 to 20 at the default
  // of 20, and the height is shifted by up to 10 either way. The centre is the spawn point, not
  // the current position, so repeated wanders do not drift away.
  wanderTarget = VPSpatialTarget(
      home + ZoUtil::RandomDiskVector() * kRadiusShare.RandomInRange() * wanderRadius +
      Vec3::Up() * Random::Range(-kHeightSpread, kHeightSpread));
  auto move = std::make_shared<DataEater::MoveTask>();
  move->goal = wanderTarget;
  move->reachRadius = reachRadius;
  RegisterTask(body->AssignMoveTask(move));
  move->onFinish.Add(*this, [this](DataEater::BodyTask&, DataEater::TaskState state) {
    // Unlike the plow after a meal, only a move that ends in Success counts; any other end is
    // reported as Failure.
    queuedTaskStatus = state == DataEater::TaskState::Success ? Status::Success : Status::Failure;
  });
}

}  // namespace vp
