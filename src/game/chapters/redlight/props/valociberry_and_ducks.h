#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;
class MechCollisionTrigger;

/// The valociberry, which runs off toward Vude's once the player, standing near it, looks at it.
class ValociberryAnimationTrigger final : public Component {
 public:
  static constexpr float k_lookThreshold = 0.9f;
  static constexpr float k_hideAfter = 15.0f;

  void InNearbyTrigger() { CheckIfLookingAtVelo(true); }
  void OutOfTrigger() { CheckIfLookingAtVelo(false); }
  void CheckIfLookingAtVelo(bool isNearVelo);

  bool HasActivatedVelo() const { return hasActivatedVelo; }

 private:
  VP_DESCRIBED(ValociberryAnimationTrigger);

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine C_CheckLooking();

  Ref<MechCollisionTrigger> nearByTrigger;
  Ref<Transform> veloTrans;
  Ref<Animator> veloAnimator;
  bool canCheckIfLooking = false;
  bool hasActivatedVelo = false;
  RoutineHandle canCheckNowRoutine;
};

/// A duck who keeps her head turned to her duckling, or to the mech when told to.
class MommaDuckController final : public Component {
 public:
  static constexpr float k_turnSeconds = 0.3f;

  void ChangeLookPlayer(bool lookPlayer);

 private:
  VP_DESCRIBED(MommaDuckController);

  void WhenStarted() override;
  Routine C_Turn();

  Ref<Transform> headDuck;
  Ref<Transform> babyDuck;
  Ref<Transform> lookAt;
  /// Neither has an effect.
  Ref<Transform> bodyDuck;
  float speed = 5.0f;
};

/// Marks a mother duck; it does nothing.
class MomDuck final : public Component {
 private:
  VP_DESCRIBED(MomDuck);
};

}  // namespace vp
