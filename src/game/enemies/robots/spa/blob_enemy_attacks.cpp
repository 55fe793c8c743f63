/*
 * Runs the blob's timed actions: charging the mech, pulling objects in, shocking the hand that
 * holds it, and bursting. The long ones are coroutines paced by waits; the charge, the pull and
 * the zap clear their own handle when they finish, and the callers of the last two test that
 * handle so that no second copy starts. Hits, spits and grab callbacks act at once and steer later
 * behaviour through shared members such as state, ragdollTimer, shockTimer and eatenObjects.
 */
#include <algorithm>

#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/robots/spa/blob_enemy.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/tools/claw/claw_manipulator.h"

namespace vp {
namespace {

constexpr float kWindUpTime = 2.0f;         // seconds
constexpr float kWindUpRoll = 100.0f;       // times half the progress: up to 50 rad/s
constexpr float kWindUpBraking = 0.9f;      // of the velocity kept each step
constexpr float kLungeTime = 1.5f;          // seconds
constexpr float kLungeRagdollExtra = 3.0f;  // seconds limp after a lunge, beyond `ragdollTime`
constexpr int kObjectsLostOnHit = 3;
constexpr float kSpitLift = 0.25f;
constexpr float kGrabWindUp = 0.5f;   // seconds
constexpr float kGrabPull = 1000.0f;  // force per second toward the blob
constexpr int kGrabParticles = 3;
constexpr float kZapCharge = 1.0f;      // seconds
constexpr float kClawShockTime = 1.0f;  // seconds
constexpr float kClawShockDamage = 1.0f;
constexpr float kBurstGiveBack = 0.25f;  // seconds into the burst
constexpr float kBurstShrinkTime = 1.0f;
constexpr float kDestroyedDelay = 0.5f;  // seconds after the burst
constexpr float kReconstituteTime = 0.5f;
constexpr float kMouthBiteTime = 0.25f;  // seconds each way
constexpr float kMouthOpen = 0.5f;
constexpr float kSprayToSize = 1.0f / 3.0f;
constexpr int kRadialParticles = 5;
constexpr int kSprayParticles = 6;
/// Lets a mech that stands level with the blob still send it up and away.
const Vec3 kRecoilLift{1.0f, 1.0f, 1.0f};

// Falls back to the world origin while there is no mech, so callers get a point to aim at and need
// no null check of their own.
Vec3 MechRoot() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->GetRootPosition() : Vec3::Zero();
}

}  // namespace

// ---- The charge

Routine BlobEnemy::ChargePlayer() {
  baseObj->ungrabbable = true;
  blobSpawnFX->Play();
  SetTrailMultipliers(kBusyTrailSpeed, kBusyTrailLifetime);
  const Ref<RigidBody> body = baseObj->rb;
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = std::min(elapsed / kWindUpTime, 1.0f);
    const Vec3 d = (MechRoot() - GetTransform()->GetPosition()).Normalized();
    // (d.z, 0, -d.x) is the up axis crossed with d: a level axis at right angles to the aim, so
    // the spin rolls the blob toward the mech. With d = (0, 0, 1) it is the x axis, at 25 rad/s
    // after one second and 50 after two.
    body->SetAngularVelocity(Vec3(d.z, 0.0f, -d.x) * (kWindUpRoll * 0.5f * t));
    body->SetVelocity(body->GetVelocity() * kWindUpBraking);
    // Tested after the spin is set, so the last pass still applies the full roll before the lunge.
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  EmitSpray();
  moveSound->PlayOnSelf();
  const Vec3 d = (MechRoot() - GetTransform()->GetPosition()).Normalized();
  body->AddForce(d * (2.0f * moveForce));
  // Counts from the launch: 1.5 s of it pass in the wait below, which leaves ragdollTime + 1.5 s
  // when state turns to Ragdoll.
  ragdollTimer = Time::Now() + ragdollTime + kLungeRagdollExtra;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLungeTime, this);
  blobSpawnFX->Stop();
  // Set after the lunge, so attackFrequency runs from the end of one charge and not from its
  // wind-up.
  attackTimer = Time::Now() + attackFrequency;
  SetTrailMultipliers(kCalmTrailSpeed, kCalmTrailLifetime);
  state = BlobState::Ragdoll;
  attackRoutine = {};
  baseObj->ungrabbable = false;
}

