/*
 * Runs a goo blob from spawning to its return to the pool. Spawning, splatting, merging and dying
 * are routines that share activeRoutine through Begin, so one replaces another; while one runs,
 * collisions, bites and incoming merges are ignored. The magnet has a handle of its own and gives
 * way when such a routine starts. _gooAmount is the source for mass, diameter and splash size, but
 * the shown diameter and the inertia are renewed in separate steps. Merges between blobs are
 * requested from the manager, which also takes back finished blobs.
 */
#include "game/tools/goo/va_dov.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(vaDov, VPObjectBehavior) {
  VP_FIELDS(gooSplitParticles, gooRoot, OnVacuumSuckEvent, startInWorld, _canMagnet);
  VP_OPERATIONS(Die);
}

namespace {

using Runner = GlobalCoroutineContainer;

constexpr float gooScaleRatio = 0.01f;  // volume per amount
// A bite that leaves less than this kills the blob.
constexpr float minGooAmount = 3.0f;
// Taken off by each bite.
constexpr float gooVacBlobAmount = 0.3f;
constexpr float kUnitSphereVolume = 4.1887903f;
constexpr float kMassPerAmount = 0.2f;
constexpr float kPooledAmount = 0.5f;
constexpr float kMaxSpawnSpeed = 8.0f;
constexpr float kMagnetRange = 5.0f;
constexpr float kMergeDistance = 0.5f;
// Particles in one splash.
constexpr int kFewestSplashParticles = 5;
constexpr int kMostSplashParticles = 30;

// Seconds.
constexpr float kShrinkTime = 0.1f;
constexpr float kScatteredTime = 0.35f;
constexpr float kSpawnSplashTime = 0.45f;
constexpr float kRegrowTime = 0.6f;
constexpr float kMergeTravelTime = 0.7f;

vaDovManager& Manager() { return *VPGlobals::I->gooManager; }

}  // namespace

// Sets the mass too, so an amount of 10 weighs 2. The shown size and the inertia stay as they were
// until SetShownDiameter and ResetTensor are called.
void vaDov::SetGooAmount(float amount) {
  _gooAmount = Math::Max(amount, 0.0f);
  // A body must keep some mass.
  baseObj->rb->SetMass(Math::Max(_gooAmount * kMassPerAmount, 1e-4f));
}

float vaDov::GetScaledGoo() const { return _gooAmount * gooScaleRatio; }

// Solves the volume of a sphere for its radius and doubles it: an amount of 10 is a volume of 0.1,
// a radius of about 0.288 and a diameter of about 0.576.
float vaDov::GetDiameter() const { return 2.0f * std::cbrt(GetScaledGoo() / kUnitSphereVolume); }

void vaDov::SetShownDiameter(float diameter) {
  gooRoot->GetTransform()->SetLocalScale(Vec3::Splat(diameter));
}

bool vaDov::IsGrabbed() const { return baseObj->isGrabbed; }

bool vaDov::IsReturnable() const {
  return IsReady() && !startInWorld && !baseObj->renderers.at(0)->IsVisible() && !IsGrabbed();
}

// An amount of 10 gives 6 before the random shift. The upper limit is also the number of particles
// that Init reserves.
int vaDov::GetParticlesFromGooAmount() const {
  return Math::Clamp(Math::TruncateToInt(_gooAmount * 0.6f) + Random::Range(-3, 6),
                     kFewestSplashParticles, kMostSplashParticles);
}

