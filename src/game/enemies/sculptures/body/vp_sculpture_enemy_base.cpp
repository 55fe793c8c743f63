/*
 * Drives a sculpture from sleep through aggro to death, with the eye as its final target. It
 * starts asleep with an invincible eye, and Aggro starts the behaviour tree and wakes it a moment
 * later. Hits on the other points arrive as events; once fewer than two of those points are
 * intact, the eye opens wide, can be hurt and loses its force field. Damage that empties the eye's
 * health leads to MarkDead, as does ForceKill. The flags isAsleep and hasDied, with the points'
 * health, decide what the eye and its field show.
 */
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"

#include "engine/animation/animator.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/damage_feedback.h"
#include "game/enemies/sculptures/body/vp_vulnerable_sculpture.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

/// How hard `ForceKill` throws each point's pieces upward.
constexpr float kForceKillPush = 20.0f;

}  // namespace

VP_DESCRIBE(VPSculptureEnemyBase, VPEnemy) {
  VP_FIELDS(whatSculptureAmI, bodyPartTop, rollingPart, smallWanderSphere, moveWithPhysics, yOffset,
            killFloor, myBrain, body, eyeLook, newVulnerableTargets, eyeVulnerable, eyeForcefield,
            vPAudioHit, vPAudioDead, damageVisual, particleDamage, animator, forceAggroFlag,
            startleTime);
  VP_OPERATIONS(Aggro, StopAggro, ForceKill, WakeUp);
  VP_READOUT("isAsleep", self.GetIsAsleep());
  VP_READOUT("isDefeated", self.IsDefeated());
}

void VPSculptureEnemyBase::SetEyeAnimation(EyeAnimState state) {
  // Without an animator eyeState stays at CloseEye, so EveryFrame does not turn the eye either.
  if (!animator) return;
  eyeState = state;
  SculptureEye::Play(*animator, state);
}

void VPSculptureEnemyBase::WhenEnabled() {
  VPEnemy::WhenEnabled();
  currTrans = GetTransform();
  for (Ref<VPVulnerableSculpture> point : newVulnerableTargets) {
    if (point) point->DamageEvent.AddUnique(*this, &VPSculptureEnemyBase::OnVulnerablePointDamaged);
  }
  if (eyeVulnerable)
    eyeVulnerable->damageEvent.AddUnique(*this, &VPSculptureEnemyBase::OnEyeDamaged);
}

void VPSculptureEnemyBase::WhenDisabled() {
  for (Ref<VPVulnerableSculpture> point : newVulnerableTargets) {
    if (point) point->DamageEvent.Remove(*this, &VPSculptureEnemyBase::OnVulnerablePointDamaged);
  }
  if (eyeVulnerable) eyeVulnerable->damageEvent.Remove(*this, &VPSculptureEnemyBase::OnEyeDamaged);
  VPEnemy::WhenDisabled();
}

void VPSculptureEnemyBase::WhenStarted() {
  VPEnemy::WhenStarted();
  ogTransform = GetTransform();
  SetEyeAnimation(EyeAnimState::CloseEye);
  // Must come after the points are assigned, as it marks each of them as not awake and hides the
  // force field.
  SetSleeping(true);
  _homePos = GetTransform()->GetPosition();
  // Keeps the starting values of the movement, which the getters hand out after the live ones have
  // been changed.
  if (moveWithPhysics) {
    oMaxForce = moveWithPhysics->_maxForce;
    oRotation = moveWithPhysics->rotationStrength;
    oCounterForce = moveWithPhysics->_counterForce;
    oReduction = moveWithPhysics->_reductionFactor;
  }
  if (eyeVulnerable) eyeVulnerable->SetIsInvinceable(true);
}

void VPSculptureEnemyBase::EveryFrame() {
  // Holds the top over the rolling part without taking on its rotation. With the part at height 1
  // and the default yOffset of 2, the top sits at 3. A sculpture with a bodyPartTop needs a
  // rollingPart too.
  if (bodyPartTop) {
    const Vec3 base = rollingPart->GetTransform()->GetPosition();
    bodyPartTop->GetTransform()->SetPosition({base.x, base.y + yOffset, base.z});
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (eyeState != EyeAnimState::CloseEye && eyeLook && mech) {
    const Vec3 root = mech->GetRootPosition();
    const Ref<Transform> eye = eyeLook->GetTransform();
    // Aims at the mech's x and z but at the eye's own height, so the eye turns sideways and does
    // not tilt.
    eye->LookAt({root.x, eye->GetPosition().y, root.z});
  }
  if (bodyPartTop && bodyPartTop->GetTransform()->GetPosition().y <= killFloor) ForceKill();
}

// The forced flag wins; otherwise the behaviour tree's own variable decides, and with no tree or
// no such variable the answer is false.
bool VPSculptureEnemyBase::IsAggroed() const {
  if (forceAggroFlag) return true;
  if (!myBrain) return false;
  const auto variable = myBrain->GetVariable(k_btVarIsAggroed);
  return variable && variable->Get<bool>();
}

void VPSculptureEnemyBase::Aggro() {
  GlobalCoroutineContainer::AddThread(DelayActivationAwake(kWakeDelay), this);
  if (myBrain) {
    myBrain->SetEnabled(true);
    myBrain->EnableBehavior();
  }
  // The flag makes IsAggroed true at once, even if the tree has not yet set its variable.
  if (!IsAggroed()) forceAggroFlag = true;
}

Routine VPSculptureEnemyBase::DelayActivationAwake(float secDelay) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secDelay, this);
  WakeUp();
}

