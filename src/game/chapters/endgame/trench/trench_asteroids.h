#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class AsteroidBehavior;
class MaterialGroup;
class Renderer;
class RigidBody;
class VPAudioEvent;
class VPBarkContainer;
class VPScriptedSequenceTrench;

/// A group of floating rocks in the trench, switched on together; the first time, the roommates
/// remark on them.
class SpawnedAsteroidPool final : public Component {
 public:
  std::vector<Ref<AsteroidBehavior>> asteroids;
  Ref<VPBarkContainer> asteroidBarks;
  Ref<VPScriptedSequenceTrench> parentSequence;
  Ref<VPAudioEvent> explodingSFX;

  void Init();
  void EnableAsteroids();
  void DisableAsteroids();
  void PlayAsteroidBark();
  void AddToPool(Ref<AsteroidBehavior> asteroid) { asteroids.push_back(asteroid); }
  void PlaySound(Vec3 position);

  bool HasPlayedBark() const { return hasPlayedBark; }

 private:
  VP_DESCRIBED(SpawnedAsteroidPool);

  void WhenWoken() override { Init(); }

  bool hasPlayedBark = false;
  /// All pools share one: the first to wake makes it from its barks.
  static inline BarkInstancePtr sharedBark;
};

/// A rock that flickers when the headset's laser hits it, and blows up into its child rocks.
class AsteroidBehavior final : public VPObjectBehavior {
 public:
  Color flickerColor;
  std::vector<Ref<RigidBody>> childAsteroids;
  Event<Vec3> onAsteroidExplode;  ///< With where it was.

  void Init(Ref<SpawnedAsteroidPool> owner);
  void OnLazerHit(Vec3 relativeVelocity) override;
  bool OnLazerExplode(Vec3 relativeVelocity) override;
  void CleanUp();

 private:
  VP_DESCRIBED(AsteroidBehavior);

  Ref<SpawnedAsteroidPool> pool;
  std::vector<Ref<Renderer>> renderers;
  /// All asteroids share one, coloured by the first to be set up.
  static inline std::weak_ptr<MaterialGroup> sharedFlickerGroup;
};

}  // namespace vp