// Reached from both WhenStarted and Spawn, whichever comes first; later calls do nothing. baseObj
// must be set before SetGooAmount, which writes to its body.
void vaDov::Init() {
  if (std::exchange(initialized, true)) return;
  baseObj = GetBaseObjSafe();
  baseObj->isConsumable = false;
  _id = vaDovManager::GetID();
  if (startInWorld) {
    // GetDiameter in reverse: a sphere placed with scale 1 has radius 0.5 and so an amount of
    // about 52.4.
    const float radius = gooRoot->GetTransform()->GetLocalScale().x / 2.0f;
    SetGooAmount(radius * radius * radius * kUnitSphereVolume / gooScaleRatio);
    Manager().StartedInWorld(*this);
  } else {
    GetSceneObject()->SetActive(false);
  }

  // The sphere and its splash share one material instance, so the melt height set in
  // SetGoundPosition reaches both.
  gooInstancedSharedMat =
      VPMaterialManagerExtensions::AssignMaterialInstance(baseObj->renderers.at(0));
  VPMaterialManagerExtensions::SetBaseMaterial(gooSplitParticles->FindComponent<Renderer>(),
                                               gooInstancedSharedMat);
  // Created beside the blob and not under it, so that the plane stays on the ground while the blob
  // moves.
  groundCollisionT =
      SceneObject::Create(GetName() + "_particleCollision", GetTransform()->GetParent())
          ->GetTransform();
  groundCollisionT->SetPosition(Vec3::Zero());
  gooSplitParticles->collisionPlane = groundCollisionT;
  // A blob splashes once at a time, and its splash is gone before it can splash again.
  gooSplitParticles->ReserveParticles(kMostSplashParticles);
}

void vaDov::Spawn(Vec3 position, Vec3 velocity, float startingLife, bool animated, float delay,
                  Ref<VPRoom> gooRoom) {
  // Had it not started yet, its start would put it straight back to sleep.
  GetSceneObject()->SetActive(true);
  Init();
  // The first Init of a pooled blob switches it off, so it has to be switched on again.
  GetSceneObject()->SetActive(true);

  // A zero velocity leaves the body's own as it is, which after Reset is zero.
  if (velocity != Vec3::Zero()) baseObj->rb->SetVelocity(ClampLength(velocity, kMaxSpawnSpeed));
  GetTransform()->SetPosition(position);
  baseObj->SetCurrentRoom(
      gooRoom ? gooRoom
              : VPRoomManager::GetInstance()->GetRoomForPosition(position, VPSpaces::World));
  // Must come before the branches below, which take the diameter and the splash size from the
  // amount.
  SetGooAmount(startingLife);
  if (animated) {
    Begin(C_Spawn(delay));
    return;
  }
  gooRoot->SetActive(true);
  SetShownDiameter(GetDiameter());
  ResetTensor();
}

// Call it once the sphere has its final size. The remembered amount lets OnVacuumTriggerExit see
// whether bites have changed the blob since.
void vaDov::ResetTensor() {
  baseObj->rb->ResetCenterOfMass();
  baseObj->rb->ResetInertia();
  LastTensorAmount = _gooAmount;
}

// The particle object is switched on first, because C_Regrow and Reset leave it off.
void vaDov::Splash() {
  gooSplitParticles->GetSceneObject()->SetActive(true);
  gooSplitParticles->Emit(GetParticlesFromGooAmount());
}

// Stops whatever was running, so a Die in the middle of a splat cuts the splat short.
void vaDov::Begin(Routine routine) {
  activeRoutine.StopIfActive();
  activeRoutine = Runner::AddThread(std::move(routine), this);
}

RoutineHandle vaDov::Shrink() {
  baseObj->DropMe();
  // Starts from the size shown now and not from the amount, so there is no jump when another
  // routine was cut off halfway.
  const float start = gooRoot->GetTransform()->GetLocalScale().x;
  return ZoExtensions::zoTween(
      this, [this, start](float t) { SetShownDiameter(start * (1.0f - t)); }, kShrinkTime);
}

// Grows to the size of the current amount, so callers change the amount first. By the time the
// splash is switched off here it has had 1.05 seconds, after a spawn as after a split.
Routine vaDov::C_Regrow() {
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { SetShownDiameter(Easing::easeOutBounce(0.0f, GetDiameter(), t)); },
      kRegrowTime);
  ResetTensor();
  gooSplitParticles->GetSceneObject()->SetActive(false);
}

