#pragma once

#include <vector>

#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"

namespace vp {

/// A sculpture's arm that is a vulnerable point: hung on a hinge until its health runs out, then
/// dropped for good.
class DropArmAndDamage final : public VulnerablePointSculpture {
 public:
  Event<Ref<SceneObject>> armWasDropped;

  void DamageMade(float damage, Vec3 vel) override;
  /// A hit on another listed point costs this arm too, once for each loose piece of its own.
  void OnVulnerableDamage(float dmg, Ref<SceneObject> part);

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(DropArmAndDamage);

  Ref<RigidBody> armRB;
  Ref<SceneObject> completeArm;
  std::vector<Ref<VulnerablePointSculpture>> vulnerablePoints;
};

}  // namespace vp
