/*
 * Runs the life of a single fire as a small state machine. SetUp ties it to an object and starts a
 * routine that calls Advance and then Show in each frame, while Extinguish, called from outside or
 * by Advance itself, shrinks it. burntAmount is the shared measure: it drives the object's
 * blackening, the flames' size and their emission. However the fire ends, Release undoes what
 * SetUp did to the object and reports to FireManager.
 */
#include "game/mech/fire/fire_hazard.h"

#include <array>

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/fire/fire_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr int kFlameLayer = 0;
constexpr int kEmberLayer = 1;
constexpr int kMaxNeighbours = 15;

constexpr float kScalePerObjectSize = 3.0f;
constexpr float kMinScale = 0.3f;
// Shares of that scale.
constexpr float kNewFireSize = 0.25f;
constexpr float kFullFireSize = 1.1f;

constexpr float kBurningDrag = 3.0f;
constexpr float kAutoExtinguishAfter = 10.0f;  // seconds
constexpr float kLingerSeconds = 3.0f;         // for its last sound

}  // namespace

VP_DESCRIBE(FireHazard, Component) {
  VP_FIELDS(fireSound, extinguishSFX, igniteSFX, fireLayer, checkRadius, initialEmissionRate);
  VP_OPERATIONS(forceExtinguish);
}

void FireHazard::SetUp(VPObject& object, bool shouldAutoExtinguish) {
  myObj = object;
  // This must come before the routine starts, because its loop ends at once in the INACTIVE state
  // that a new hazard has.
  SetFireState(FireState::ACTIVE);
  object.isBurning = true;
  object.fireScript = this;
  burntAmount = 0.0f;
  autoExtinguish = shouldAutoExtinguish;

  fireSound->PlayEvent(GetTransform());
  igniteSFX->PlayEvent(GetTransform());
  LightFlames();
  if (object.rb) {
    objectDrag = object.rb->GetDrag();
    object.rb->SetDrag(kBurningDrag);
  }
  if (object.IsGrabbedByPlayer()) object.DropMe();
  fireLifecycle = GlobalCoroutineContainer::AddThread(C_FireLifecycle(), this);
}

void FireHazard::LightFlames() {
  // The longest side counts. An object 0.2 across gives 0.6, so its flames grow from 0.15 to 0.66;
  // one of 0.05 would give 0.15 and is raised to the minimum of 0.3.
  const Vec3 size = ZoExtensions::GetBounds(myObj->colliders).GetSize() * kScalePerObjectSize;
  initialFireScale = Vec3::Splat(Math::Max(size.x, size.y, size.z, kMinScale));
  fxInst = VPParticleManager::PlayParticle(this, ParticleTypes::FireFlame, GetTransform(),
                                           VPSpaces::MechInterior);
}

Routine FireHazard::C_FireLifecycle() {
  while (IsActiveFire()) {
    Advance();
    // Advance may have put the fire out and cleaned the object, and Show would blacken it again.
    if (!IsActiveFire()) break;
    Show();
    co_yield Wait::NextFrame();
  }
}

// Growth takes five seconds from nothing to full. A fire that extinguishes itself calls Extinguish
// in each frame once it is past its time, and never flares up again. Any other returns to ACTIVE
// when no spray has come for half a second, and grows on from the size it had left.
void FireHazard::Advance() {
  if (currentFireState == FireState::ACTIVE) {
    burntAmount = Math::Clamp01(burntAmount + Time::Delta() / timeToBurn);
    burnTimer += Time::Delta();
    if (autoExtinguish && burnTimer > kAutoExtinguishAfter) Extinguish(false);
  } else if (autoExtinguish) {
    Extinguish(false);
  } else if (VPTimeInfo::Now() - timeOfLastExtinguish > timeToStartReburn) {
    SetFireState(FireState::ACTIVE);
  }
}

void FireHazard::Show() {
  myObj->SetBurnedAmount(VPObject::BurnStates::Burning, burntAmount);
  if (!OwnsFlames()) return;
  fxInst->SetScale(initialFireScale * Math::Lerp(kNewFireSize, kFullFireSize, burntAmount));
  fxInst->SetRotation(Quat::Identity());  // upright in the interior, and so with the mech
  SetEmissionRate(burntAmount * initialEmissionRate);
}

bool FireHazard::OwnsFlames() const { return fxInst && fxInst->isInUse && fxInst->owner == this; }

void FireHazard::SetEmissionRate(float perSecond) {
  fxInst->SetEmissionRateMultiplier(perSecond, kFlameLayer, false);
  fxInst->SetEmissionRateMultiplier(perSecond, kEmberLayer, false);
}

void FireHazard::Extinguish(bool byPlayer) {
  timeOfLastExtinguish = VPTimeInfo::Now();
  if (currentFireState == FireState::ACTIVE) {
    SetFireState(FireState::EXTINGUISHING);
  } else if (currentFireState == FireState::EXTINGUISHING) {
    if (byPlayer) FireManager::GetInstance()->OnExtinguishing.Raise();
    // The step is one frame's worth, so a second call in the same frame shrinks the fire twice as
    // fast. A full fire lasts 0.75 seconds, one of 0.4 lasts 0.3.
    burntAmount -= Time::Delta() / timeToExtinguish;
    if (burntAmount < 0.0f) SetFireState(FireState::INACTIVE);
  }
}

void FireHazard::SetFireState(FireState state) {
  // Setting the same state again is ignored, so GoOut runs once and burnTimer is not restarted.
  if (state == currentFireState) return;
  currentFireState = state;
  burnTimer = 0.0f;
  if (state == FireState::INACTIVE) GoOut();
}

void FireHazard::GoOut() {
  extinguishSFX->PlayEvent(GetTransform());
  Release();
  Destroy(GetSceneObject(), kLingerSeconds);
}

// A burning object may be destroyed; its fire must not stay on the count.
void FireHazard::WhenDestroyed() {
  // A fire that went out has been released by GoOut, and its state is INACTIVE by the time it is
  // destroyed.
  if (IsActiveFire() && !VPTimeInfo::HasApplicationQuit()) Release();
}

void FireHazard::Release() {
  fireSound->Stop();
  if (OwnsFlames()) {
    SetEmissionRate(initialEmissionRate);
    VPParticleManager::StopParticle(fxInst, true);
  }
  fxInst = nullptr;

  myObj->SetBurnedAmount(VPObject::BurnStates::Normal, 0.0f);
  // These are cleared before the manager is told, so listeners to its event find the object no
  // longer burning.
  myObj->isBurning = false;
  myObj->fireScript = nullptr;
  if (myObj->rb) myObj->rb->SetDrag(objectDrag);
  if (const Ref<FireManager> fires = FireManager::GetInstance()) fires->OnObjectExtinguished(myObj);
}

// Answers the first match in the order physics reports, not the nearest, among at most 15
// colliders. The flammable test comes first because it also turns away a null object.
Ref<VPObject> FireHazard::CanJumpFire() const {
  const FireManager& fires = *FireManager::GetInstance();
  std::array<Ref<Collider>, kMaxNeighbours> results;
  const int count =
      Physics::OverlapSphere(GetTransform()->GetPosition(), checkRadius, results, fireLayer);
  for (int index = 0; index < count; ++index) {
    const Ref<VPObject> object = VPObject::TryGetObjectByCollider(results[index]);
    if (fires.IsObjectFlammable(object) && !fires.IsObjectOnFire(object)) return object;
  }
  return nullptr;
}

}  // namespace vp
