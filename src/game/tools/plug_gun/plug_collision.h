#pragma once

#include "engine/scene/component.h"

namespace vp {

class OverridePunchSound;
class PlugGun;
class VPObject;

/// On a plug gun's glove: notes what it strikes.
class PlugCollision final : public Component {
 public:
  using HitDelegate = Event<Ref<Collider>>;

  Ref<PlugGun> parentPlugGun;
  std::vector<Ref<Collider>> collidersToIgnore;
  /// Outlets and laser bolts do not count.
  HitDelegate OnHit;

  // Since the shot.
  bool hasHitSomething = false;
  Ref<VPObject> lastHitObj;
  Ref<OverridePunchSound> overridePunchSound;
  bool lookForReleaseCollision = false;  ///< A release attack is under way,
  bool releaseCollisionFlag = false;     ///< and it has struck something.

  /// Forgets the hits, and lets hands take the glove again.
  void ResetPlug();

 private:
  VP_DESCRIBED(PlugCollision);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void CountHit(const Collision& collision);
};

}  // namespace vp
