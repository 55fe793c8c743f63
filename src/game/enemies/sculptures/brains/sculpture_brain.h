#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class NpcLocomotion;
class ParticleSystem;
class RigidBody;
class SpriteRenderer;

/// Relays a punch of the plug gun's glove on a sculpture part.
class SculptHit final : public Component {
 public:
  Event<> startleEvent;

 protected:
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(SculptHit);
};

/// The hand-written brain of a sculpture of hinged parts: it chases a point near the mech,
/// attacks when close, is startled by punches and falls apart once its targets are shattered.
class SculptureBrain final : public Component {
 public:
  enum class State { FindPlayer, ChasingMech, Attacking, NotMoving, StopChasing, Startle, Dead };

  Event<> deathEvent;
  Event<> attackEvent;

  State GetState() const { return _SculpState; }
  void SetState(State state) { _SculpState = state; }
  int GetDamageLeft() const { return damageLeft; }

  /// A target was hit.
  void SculptureDamage();
  void OnSculptureStartle();

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(SculptureBrain);

  static constexpr float kChaseSpread = 5.0f;      // metres round the mech
  static constexpr float kGiveUpDistance = 25.0f;  // metres

  void EveryFrame() override;
  void SculptUpdate();
  void StartChasing();
  void OnChaseEnded(Vec3 chasePoint);
  Routine ChaseAfterSeconds(float sec);
  void Attack() { attackEvent.Raise(); }
  void Startle();
  void SetBodyPartWithGravity(bool _isActive);
  void Died();

  Ref<NpcLocomotion> navigator;
  std::vector<Ref<SceneObject>> targets;
  std::vector<Ref<RigidBody>> bodyParts;
  Ref<ParticleSystem> startleParticle;
  std::vector<Ref<SculptHit>> sculptHit;
  int damageLeft = 0;
  float startleTime = 2.0f;  // seconds
  State _SculpState = State::NotMoving;
  float secsToWaitToChaseAgain = 0.0f;
  float stopDistance = 3.0f;  // metres
  float timerStartle = 0.0f;
};
VP_ENUM(SculptureBrain::State, FindPlayer, ChasingMech, Attacking, NotMoving, StopChasing, Startle,
        Dead);

/// A breakable target on a sculpture: a fast hit shatters it and costs its brain one.
class Target final : public Component {
 public:
  void Shatter(float magnitude, Vec3 direction);
  bool IsBroken() const { return _isBroken; }

 protected:
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(Target);

  Ref<SceneObject> targetIntact;
  Ref<SpriteRenderer> targetIcon;
  std::vector<Ref<RigidBody>> targetShards;
  Ref<SculptureBrain> brain;
  bool _canDestroy = true;
  bool _isBroken = false;
  bool _canDoDamage = true;
  float shatterVelocityMin = 10.0f;  // metres per second
};

}  // namespace vp
