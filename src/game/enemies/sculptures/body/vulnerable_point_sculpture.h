#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;
class VPObject;

/// A vulnerable point of an older sculpture, and the eye of a newer one: it loses health to the
/// glove, thrown objects and lasers while awake, reports each hit and sheds a loose piece.
class VulnerablePointSculpture : public Component {
 public:
  Event<float, Ref<SceneObject>> damageEvent;

  bool _isAwake = true;
  bool onlySendMessage = false;
  float vulnerableSpotHealth = 2.0f;

  bool GetIsInvinceable() const { return isInvinceable; }
  void SetIsInvinceable(bool invincible) { isInvinceable = invincible; }

  virtual void ThisPartIsDead() {}
  /// A point at exactly 0 still takes it; only a hit that lands on exactly 0 calls
  /// `ThisPartIsDead`.
  virtual void DamageMade(float damage, Vec3 vel);

 protected:
  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;

  bool IsAlive() const { return vulnerableSpotHealth > 0.0f || onlySendMessage; }
  void ReleaseNextPiece(Vec3 vel);

  float damageFromPlug = 2.0f;
  float damagefromHeadSetLazer = 5.0f;
  float damagefromProjectileLaser = 3.0f;
  float fromVPObject = 1.0f;
  float damageFromCroquetBall = 5.0f;
  float damageVelocity = 33.0f;  // metres per second a glove or object must exceed
  std::vector<Ref<RigidBody>> dropOnDamage;
  Ref<Transform> droppedObject;
  bool addVPOOnDrop = true;

  std::vector<Ref<VPObject>> localColls;
  Ref<Transform> parent;
  Ref<VPObject> disVPObj;
  int dropInt = 0;
  float initialHealth = 0.0f;

 private:
  VP_DESCRIBED(VulnerablePointSculpture);

  bool isInvinceable = false;
};

}  // namespace vp
