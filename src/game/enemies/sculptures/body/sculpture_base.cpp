/*
 * Carries a hit on a vulnerable point through to health, eye, flash, particles, sound and death.
 * The points' damage events are subscribed while the component is enabled; OnDamageReceived lowers
 * the health and then picks the reaction from what is left. A death is passed on to the enemy
 * handle. The points start asleep, and WakeUp reaches them through Sleeping and CanHit.
 */
#include "game/enemies/sculptures/body/sculpture_base.h"

#include "engine/animation/animator.h"
#include "engine/content/describe.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/damage_feedback.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

/// Up to this health the eye opens wide, to be hit.
constexpr float kWideOpenHealth = 3.0f;

}  // namespace

VP_DESCRIBE(SculptureBase, NPCBase) {
  VP_FIELDS(sculptHealth, startleTime, eyeLook, vulnerableTargets, vPAudioHit, vPAudioDead,
            damageVisual, particleDamage, enemyHandle);
  VP_OPERATIONS(WakeUp, Dead);
  VP_READOUT("health", self.sculptHealth);
  VP_READOUT("isDead", self.isDead);
}

void SculptureBase::SetEyeAnimation(EyeAnimState state) {
  if (animator) SculptureEye::Play(*animator, state);
}

void SculptureBase::WhenEnabled() {
  NPCBase::WhenEnabled();
  for (Ref<VulnerablePointSculpture> point : vulnerableTargets) {
    if (!point) continue;
    // AddUnique keeps a single subscription however often this runs, and WhenDisabled removes it.
    point->damageEvent.AddUnique(*this, &SculptureBase::OnDamageReceived);
  }
}

void SculptureBase::WhenDisabled() {
  for (Ref<VulnerablePointSculpture> point : vulnerableTargets) {
    if (point) point->damageEvent.Remove(*this, &SculptureBase::OnDamageReceived);
  }
  NPCBase::WhenDisabled();
}

void SculptureBase::WhenStarted() {
  NPCBase::WhenStarted();
  SetEyeAnimation(EyeAnimState::CloseEye);
  Sleeping(true);
}

void SculptureBase::EveryFrame() {
  NPCBase::EveryFrame();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!eyeLook || !mech) return;
  const Vec3 root = mech->GetRootPosition();
  const Ref<Transform> eye = eyeLook->GetTransform();
  // The target takes the eye's own height, so the eye turns towards the mech without tilting up or
  // down.
  eye->LookAt({root.x, eye->GetPosition().y, root.z});
}

void SculptureBase::OnDamageReceived(float damage, Ref<SceneObject> part) {
  DoDamage(damage);
  if (damageVisual) damageVisual->DamageReceived();
  if (particleDamage && part) {
    particleDamage->GetTransform()->SetPosition(part->GetTransform()->GetPosition());
    particleDamage->Play();
  }
  const float health = sculptHealth;
  // DoDamage has just asked for Startle; the health left now chooses the look that follows. From
  // 10, a hit of 6 leaves 4 and NotHappy, a further 1 leaves 3 and WideOpen, and 3 more close the
  // eye and kill.
  if (health > 0.0f && health <= kWideOpenHealth) SetEyeAnimation(EyeAnimState::WideOpen);
  if (health > kWideOpenHealth) SetEyeAnimation(EyeAnimState::NotHappy);
  if (health <= 0.0f) {
    SetEyeAnimation(EyeAnimState::CloseEye);
    return Dead();
  }
  if (vPAudioHit) vPAudioHit->PlayEvent(body);
}

void SculptureBase::DoDamage(float damage) {
  sculptHealth -= damage;
  SetEyeAnimation(EyeAnimState::Startle);
}

void SculptureBase::Dead() {
  SetEyeAnimation(EyeAnimState::CloseEye);
  // Has to come before isDead is set, or the sound would never play.
  if (vPAudioDead && !isDead) vPAudioDead->PlayEvent(body);
  isDead = true;
  if (enemyHandle) enemyHandle->Waskilled();
}

void SculptureBase::WakeUp() { Sleeping(false); }

void SculptureBase::Sleeping(bool isSleeping) { CanHit(!isSleeping); }

void SculptureBase::CanHit(bool canHit) {
  for (Ref<VulnerablePointSculpture> point : vulnerableTargets) {
    // Only the points carry the awake state; OnDamageReceived does not check it again.
    if (point) point->_isAwake = canHit;
  }
}

Routine SculptureBase::StartleTime(float waitSecs) {
  // A call made while the flag is still up skips the startle, but waits and goes on to Watching
  // all the same.
  if (!_canGetDamage) {
    SetEyeAnimation(EyeAnimState::Startle);
    _canGetDamage = true;
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(waitSecs, this);
  SetEyeAnimation(EyeAnimState::Watching);
  _canGetDamage = false;
}

}  // namespace vp
