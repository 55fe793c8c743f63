#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class BoxCollider;
class ParticleSystem;
class SpaSteamHitbox;

/// A floor or wall vent: it fires steam for a while, then pauses, over and over or once. While it
/// fires its box is solid, its particles play and the steam pool may give it a loop.
class SpaSteamHazard final : public Component {
 public:
  bool oscillate = false;
  /// Without `oscillate`: keeps firing after its firing time, until shut off.
  bool stayActive = false;
  float fireTime = 3.0f;   // seconds
  float pauseTime = 2.0f;  // seconds

  /// Fires for `fireTime` unless it fires already.
  void Activate();
  /// Fires for `time` seconds, whether it fires already or not.
  void Fire(float time);
  /// Fires once for `length` seconds, and stops oscillating.
  void FireOneShot(float length);
  void ShutOff();

  bool IsFiring() const { return firing; }

 private:
  VP_DESCRIBED(SpaSteamHazard);

  void WhenStarted() override;
  Routine C_Firing();

  Ref<BoxCollider> col;
  Ref<SpaSteamHitbox> hitbox;
  bool useHitbox = true;
  std::vector<Ref<ParticleSystem>> particles;

  float fireTimer = 0.0f;
  bool firing = false;
  Vec3 colliderScale = Vec3::One();
};

/// The vents of one area, switched on one after another while the player is in it and off when
/// the player leaves.
class SteamHazardBlock final : public Component {
 public:
  void OnEnterArea();
  /// Starts the vents again, also when they run already.
  void FireWithOffset();
  void OnExitArea();

  bool IsPlayerInArea() const { return playerInArea; }

 private:
  VP_DESCRIBED(SteamHazardBlock);

  Routine C_StartVents();

  std::vector<Ref<SpaSteamHazard>> steamTraps;
  bool playerInArea = false;
};

/// Marks what steam should not pass; it has no behaviour of its own.
class SpaSteamBlocker final : public Component {
 private:
  VP_DESCRIBED(SpaSteamBlocker);
};

}  // namespace vp