Routine vaDov::C_Spawn(float delay) {
  gooRoot->SetActive(false);
  if (delay > 0.0f) co_yield Runner::SafeWaitForSeconds(delay, this);
  Splash();
  co_yield Runner::SafeWaitForSeconds(kSpawnSplashTime, this);
  // Set to zero before the sphere is shown, so that no old size flashes up.
  SetShownDiameter(0.0f);
  gooRoot->SetActive(true);
  co_yield C_Regrow();
}

// Serves plain splats with 0 and merges with the received amount. The amount is added while the
// sphere is shrunk to nothing, so 10 plus 5 simply grows back as 15.
Routine vaDov::C_Split(float mergeAmount) {
  Splash();
  co_yield Shrink();
  co_yield Runner::SafeWaitForSeconds(kScatteredTime, this);
  SetGooAmount(_gooAmount + mergeAmount);
  co_yield C_Regrow();
}

// An amount that arrives while another routine runs is not kept for later.
void vaDov::RecieveMerge(float mergeAmount) {
  if (IsReady() && !Math::Approximately(mergeAmount, 0.0f)) Begin(C_Split(mergeAmount));
}

void vaDov::MergeInto(vaDov& otherGoo) { Begin(C_MergeInto(otherGoo)); }

// Sends the splash over to the receiver and then gives up this blob. It does not add the amount to
// the receiver; that is the work of RecieveMerge.
Routine vaDov::C_MergeInto(Ref<vaDov> receiver) {
  Splash();
  co_yield Shrink();
  // Keeps physics from moving the emptied blob while its particles travel. Reset undoes it.
  baseObj->rb->SetKinematic(true);
  // The start is kept on the blob, so that the tween's call is small enough to take no heap.
  mergeStart = GetTransform()->GetPosition();
  const auto travel = [this, receiver](float t) {
    // If the receiver goes away, the particles stop where they are, and this blob still returns to
    // the pool.
    if (!receiver) return;
    gooSplitParticles->GetTransform()->SetPosition(
        Lerp(mergeStart, receiver->GetTransform()->GetPosition(), t));
  };
  co_yield ZoExtensions::zoTween(this, travel, kMergeTravelTime);
  ReturnToPool();
}

// Unlike a split, it does not grow back, and its particles come from the manager and not from its
// own splash.
Routine vaDov::C_Burst() {
  Manager().EmitAt(baseObj->rb->GetPosition(), GetParticlesFromGooAmount());
  co_yield Shrink();
  co_yield Runner::SafeWaitForSeconds(kScatteredTime, this);
  ReturnToPool();
}

void vaDov::Die() { Begin(C_Die()); }

Routine vaDov::C_Die() {
  co_yield Shrink();
  ReturnToPool();
}

// Without the globals or the manager there is no pool to go to, so the blob only resets itself.
void vaDov::ReturnToPool() {
  if (VPGlobals::I && VPGlobals::I->gooManager) {
    Manager().ReturnToPool(*this);
  } else {
    Reset();
  }
}

void vaDov::Reset() {
  baseObj->DropMe();
  GetSceneObject()->SetActive(false);
  baseObj->rb->SetKinematic(false);
  baseObj->rb->SetVelocity(Vec3::Zero());
  baseObj->rb->SetAngularVelocity(Vec3::Zero());
  SetShownDiameter(0.0f);
  gooRoot->SetActive(false);
  // Brings the splash back from where a merge has carried it.
  gooSplitParticles->GetTransform()->SetLocalPosition(Vec3::Zero());
  gooSplitParticles->GetSceneObject()->SetActive(false);
  SetGooAmount(kPooledAmount);
  KillMagnet();
  // Comes last, because C_Die, C_Burst and C_MergeInto can get here from inside this very routine.
  activeRoutine.StopIfActive();
}

