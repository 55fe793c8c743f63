/*
 * Counts down an arm's health and cuts the arm loose once it is used up. Hits on the points in
 * vulnerablePoints arrive through damageEvent and lower the same vulnerableSpotHealth, but the
 * drop itself happens in DamageMade, which then tells listeners through armWasDropped and disables
 * this component.
 */
#include "game/enemies/sculptures/kinds/drop_arm_and_damage.h"

#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(DropArmAndDamage, VulnerablePointSculpture) {
  VP_FIELDS(armWasDropped, armRB, completeArm, vulnerablePoints);
}

void DropArmAndDamage::WhenEnabled() {
  VulnerablePointSculpture::WhenEnabled();
  for (Ref<VulnerablePointSculpture> point : vulnerablePoints) {
    if (point) point->damageEvent.AddUnique(*this, &DropArmAndDamage::OnVulnerableDamage);
  }
}

void DropArmAndDamage::WhenDisabled() {
  for (Ref<VulnerablePointSculpture> point : vulnerablePoints) {
    if (point) point->damageEvent.Remove(*this, &DropArmAndDamage::OnVulnerableDamage);
  }
  VulnerablePointSculpture::WhenDisabled();
}

void DropArmAndDamage::OnVulnerableDamage(float dmg, Ref<SceneObject> part) {
  const Ref<RigidBody> body = part ? part->FindComponent<RigidBody>() : nullptr;
  if (!body || !std::ranges::count(dropOnDamage, body)) return;
  vulnerableSpotHealth -= dmg;
  // Taking the body out of the list makes later hits on the same piece cost nothing: with 3
  // health, two hits of 2 on it leave 1, not -1.
  std::erase(dropOnDamage, body);
}

void DropArmAndDamage::DamageMade(float damage, Vec3 vel) {
  VulnerablePointSculpture::DamageMade(damage, vel);
  if (vulnerableSpotHealth > 0.0f) return;
  if (armRB) {
    const Ref<SceneObject> arm = armRB->GetSceneObject();
    if (!arm->FindComponent<VobbinVPHit>()) arm->AddComponent<VobbinVPHit>();
  }
  // Under the scene root the arm no longer moves with the sculpture's transform, and destroying
  // the hinge below frees its body.
  if (const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject())) {
    if (completeArm) completeArm->GetTransform()->SetParent(root->GetTransform());
    if (armRB) armRB->GetTransform()->SetParent(root->GetTransform());
  }
  if (armRB) {
    if (const Ref<HingeJoint> hinge = armRB->GetSceneObject()->FindComponent<HingeJoint>()) {
      Destroy(hinge);
    }
  }
  armWasDropped.Raise(completeArm);
  SetEnabled(false);
}

}  // namespace vp
