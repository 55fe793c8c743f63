#pragma once

#include "engine/scene/component.h"

namespace vp {

class RigidBody;
class VPAudioEvent;
class VPObject;

/// A yoga ball that bounces off the floor and walls and now and then knocks the mech it hits.
class SpaYogaBall final : public Component {
 public:
  static constexpr float k_floorSoundGap = 0.8f;  // seconds between sounds on the floor
  static constexpr float k_mechGap = 0.5f;        // seconds between sounds and hits on the mech
  static constexpr float k_knockChance = 0.35f;
  static constexpr float k_maxKnockSpeed = 20.0f;  // metres a second
  static constexpr float k_extraKnockMass = 25.0f;
  static constexpr int k_knockDamage = 3;

  float bounceForce = 100.0f;

  Ref<VPObject> GetBaseObj() const { return baseObj; }
  Ref<RigidBody> GetBody() const { return rb; }
  float GetLastHitTime() const { return lastHitTime; }

 private:
  VP_DESCRIBED(SpaYogaBall);

  void WhenCollisionEntered(const Collision& collision) override;
  void BounceOffEnvironment(const Collision& collision);
  void HitMech(const Collision& collision);
  void PlayHitSound(float gap);

  Ref<VPAudioEvent> hitSound;
  Ref<VPObject> baseObj;
  Ref<RigidBody> rb;
  float lastHitSFXTime = -999.0f;  // game time
  float lastHitTime = -999.0f;     // game time
};

/// Owns one yoga ball and launches it at the mech, on its own timer or when asked.
class SpaYogaBallCannon final : public Component {
 public:
  static constexpr float k_liftImpulse = 6.0f;
  static constexpr float k_aimDelay = 0.5f;  // seconds between the lift and the push

  bool active = false;

  void ShootBall(float force);
  void SpawnBall();
  /// Puts the ball away.
  void CleanUp();

  Ref<SpaYogaBall> GetBall() const { return ball; }

 private:
  VP_DESCRIBED(SpaYogaBallCannon);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_Shoot(float force);

  Ref<SpaYogaBall> ballTemplate;
  Ref<VPAudioEvent> emitSFX;
  float spawnInterval = 5.0f;  // seconds
  float emitForce = 250.0f;

  float spawnTimer = 0.0f;  // game time of the next timed shot
  bool spawnedBall = false;
  Ref<SpaYogaBall> ball;
};

}  // namespace vp
