// An object's life, and what takes it: glitches, larvae and lasers.

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/components/debris/debris.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/mech/fire/fire_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

const PropertyId kLocalReset("_LocalReset");
const PropertyId kLocalResetAmt("_LocalResetAmt");

// Life at or below this counts as dead in IsDeadOrDying, so a tiny remainder does not keep an
// object alive.
constexpr float kDeadLife = 0.0001f;
// Stands above kDeadLife, so an object that is just glitching in is not taken for dead.
constexpr float kGlitchInStartLife = 0.01f;
constexpr float kMaxGlitchInDelay = 0.5f;
constexpr float kGlitchDestroyEnd = 0.9f;  // of the second that draining a full life would take
constexpr float kLazerExplodeDuration = 0.6f;

// Smaller bites leave the life alone, but the rest of TickInfest still runs.
constexpr float kMinBite = 0.00001f;
constexpr float kBlockEffectRange = 80.0f;  // metres from the camera
constexpr float kBlockGrowthRate = 2.0f;    // per second
constexpr float kBlockFadeRate = 3.0f;
constexpr float kFirstBlockScale = 0.5f;
constexpr float kFullBlockScale = 7.0f;

}  // namespace

// The one place where life turns into consequences. The value is clamped to 0..totalLife; reaching
// full life hides the damage effect, reaching zero calls Die, and anything between sets the
// effect's strength, 0.25 at a normalized life of 0.75.
void VPObject::SetCurrentLife(float life) {
  const float previous = std::exchange(_currentLife, Math::Clamp(life, 0.0f, totalLife));
  // An unchanged value stops here, so setting zero on an object already at zero does not run Die
  // again.
  if (Math::Approximately(previous, _currentLife)) return;

  if (Math::Approximately(_currentLife, totalLife)) {
    SetNeedsLocalResetFX(false);
  } else if (Math::Approximately(_currentLife, 0.0f)) {
    Die();
  } else {
    GetEntityMatGroup()->SetFloat(kLocalResetAmt, 1.0f - GetNormalizedLife());
    SetNeedsLocalResetFX(true);
  }
}

// Larvae and hands leave while the object is still active, and only then is it recycled or
// switched off. Listeners to onDie therefore find it already put away.
void VPObject::Die() {
  RemoveAllEnemies(false);
  DropMe();
  RecycleOrDeactivate(*GetVacTransform()->GetSceneObject());
  onDie.Raise(*this);
}

void VPObject::RecycleOrDeactivate(SceneObject& object) {
  if (debris) {
    GlobalDebrisPool::Find()->RecycleDebrisToPool(debris);
  } else {
    object.SetActive(false);
  }
}

bool VPObject::IsDeadOrDying() const { return _currentLife <= kDeadLife || isMarkedForDestroy; }

void VPObject::ResetLife() {
  // Must be asked before the life and the destroy mark are reset below, since both feed the
  // answer.
  if (IsDeadOrDying()) {
    GetVacTransform()->GetSceneObject()->SetActive(true);
    GetSceneObject()->SetActive(true);
  }
  SetCurrentLife(totalLife * startLifePercent);
  // Starting below full life makes SetCurrentLife show the damage effect. Clearing it afterwards
  // lets an object with a startLifePercent of 0.5 begin at half life without looking damaged.
  GetEntityMatGroup()->SetFloat(kLocalReset, 0.0f);
  GetEntityMatGroup()->SetFloat(kLocalResetAmt, 0.0f);
  isMarkedForDestroy = false;
  SetNeedsLocalResetFX(false);
}

// A call during a running glitch-in sets the life low again but returns the same handle, so two
// sequences never raise one object's life together.
RoutineHandle VPObject::GlitchIn() {
  SetCurrentLife(kGlitchInStartLife);
  if (!glitchInTween.IsRunning()) {
    glitchInTween = GlobalCoroutineContainer::AddGlobalThread(GlitchInSequence());
  }
  return glitchInTween;
}

Routine VPObject::GlitchInSequence() {
  // The random wait makes objects that are started together appear at different moments.
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(
      Random::Range(0.0f, kMaxGlitchInDelay));
  GetVacTransform()->GetSceneObject()->SetActive(true);

  const float startLife = _currentLife;
  for (float t = GetNormalizedLife(); t < 1.0f; t += Time::Delta()) {
    SetCurrentLife(Math::Lerp(startLife, totalLife, t));
    co_yield Wait::NextFrame();
  }
  // The loop ends once t passes 1, usually without having set full life, so it is set here.
  SetCurrentLife(totalLife);
}

RoutineHandle VPObject::GlitchDestroy() {
  // Marked before the sequence begins, so IsDeadOrDying and IsInfestable answer correctly at once.
  // Repeated calls share the running sequence.
  isMarkedForDestroy = true;
  if (!destroyTween.IsRunning()) {
    destroyTween = GlobalCoroutineContainer::AddGlobalThread(GlitchDestroySequence());
  }
  return destroyTween;
}

Routine VPObject::GlitchDestroySequence() {
  RemoveAllEnemies(false);
  isGlitchable = false;
  ungrabbable = true;
  VPParticleManager::PlayParticle(this, ParticleTypes::GlitchDestroy, GetTransform());

  const float startLife = _currentLife;
  // Starts from the share of life already lost, so damaged objects go sooner: at half life the
  // loop runs about 0.4 s, and below a tenth it is skipped.
  for (float t = 1.0f - GetNormalizedLife(); t < kGlitchDestroyEnd; t += Time::Delta()) {
    SetCurrentLife(Math::Lerp(startLife, 0.0f, t));
    co_yield Wait::NextFrame();
  }
  SetCurrentLife(0.0f);
  RecycleOrDeactivate(*GetSceneObject());
  isMarkedForDestroy = false;
}