void BlobEnemy::OnHitPlayer() {
  mechHitter->SetEnabled(false);
  hitTimer = Time::Now() + hitCooldown;
  const Vec3 d = (GetTransform()->GetPosition() - MechRoot() + kRecoilLift).Normalized();
  // Dropping the old velocity first keeps the recoil independent of the speed of the impact.
  baseObj->rb->SetVelocity(Vec3::Zero());
  baseObj->rb->AddForce(d * moveForce);
  EmitSpray();
  // Strictly more than three: of four eaten objects the first three are knocked out and one stays,
  // while a blob with three or fewer loses none.
  if (eatenObjects.size() > static_cast<size_t>(kObjectsLostOnHit)) {
    // Collected before the first drop, so the indices stay right even if DropObject takes entries
    // out of eatenObjects.
    std::vector<Ref<VPObject>> lost;
    for (int i = 0; i < kObjectsLostOnHit; ++i) lost.push_back(eatenObjects[i].first);
    for (const Ref<VPObject>& obj : lost) {
      DropObject(obj);
      if (obj) obj->rb->AddForce(d * (spitForce / 2.0f));
    }
  }
  if (baseObj->isGrabbed) baseObj->DropMe();
  state = BlobState::Ragdoll;
}

// Spits the eaten object closest to the mech. Squared distances give the same order as real ones,
// and null entries are skipped; if nothing is left, the call does nothing.
void BlobEnemy::SpitObject() {
  if (eatenObjects.empty()) return;
  const Vec3 mechRoot = MechRoot();
  Ref<VPObject> nearest;
  float nearestSqrDistance = Math::kInfinity;
  for (const auto& [obj, data] : eatenObjects) {
    if (!obj) continue;
    const float sqrDistance = (obj->GetTransform()->GetPosition() - mechRoot).LengthSquared();
    if (sqrDistance < nearestSqrDistance) {
      nearestSqrDistance = sqrDistance;
      nearest = obj;
    }
  }
  if (!nearest) return;
  nearest->GetSceneObject()->AddComponent<TemporaryMechHitter>();
  DropObject(nearest);
  const Vec3 d = (mechRoot - GetTransform()->GetPosition()).Normalized();
  nearest->rb->SetVelocity(Vec3::Zero());
  // The height of d is replaced by a fixed lift, so d = (0.6, 0, 0.8) pushes along (0.6, 0.25,
  // 0.8) times spitForce.
  nearest->rb->AddForce(Vec3(d.x, kSpitLift, d.z) * spitForce);
  EmitSpray();
}

// ---- The pull-in

void BlobEnemy::TryGrabTarget() {
  if (!targetObject) return;
  if (targetObject->isInside || targetObject->inVacOrVacHose || HasEatenObject(targetObject)) {
    // Forgotten before the next pick, or the same object could come straight back. The replacement
    // is not pulled until a later call.
    ForgetSensed(*targetObject);
    targetObject = GetClosestObjectInTrigger();
    return;
  }
  if (!CanReachTarget(*targetObject)) {
    // An object out of reach stays among the sensed ones, so it can be picked again later.
    targetObject = GetClosestObjectInTrigger();
    return;
  }
  if (!grabRoutine.IsActive()) {
    grabRoutine = GlobalCoroutineContainer::AddThread(GrabRoutine(), this);
  }
}

Routine BlobEnemy::GrabRoutine() {
  // The routine keeps its own reference, because TryGrabTarget may change targetObject while the
  // pull is still running.
  const Ref<VPObject> target = targetObject;
  blobGrabFX->GetTransform()->SetUp(target->GetTransform()->GetPosition() -
                                    blobGrabFX->GetTransform()->GetPosition());
  blobGrabFX->Emit(kGrabParticles);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kGrabWindUp, this);
  // The target may have gone during the wind-up, so it is tested again here and on each pass of
  // the loop.
  if (target) {
    target->rb->WakeUp();
    while (target && Time::Now() < grabTryTimer && !HasEatenObject(target)) {
      const Vec3 toBlob =
          (GetTransform()->GetPosition() - target->GetTransform()->GetPosition()).Normalized();
      // Scaled by the frame time, so the pull adds up to the same at different frame rates: 20 in
      // a frame of 0.02 s.
      target->rb->AddForce(toBlob * (kGrabPull * Time::Delta()));
      co_yield Wait::NextFrame();
    }
    if (!HasEatenObject(target)) targetObject = GetClosestObjectInTrigger();
  }
  grabRoutine = {};
}

// ---- Being held

void BlobEnemy::OnGrabInitialize(IGrabber& grabber) {
  VPInput::TriggerHaptic(1.0f, grabber.GetHandSide(), HapticsPriority::ToolAdd);
  jiggleSound->PlayOnSelf();
  state = BlobState::Ragdoll;
  VPObjectBehavior::OnGrabInitialize(grabber);
  grabbedTimer = 0.0f;
  // Each hold starts with a full cooldown, so the earliest shock lands shockCooldown plus the
  // one-second charge after the grab.
  shockTimer = Time::Now() + shockCooldown;
  EmitSpray();
}

