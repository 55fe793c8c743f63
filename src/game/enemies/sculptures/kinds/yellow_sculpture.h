#pragma once

#include "game/enemies/sculptures/body/sculpture_base.h"

namespace vp {

class BehaviorTreeComponent;
class DogYellowAttack_Sculpture;
class RigidBody;

/// The dog-shaped older sculpture: it fetches at its target spinning its joints, pauses when hit,
/// takes eye damage only when badly hurt, and loses its arm and eye when it dies.
class YellowSculpture final : public SculptureBase {
 public:
  void OnDamageReceived(float damage, Ref<SceneObject> part) override;
  void Dead() override;
  void Sleeping(bool isSleeping) override;
  /// Counts only while the health is above 0 and below 3.
  void EyeDamage(float dmg, Ref<SceneObject> part);

  Ref<DogYellowAttack_Sculpture> GetDogAttack() const { return dogAttack; }

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override { SculptureBase::EveryFrame(); }

 private:
  VP_DESCRIBED(YellowSculpture);

  static constexpr float kEyeDamageBelow = 3.0f;

  Routine PauseDamageYellow(float sec);

  Ref<BehaviorTreeComponent> myBrain;
  Ref<SceneObject> rootLegController;
  Ref<RigidBody> armRb;
  Ref<SceneObject> rootMesh;
  Ref<SceneObject> legs;
  Ref<VulnerablePointSculpture> eyeYellowVulnerable;
  Ref<Transform> bodyLookAt;
  Ref<SculptureEnemyHandle> sculptureEnemy;
  Ref<DogYellowAttack_Sculpture> dogAttack;
  float secondsPauseDamage = 0.5f;
  RoutineHandle pauseOnDamage;
};

}  // namespace vp
