#pragma once

#include "engine/scene/component.h"

namespace vp {

class LaserCannon;
class ParticleSystem;

/// A scripted drone prop with no brain: asked to, it turns toward its target, charges for a moment
/// and fires one shot.
class AimAndKillDrone final : public Component {
 public:
  enum class TargetType { Headset, Mech, Custom };

  Ref<Transform> GetTarget() const;
  /// Starts the turn, the charge and the shot.
  void AimAtTargetAndKill();

 private:
  VP_DESCRIBED(AimAndKillDrone);

  Routine C_AimAndKill();

  TargetType targetType = TargetType::Headset;
  Ref<Transform> customTarget;
  /// Points the cannon itself straight at the target before the shot.
  bool ensureKill = false;
  float rotateSpeed = 15.0f;  // largest turn per frame, degrees
  float chargeTime = 0.5f;    // seconds
  Ref<ParticleSystem> chargePFX;
  Ref<LaserCannon> cannon;
};
VP_ENUM(AimAndKillDrone::TargetType, Headset, Mech, Custom);

/// Fires a set of aim-and-kill drones together.
class AimAndKillCluster final : public Component {
 public:
  void Kill();

 private:
  VP_DESCRIBED(AimAndKillCluster);

  std::vector<Ref<AimAndKillDrone>> killDrones;
};

}  // namespace vp