// Clears the forced flag and stops the tree, but does not put the sculpture back to sleep.
void VPSculptureEnemyBase::StopAggro() {
  if (IsAggroed()) forceAggroFlag = false;
  if (myBrain) myBrain->SetEnabled(false);
}

VPTransform VPSculptureEnemyBase::GetBodyTrans() const {
  // currTrans is set in WhenEnabled; before that, this object's own transform stands in.
  return VPTransform(currTrans ? *currTrans : *GetTransform());
}

VPTransform VPSculptureEnemyBase::GetRespawnTrans() const { return GetBodyTrans(); }

void VPSculptureEnemyBase::WakeUp() { SetSleeping(false); }

void VPSculptureEnemyBase::SetSleeping(bool isSleeping) {
  // Set before the force field check below, which reads it.
  isAsleep = isSleeping;
  for (Ref<VPVulnerableSculpture> point : newVulnerableTargets) {
    if (point) point->_isAwake = !isSleeping;
  }
  CheckEnableEyeForcefield();
}

void VPSculptureEnemyBase::OnVulnerablePointDamaged(
    float damage, VPVulnerableSculpture& reportingVulnerablePoint) {
  if (hasDied) return;
  // This sets the eye to Startle, and the branch below replaces that at once with WideOpen or
  // NotHappy. The order therefore decides which state remains.
  ApplyDamageEffect(damage, reportingVulnerablePoint.GetTransform());
  if (damageVisual) damageVisual->DamageReceived();
  if (particleDamage) {
    particleDamage->GetTransform()->SetPosition(
        reportingVulnerablePoint.GetTransform()->GetPosition());
    particleDamage->Play();
  }
  // With four points, the eye stays NotHappy while two are intact. When the third goes, one is
  // left, so the eye opens and becomes hittable.
  if (AreMostNonEyeVulnerablePointsDefeated()) {
    SetEyeAnimation(EyeAnimState::WideOpen);
    if (eyeVulnerable) eyeVulnerable->SetIsInvinceable(false);
    CheckEnableEyeForcefield();
  } else {
    SetEyeAnimation(EyeAnimState::NotHappy);
  }
  if (vPAudioHit) vPAudioHit->PlayEvent(body);
}

void VPSculptureEnemyBase::OnEyeDamaged(float damage, Ref<SceneObject> reportingVulnerablePoint) {
  ApplyDamageEffect(damage,
                    reportingVulnerablePoint ? reportingVulnerablePoint->GetTransform() : nullptr);
  // Comes after the damage effect, so that on a fatal hit CloseEye follows Startle and is the
  // state that remains.
  if (eyeVulnerable && eyeVulnerable->vulnerableSpotHealth <= 0.0f) MarkDead();
}

void VPSculptureEnemyBase::ApplyDamageEffect(float, Ref<Transform>) {
  if (damageVisual) damageVisual->DamageReceived();
  SetEyeAnimation(EyeAnimState::Startle);
  // Every hit of a live sculpture plays its death sound, and then its hit sound.
  if (vPAudioDead && !hasDied) vPAudioDead->PlayEvent(body);
}

// While awake, a sculpture with fewer than two points to begin with already gives true. Null
// entries do not count as intact.
bool VPSculptureEnemyBase::AreMostNonEyeVulnerablePointsDefeated() const {
  if (isAsleep) return false;
  const auto intact = std::ranges::count_if(newVulnerableTargets, [](Ref<VPVulnerableSculpture> p) {
    return p && p->vulnerableSpotHealth > 0.0f;
  });
  return intact < kPointsForForcefield;
}

// Works out the field afresh from the current state, so it has to be called after a change to
// sleep or to the points' health.
void VPSculptureEnemyBase::CheckEnableEyeForcefield() {
  if (!eyeForcefield) return;
  const bool shows = !isAsleep && !hasDied && !AreMostNonEyeVulnerablePointsDefeated();
  eyeForcefield->SetActive(shows);
}

void VPSculptureEnemyBase::MarkDead() {
  SetEyeAnimation(EyeAnimState::CloseEye);
  CheckEnableEyeForcefield();
  if (hasDied) return;
  // Set before the event is raised, so listeners already see IsDefeated as true and a second
  // MarkDead cannot raise it again. GetRemainingHealth drops from 20 to 0 here, with no steps
  // between.
  hasDied = true;
  if (myBrain) myBrain->SetEnabled(false);
  if (moveWithPhysics) moveWithPhysics->SetEnabled(false);
  OnDefeated().Raise(*this);
}

// Deals each point exactly the health it has left, the eye last, so that the other points are
// handled before it. The push follows this object's own up direction.
void VPSculptureEnemyBase::ForceKill() {
  const Vec3 push = GetTransform()->GetUp() * kForceKillPush;
  for (Ref<VPVulnerableSculpture> point : newVulnerableTargets) {
    if (point && point->vulnerableSpotHealth > 0.0f)
      point->DamageMade(point->vulnerableSpotHealth, push);
  }
  if (eyeVulnerable && eyeVulnerable->vulnerableSpotHealth > 0.0f) {
    eyeVulnerable->DamageMade(eyeVulnerable->vulnerableSpotHealth, push);
  }
  // Covers a sculpture with no eye point, or one whose eye damage has not already led to MarkDead.
  if (!hasDied) MarkDead();
}

}  // namespace vp
