#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ShieldTool;
class VPObject;

/// A vulnerable point of a newer sculpture enemy: it loses health to the mech's glove, thrown
/// objects and lasers while awake, reports each hit, and drops objects when destroyed.
class VPVulnerableSculpture : public Component {
 public:
  Event<float, VPVulnerableSculpture&> DamageEvent;

  bool onlySendMessage = false;  // report hits without losing health
  bool _isAwake = true;
  float vulnerableSpotHealth = 2.0f;
  float maxHealth = 0.0f;  // the health of its first frame, which `ResetPart` restores

  virtual void ResetPart();
  virtual void DamageMade(float damage, Vec3 vel);
  virtual void DropObjectNow(Vec3 vel);

 protected:
  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  virtual void ShieldWasUsed(ShieldTool& /*potentialShield*/, Vec3 /*point*/) {}

  bool IsAlive() const { return vulnerableSpotHealth > 0.0f || onlySendMessage; }

  float damageFromPlug = 2.0f;
  float damagefromHeadSetLazer = 5.0f;
  float damagefromProjectileLaser = 3.0f;
  float fromVPObject = 1.0f;
  float damageFromCroquetBall = 5.0f;
  float damageVelocity = 33.0f;  // metres per second a glove or object must exceed
  std::vector<Ref<SceneObject>> hideObjects;
  std::vector<Ref<VPObject>> vpObjectToDrop;
  Ref<Transform> droppedObject;
  int objectsToDrop = 3;  // 0 disables dropping
  int dropedCount = 0;

 private:
  VP_DESCRIBED(VPVulnerableSculpture);
};

}  // namespace vp
