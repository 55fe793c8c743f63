#pragma once

#include <vector>

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class DataEaterBodySegment;
class ParticleSystem;
class Renderer;

/// A weak spot on a worm segment. Punches of the plug gun's glove wear it down; at no health it
/// pops.
class DataEaterWeakSpot final : public VPObjectBehavior {
 public:
  Event<DataEaterWeakSpot&> onPopped;

  /// Full health, on the segment that calls it.
  void Initialize(Ref<DataEaterBodySegment> owner);
  /// Shows the look of the damage stage, and pops the spot below 1.
  void SetHealth(int newHealth);

  int GetRemainingHealth() const { return remainingHealth; }
  Ref<DataEaterBodySegment> GetOwnerSegment() const { return ownerSegment; }

 private:
  VP_DESCRIBED(DataEaterWeakSpot);

  void WhenCollisionEntered(const Collision& collision) override;

  std::vector<Ref<Renderer>> damageMeshes;  ///< Entry i shows at `maxHealth` - health = i.
  Ref<ParticleSystem> bleedParticles;       ///< Shown while popped.
  int maxHealth = 2;                        ///< Punches to pop.
  Ref<DataEaterBodySegment> ownerSegment;
  int remainingHealth = 0;
};

}  // namespace vp