bool VPObject::IsInfestable() const {
  const Ref<FireManager> fires = FireManager::GetInstance();
  return isGlitchable && !isMarkedForDestroy && !(fires && fires->IsObjectOnFire(this));
}

void VPObject::AddEnemy(Ref<LarvaeBody> larva) {
  // Read before the larva is added, so only the first one restarts the block effect. The larva is
  // dereferenced below and must not be null.
  const bool wasClean = infestedEnemies.empty();
  ExtensionMethods::SafeAdd(infestedEnemies, larva);
  if (wasClean && !isMarkedForDestroy) {
    voxelFxBlend = 0.0f;
    UpdateBlockLerpScale(0.0f, kRestingBlockScale);
  }
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnInfesterAdded(*larva); });
  onInfesterAdded.Raise(*larva);
}

void VPObject::RemoveEnemy(Ref<LarvaeBody> larva, bool isRudeEviction) {
  // A larva that is not listed ends the call, so removing one twice has no further effect.
  if (!ExtensionMethods::SafeRemove(infestedEnemies, larva)) return;
  if (larva) larva->ExitInfest(isRudeEviction);
  // Healing and the fade of the blocks begin only when the last larva has gone, and not on an
  // object being destroyed.
  if (!infestedEnemies.empty() || isMarkedForDestroy) return;
  GlobalCoroutineContainer::AddThread(Heal(), this);
  GlobalCoroutineContainer::AddThread(InfestationEndTween(), this);
}

// Empties the member list before telling the larvae, so calls they make back into this object
// cannot disturb the loop. Unlike RemoveEnemy, it starts no healing.
void VPObject::RemoveAllEnemies(bool isRudeEviction) {
  std::vector<Ref<LarvaeBody>> evicted = std::exchange(infestedEnemies, {});
  for (Ref<LarvaeBody> larva : evicted) {
    if (larva) larva->ExitInfest(isRudeEviction);
  }
  // The list keeps its room for the next infestation, as a recycled object is bored into again.
  evicted.clear();
  // Swaps the emptied storage back only if nothing was added while the larvae were leaving.
  if (infestedEnemies.empty()) infestedEnemies.swap(evicted);
}

// Damage counts on every call, so several larvae eat faster together. The block effect below grows
// at most once per frame, whatever their number.
void VPObject::TickInfest(float eatDelta, float lifeRemainingDestroyPercent) {
  if (eatDelta >= kMinBite) SetCurrentLife(_currentLife - eatDelta);
  if (GetNormalizedLife() < lifeRemainingDestroyPercent) {
    // Behaviours are told before GlitchDestroy, whose sequence clears the list passed to them.
    ForEachBehavior(
        [this](VPObjectBehavior& behavior) { behavior.OnEatenByLarvae(infestedEnemies); });
    GlitchDestroy();
    return;
  }

  const uint32_t frame = VPTimeInfo::I->NumUpdates;
  if (infestedEnemies.empty() || std::exchange(lastInfestTickFrame, frame) == frame) return;
  const float distance =
      Distance(GetTransform()->GetPosition(), VPCameraAccess::Get().GetPosition(false));
  if ((!isInside && distance > kBlockEffectRange) || voxelFxBlend >= 1.0f) return;
  // The blend takes half a second to fill, and its first use reaches 1 after a third of that. At a
  // blend of 0.2 the values are 0.6 and a scale of 1.8.
  voxelFxBlend = Math::Clamp01(voxelFxBlend + kBlockGrowthRate * Time::Delta());
  UpdateBlockLerpScale(Math::Clamp01(3.0f * voxelFxBlend),
                       Math::Lerp(kFirstBlockScale, kFullBlockScale, voxelFxBlend));
}

Routine VPObject::InfestationEndTween() {
  for (float t = 1.0f; t > 0.0f; t -= kBlockFadeRate * Time::Delta()) {
    UpdateBlockLerpScale(t * t, Math::Lerp(kFullBlockScale, kRestingBlockScale, t * t));
    co_yield Wait::NextFrame();
  }
  // The last frame can leave t slightly above zero, so the resting state is set outright.
  UpdateBlockLerpScale(0.0f, kRestingBlockScale);
}

// Restores one unit of life per second: from 1 to 3 takes two seconds. A new larva ends it at the
// next check.
Routine VPObject::Heal() {
  while (infestedEnemies.empty() && GetNormalizedLife() < 1.0f) {
    SetCurrentLife(_currentLife + Time::Delta());
    co_yield Wait::NextFrame();
  }
}

void VPObject::LazerHit(Vec3 relativeVelocity) {
  ForEachBehavior([&](VPObjectBehavior& behavior) { behavior.OnLazerHit(relativeVelocity); });
}

void VPObject::LazerExplode(Vec3 relativeVelocity) {
  if (!isGlitchable) return;
  bool isClaimed = false;
  ForEachBehavior(
      [&](VPObjectBehavior& behavior) { isClaimed |= behavior.OnLazerExplode(relativeVelocity); });
  if (isClaimed || lazerExplodeRoutine.IsRunning()) return;
  lazerExplodeRoutine = GlobalCoroutineContainer::AddThread(LazerExplodeRoutine(), this);
}

Routine VPObject::LazerExplodeRoutine() {
  SetNeedsLocalResetFX(true);
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { GetEntityMatGroup()->SetFloat(kLocalResetAmt, t); },
      kLazerExplodeDuration);
  VPParticleManager::PlayParticle(this, ParticleTypes::DeathCubes, GetTransform());
  // Dropping to zero life runs Die. That path does not switch the effect off, so the next line
  // does.
  SetCurrentLife(0.0f);
  SetNeedsLocalResetFX(false);
  co_yield Wait::NextFrame();
}

}  // namespace vp
