/*
 * Drives a sculpture whose attack halts for a moment when it is hit and which comes apart on
 * death. Body damage arrives through OnDamageReceived, which starts a timed pause on the global
 * coroutine container; eye damage arrives through the vulnerable point's event, subscribed on
 * enabling and dropped on disabling. Both work beside the health and isDead state inherited from
 * SculptureBase, and Dead switches off the brain and the attack before it lets the parts go.
 */
#include "game/enemies/sculptures/kinds/yellow_sculpture.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/enemies/sculptures/kinds/dog_attacks.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

void DropHinge(SceneObject& object) {
  if (const Ref<HingeJoint> hinge = object.FindComponent<HingeJoint>()) Destroy(hinge);
}

}  // namespace

VP_DESCRIBE(YellowSculpture, SculptureBase) {
  VP_FIELDS(myBrain, rootLegController, armRb, rootMesh, legs, eyeYellowVulnerable, bodyLookAt,
            sculptureEnemy, dogAttack, secondsPauseDamage);
}

void YellowSculpture::WhenEnabled() {
  SculptureBase::WhenEnabled();
  if (eyeYellowVulnerable) {
    eyeYellowVulnerable->damageEvent.AddUnique(*this, &YellowSculpture::EyeDamage);
  }
}

void YellowSculpture::WhenDisabled() {
  if (eyeYellowVulnerable)
    eyeYellowVulnerable->damageEvent.Remove(*this, &YellowSculpture::EyeDamage);
  SculptureBase::WhenDisabled();
}

void YellowSculpture::EyeDamage(float dmg, Ref<SceneObject>) {
  if (sculptHealth > 0.0f && sculptHealth < kEyeDamageBelow) DoDamage(dmg);
  // Checked even when the hit above was ignored, so health that reached 0 some other way still
  // leads to Dead here; isDead guards against a second run.
  if (sculptHealth <= 0.0f && !isDead) Dead();
}

void YellowSculpture::OnDamageReceived(float damage, Ref<SceneObject> part) {
  SculptureBase::OnDamageReceived(damage, part);
  // A pause already running goes on: each restores the attack as it ends.
  pauseOnDamage = GlobalCoroutineContainer::AddThread(PauseDamageYellow(secondsPauseDamage), this);
}

Routine YellowSculpture::PauseDamageYellow(float sec) {
  if (dogAttack) dogAttack->PauseAttack();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  if (!dogAttack) co_return;
  // Read after the wait, so what counts is whether it is attacking as the pause ends, not at the
  // moment of the hit.
  if (dogAttack->_isAttacking) {
    dogAttack->StartAttacking();
  } else {
    dogAttack->StopAttacking();
  }
}

void YellowSculpture::Sleeping(bool isSleeping) {
  SculptureBase::Sleeping(isSleeping);
  if (dogAttack) dogAttack->Sleeping();
}

void YellowSculpture::Dead() {
  SculptureBase::Dead();
  if (myBrain) myBrain->SetEnabled(false);
  if (dogAttack) dogAttack->StopAttacking();
  SetEyeAnimation(EyeAnimState::CloseEye);
  if (armRb) {
    // A body freed from kinematic control would still hang from its hinge, so both are undone.
    armRb->SetKinematic(false);
    DropHinge(*armRb->GetSceneObject());
  }
  if (rootLegController) rootLegController->SetActive(false);
  if (eyeLook) {
    DropHinge(*eyeLook);
    if (const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject())) {
      eyeLook->GetTransform()->SetParent(root->GetTransform());
    }
  }
  if (legs && rootMesh) legs->GetTransform()->SetParent(rootMesh->GetTransform());
}

}  // namespace vp