void BlobEnemy::OnGrabFixedUpdate() {
  VPObjectBehavior::OnGrabFixedUpdate();
  grabbedTimer += Time::Delta();
  // Pushed forward on each held step, so ragdollTime really starts to run at the release.
  ragdollTimer = Time::Now() + ragdollTime;
  if (shockPlayer && Time::Now() > shockTimer && !zapRoutine.IsActive()) {
    zapRoutine = GlobalCoroutineContainer::AddThread(ZapRoutine(), this);
  }
}

Routine BlobEnemy::ZapRoutine() {
  shockChargeFX->Play();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kZapCharge, this);
  // The blob may have been let go during the charge. Without a claw in the last hand shockTimer
  // stays as it was, so a blob that is still held can charge again on its next step.
  if (baseObj->isGrabbed && !baseObj->grabbingPlayerHands.empty()) {
    const Ref<IGrabber> lastHand = baseObj->grabbingPlayerHands.back();
    if (const Ref<ClawManipulator> claw = lastHand.As<ClawManipulator>()) ShockPlayer(*claw);
  }
  shockChargeFX->Stop();
  zapRoutine = {};
}

void BlobEnemy::ShockPlayer(ClawManipulator& claw) {
  shockTimer = Time::Now() + shockCooldown;
  claw.TryShockTool(kClawShockTime, kClawShockDamage);
  baseObj->DropMe();
}

void BlobEnemy::OnGrabRelease(IGrabber& grabber) {
  VPObjectBehavior::OnGrabRelease(grabber);
  // Ends the effect early only; ZapRoutine runs on and tests the grip after its wait.
  if (shockChargeFX->IsPlaying()) shockChargeFX->Stop();
}

void BlobEnemy::OnVacuumSuck(ShopVacTool& tool, float distance) {
  VPObjectBehavior::OnVacuumSuck(tool, distance);
}

// ---- Bursting

Routine BlobEnemy::KillRoutine() {
  dieSound->PlayOnSelf();
  EmitSpray();
  baseObj->DropMe();
  baseObj->ungrabbable = true;
  // Waits for the 0.25 s burst; with the 0.5 s delay below, OnBlobDestroyed follows about 0.75 s
  // after the death began.
  co_yield Burst();
  eatenObjects.clear();
  baseObj->rb->SetKinematic(true);
  baseObj->rb->SetDetectCollisions(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDestroyedDelay, this);
  OnBlobDestroyed.Raise();
  spawnRoutine = {};
}

Routine BlobEnemy::Burst() {
  ChangeSize(0.0f, kBurstShrinkTime);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBurstGiveBack, this);
  // ResetEatenObject must not add or remove entries while this loop walks the list; KillRoutine
  // empties it afterwards.
  for (const auto& [obj, data] : eatenObjects) ResetEatenObject(obj);
}

Routine BlobEnemy::Reconstitute() {
  dying = true;
  EmitRadial();
  co_yield Burst();
  ChangeSize(startSize, kReconstituteTime);
  // Waiting for growRoutine keeps dying true until the blob has grown back.
  co_yield growRoutine;
  dying = false;
}

// ---- Small effects

void BlobEnemy::EmitRadial() { blobRadialFX->Emit(kRadialParticles); }

void BlobEnemy::EmitSpray() {
  // Must be set before Emit to affect this spray: a targetSize of 1.5 gives a multiplier of 0.5.
  blobFX->startSize.multiplier = targetSize * kSprayToSize;
  blobFX->Emit(kSprayParticles);
}

Routine BlobEnemy::AnimateMouth() {
  for (float elapsed = 0.0f; elapsed < kMouthBiteTime; elapsed += Time::Delta()) {
    mouthTransform->SetLocalScale(
        Vec3::Up() * Easing::easeOutElastic(kMouthOpen, 1.0f, elapsed / kMouthBiteTime));
    co_yield Wait::NextFrame();
  }
  for (float elapsed = 0.0f; elapsed < kMouthBiteTime; elapsed += Time::Delta()) {
    mouthTransform->SetLocalScale(
        Vec3::Up() * Easing::easeOutElastic(1.0f, kMouthOpen, elapsed / kMouthBiteTime));
    co_yield Wait::NextFrame();
  }
  eatRoutine = {};
}

}  // namespace vp
