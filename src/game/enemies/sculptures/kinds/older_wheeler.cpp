/*
 * Runs the older Wheeler's damage, death and targeting. Dropped arms and eye hits reach
 * WheelerSculpture as events, while ThrowArm reads its target when a swinging arm enters the
 * trigger volume. SoccerEnemyHandle writes that same target, so switching between the ball and the
 * mech changes where the next arm is aimed. The handle looks up its Wheeler in DoReset, and while
 * it has none its switches do nothing.
 */
#include "game/enemies/sculptures/kinds/older_wheeler.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/brains/wheeler_tasks.h"
#include "game/enemies/sculptures/garden/garden_arms.h"
#include "game/enemies/sculptures/kinds/wheeler_enemy.h"
#include "game/enemies/sculptures/kinds/y_arms.h"
#include "game/enemies/sculptures/parts/spinning_parts.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(WheelerSculpture, SculptureBase) {
  VP_FIELDS(myBrain, topBodyRef, yArms, eyeVulnerable, spinAttack, target);
  VP_OPERATIONS(ChangeTarget, MainDamage);
}

VP_DESCRIBE(ThrowArm, Component) {
  VP_FIELDS(chanceHit, fireVelocity, whipAudioEvent, wheelerSculpture, secondsToCheckAgain);
}

VP_DESCRIBE(StaticWheelerEnemy, VPEnemy) {
  VP_FIELDS(_arms, _vulnerable, _maxHealth, _isDefeated, _isAggroed);
}

VP_DESCRIBE(SoccerEnemyHandle, SculptureEnemyHandle) {
  VP_FIELDS(wheelerAgent, soccerBall);
  VP_OPERATIONS(SetSculpturesAggroToPlayer, SculptureAggroToSoccer, ToPLayerNow);
}

// ----------------------------------------------------------------------------------------------
// The older Wheeler

void WheelerSculpture::WhenEnabled() {
  SculptureBase::WhenEnabled();
  for (Ref<YSculptureDropArm> arm : yArms) {
    if (arm) arm->armDroppedEvent.AddUnique(*this, &WheelerSculpture::ArmWasDropped);
  }
  if (eyeVulnerable) eyeVulnerable->damageEvent.AddUnique(*this, &WheelerSculpture::EyeDamage);
}

void WheelerSculpture::WhenDisabled() {
  SculptureBase::WhenDisabled();
  for (Ref<YSculptureDropArm> arm : yArms) {
    if (arm) arm->armDroppedEvent.Remove(*this, &WheelerSculpture::ArmWasDropped);
  }
  if (eyeVulnerable) eyeVulnerable->damageEvent.Remove(*this, &WheelerSculpture::EyeDamage);
}

void WheelerSculpture::EyeDamage(float damage, Ref<SceneObject>) {
  // The eye counts only below 3 health: at exactly 3 a hit is ignored, at 2.9 it goes on to
  // DoDamage. The death test follows either way.
  if (sculptHealth < kEyeDamageBelow) DoDamage(damage);
  if (sculptHealth <= 0.0f) Dead();
}

void WheelerSculpture::Sleeping(bool isSleeping) {
  SculptureBase::Sleeping(isSleeping);
  if (spinAttack) spinAttack->SleepingIdle();
}

void WheelerSculpture::ArmWasDropped(int index) {
  // The index must name the same arm in the arm's event and in spinAttack, so that the rotation
  // that stops is the lost arm's.
  if (spinAttack) spinAttack->StopRotationIndex(index);
  if (vPAudioHit) vPAudioHit->PlayEvent(GetTransform());
}

void WheelerSculpture::Dead() {
  if (myBrain) myBrain->SetEnabled(false);
  if (spinAttack) spinAttack->StopRotation();
  // The check for an existing VPObject keeps a second call from adding another one to the rolling
  // part.
  if (rollingPart && !rollingPart->FindComponent<VPObject>()) rollingPart->AddComponent<VPObject>();
  if (moveWithPhysics) moveWithPhysics->SetEnabled(false);
  if (topBodyRef) topBodyRef->SetActive(false);
  SculptureBase::Dead();
}

void WheelerSculpture::MainDamage(float damage) {
  if (_canGetDamage) DoDamage(damage);
}

// ----------------------------------------------------------------------------------------------
// The arm-throw trigger

void ThrowArm::WhenTriggerEntered(Collider& other) {
  const Ref<TestingArmPhysics> arm = other.GetSceneObject()->FindComponent<TestingArmPhysics>();
  if (!arm || checkedOnce) return;
  // Set before the roll, so a failed roll uses up the turn too. The flag belongs to the volume,
  // not to the arm: another arm that enters within secondsToCheckAgain is ignored as well.
  checkedOnce = true;
  checkAgain = GlobalCoroutineContainer::AddThread(CanCheckAgain(), this);
  // With a chance of 0.3, a roll of 0.29 throws the arm and a roll of 0.3 does not.
  if (Random::Value() >= chanceHit) return;
  const Ref<Transform> aim = wheelerSculpture && wheelerSculpture->target
                                 ? wheelerSculpture->target->GetTransform()
                                 : nullptr;
  arm->Throw(fireVelocity, aim);
  if (whipAudioEvent) whipAudioEvent->PlayOnSelf();
}

Routine ThrowArm::CanCheckAgain() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secondsToCheckAgain, this);
  checkedOnce = false;
}

// ----------------------------------------------------------------------------------------------
// The soccer handle

Ref<SceneObject> SoccerEnemyHandle::GetPlayerTarget() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Null without a mech or its eye centre, and SetSculpturesAggroToPlayer then clears the
  // Wheeler's target with it.
  return mech && mech->eyeCenter ? mech->eyeCenter->GetSceneObject() : nullptr;
}

void SoccerEnemyHandle::SetSculpturesAggroToPlayer() {
  if (wheelerAgent) wheelerAgent->target = GetPlayerTarget();
}

void SoccerEnemyHandle::SculptureAggroToSoccer() {
  if (wheelerAgent) wheelerAgent->target = soccerBall;
}

void SoccerEnemyHandle::DoReset() {
  SculptureEnemyHandle::DoReset();
  // Looked up after the base reset, so the handle works with the sculpture it holds at that point.
  // The Wheeler starts again with the ball as its target.
  wheelerAgent =
      sculpture ? sculpture->GetSceneObject()->FindComponent<WheelerSculpture>() : nullptr;
  if (wheelerAgent) wheelerAgent->target = soccerBall;
}

}  // namespace vp