// The rates must be above zero, as the wait is one over a random rate: 15 to 50 gives 0.067 down
// to 0.02 seconds. The mass and the size follow at once, the inertia only later. A blob of 10
// lasts 24 bites, the last of which leaves 2.8 and kills it.
bool vaDov::TryBite(float slowestRate, float fastestRate) {
  if (!ShopVacTool::CachedIsVacuumingGooEnabled() || !IsReady() || Time::Now() <= nextVacTime) {
    return false;
  }
  SetGooAmount(_gooAmount - gooVacBlobAmount);
  SetShownDiameter(GetDiameter());
  nextVacTime = Time::Now() + 1.0f / Random::Range(slowestRate, fastestRate);
  Manager().EmitAt(baseObj->rb->GetPosition(), 1);
  if (_gooAmount < minGooAmount) Die();
  return true;
}

void vaDov::OnVacuumSuck(ShopVacTool& /*tool*/, float /*distToTool*/) {
  if (TryBite(15.0f, 50.0f)) OnVacuumSuckEvent.Raise();
}

// Bites more slowly than sucking does, and raises no event.
void vaDov::OnVacuumIdle(ShopVacTool& /*tool*/, float /*distToTool*/) { TryBite(1.0f, 8.0f); }

void vaDov::OnVacuumTriggerExit(ShopVacTool& /*tool*/) {
  // Renews the inertia once, when the vacuum lets go, and not at each bite. The exact comparison
  // works because the remembered amount is a plain copy.
  if (_gooAmount != LastTensorAmount) ResetTensor();
}

void vaDov::OnCollisionEntered(const Collision& collision) {
  if (!IsReady()) return;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Tested before ignoreSplitCollisions, so a blob under suction bursts even when splats are
  // turned off.
  if (mech && ShopVacTool::CachedIsVacuumingGooEnabled() &&
      mech->vacuumTool->VacuumingObject(*baseObj)) {
    Begin(C_Burst());
    return;
  }
  if (ignoreSplitCollisions) return;
  const Ref<vaDov> other = collision.body ? collision.body->FindComponent<vaDov>() : nullptr;
  // Only the younger blob asks, so a pair makes one request: of ids 7 and 3, 7 asks, while 3 takes
  // the other branch and splats.
  if (other && other->_id < _id) {
    Manager().RequestMerge(*this, *other);
  } else {
    Begin(C_Split(0.0f));
  }
}

void vaDov::StartMagnet(vaDov& otherGoo) {
  if (!_canMagnet) return;
  KillMagnet();
  magnetRoutine = Runner::AddThread(C_Magnet(otherGoo), this);
}

Routine vaDov::C_Magnet(Ref<vaDov> target) {
  // A blob back in the pool is switched off and not destroyed, so the target's activity has to be
  // checked too. Once the loop ends, the magnet stays off until StartMagnet is called again.
  while (target && target->GetSceneObject()->IsActiveInHierarchy() && !IsGrabbed() && IsReady()) {
    const Vec3 offset = target->GetTransform()->GetPosition() - GetTransform()->GetPosition();
    const float distance = offset.Length();
    if (distance > kMagnetRange) break;
    if (distance < kMergeDistance) {
      Manager().RequestMerge(*this, *target);
      break;
    }
    // The pull weakens with distance, from 3.6 at 0.5 to 0.9 at 5. The merge test above keeps the
    // division away from zero.
    baseObj->rb->AddForce(offset / distance * (1.3f - distance / kMagnetRange) * 3.0f);
    // Waits for the physics step, so that the force is applied once in each and does not depend on
    // the frame rate.
    co_yield Wait::PhysicsStep();
  }
}

void vaDov::SetGoundPosition(Vec3 newPos) {
  groundCollisionT->SetPosition(newPos);
  // The exchange stores the new height and gives back the old one, so the material is written only
  // when the height changes. The plane above moves at every call.
  if (std::exchange(yMeltHeight, newPos.y) == newPos.y) return;
  VPMaterialManagerExtensions::SetSharedFloat(gooInstancedSharedMat, VPGlobalConstants::meltYId,
                                              yMeltHeight);
}

}  // namespace vp
