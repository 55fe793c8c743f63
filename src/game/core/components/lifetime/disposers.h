#pragma once

#include "engine/scene/component.h"

// Small components that take what is spent out of play.

namespace vp {

class ParticleSystem;

/// Destroys its object after a time of unpaused play.
class ItemDisabler final : public Component {
  VP_DESCRIBED(ItemDisabler);
  void WhenWoken() override;
  void EveryFrame() override;

  float timeUntilDisable = 300.0f;
  float timeEnabled = 0.0f;
};

/// Destroys its object when that has fallen out of the world.
class VomitDestroy final : public Component {
  VP_DESCRIBED(VomitDestroy);
  void EveryFrame() override;
};

/// Destroys its object when the particles on it and below it are over.
class ParticleDisposal final : public Component {
  VP_DESCRIBED(ParticleDisposal);
  void WhenStarted() override;
  void EveryFrame() override;

  std::vector<Ref<ParticleSystem>> systems;
};

/// A trigger that deactivates the generated objects that enter it.
class SpawnedObjectDisabler final : public Component {
  VP_DESCRIBED(SpawnedObjectDisabler);
  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
