#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class PlayerTriggerTreskLeg;
class VPAudioEvent;

/// A procedural leg: its foot stays planted on the ground and steps to a new ground point along a
/// lifting curve once the body has carried it too far.
class SculptureLegs : public Component {
 public:
  enum class State { Nothing, PrepAttack, Attack, Step };

  State legState = State::Step;
  Ref<Transform> leg;
  Ref<Transform> target;
  Ref<Transform> aim;
  Curve lerpCurve;
  float legRaise = 1.0f;        // metres at curve value 1
  float lerpTime = 1.0f;        // seconds a step
  float isMoveDistance = 0.5f;  // the step sound, and the end of a kick, within this
  float distance = 2.0f;        // a step starts beyond this
  Ref<VPAudioEvent> stepSoundEvent;
  float distanceToFindPoint = 1.5f;
  LayerMask checkTouchLeg;
  float yOffset = 0.1f;

  /// Puts `target` on the ground below `aimObj`, or else above it.
  void FindPoint(Ref<Transform> aimObj);

  virtual void StartAttack() {}
  /// Moves `aim` from `prevPos` to `target` over `moveTime`, lifted by `offSet` times the curve.
  virtual Routine ActivateMove(Curve animationCurve, Vec3 prevPos, Vec3 offSet,
                               Ref<Transform> stepTarget, Ref<Transform> stepAim, float moveTime);
  virtual void PrepAttack() {}
  virtual void AttackPlayer() {}
  virtual void CheckStep();
  virtual void StateUpdate();

 protected:
  void WhenStarted() override;
  void EveryFrame() override;

  Vec3 _offSetMovement;
  bool _isMoving = false;
  RoutineHandle stepRoutine;
  float elapsedTime = 0.0f;  // shared by all the step routines that run
  Vec3 tempInitialPos;
  bool stepSoundPlayed = false;
  bool canStep = false;

 private:
  VP_DESCRIBED(SculptureLegs);
};
VP_ENUM(SculptureLegs::State, Nothing, PrepAttack, Attack, Step);

/// The Tresk sculpture's leg, which also kicks at the mech's eye while the mech is within reach.
class BodyTresk final : public SculptureLegs {
 public:
  void StartAttack() override;
  void AttackPlayer() override;
  void StopAttack();

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(BodyTresk);

  Curve attackCurve;
  std::vector<Ref<PlayerTriggerTreskLeg>> attackPlayer;
  float heighAttack = 1.5f;
  float attackTime = 2.0f;
  Vec3 _offSetAttack;
  bool _isAttacking = false;
  Ref<Transform> attackTarget;
};

}  // namespace vp
