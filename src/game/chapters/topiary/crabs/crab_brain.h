#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Animator;
class BushObjBehavior;
class CharacterController;
class Collider;
class CrabGrabMech;
class NpcLocomotion;

/// The giant crab of the crab-fight zone. Woken by Vuzi's hide-and-seek, it chases the mech, opens
/// its claws near it, carries a seized mech to its throw point and flings it, then walks home. Its
/// life is a set of Vuzi's bush objects: each one vacuumed costs it two.
class CrabBrain final : public Component {
 public:
  enum class State {
    FindPlayer = 0,
    ChasingMech = 1,
    TryingToGrab = 2,
    GrabbingMech = 3,
    HoldingMech = 4,
    ShootingLarvae = 5,
    NotMoving = 6,
    ThrowingPlayer = 7,
    StopChasing = 8,
    Dead = 9
  };

  /// Metres from the chase point past which the chase is given up.
  static constexpr float kGiveUpDistance = 25.0f;
  /// The throw's push, along the world x axis, in m/s.
  static constexpr float kThrowForce = 70.0f;
  /// Life lost for each vacuumed bush object.
  static constexpr int kLifePerBush = 2;

  State _CrabState = State::NotMoving;
  std::vector<Ref<Transform>> larvaeInCrab;

  void StartAfterThrow() { _CrabState = State::FindPlayer; }
  /// A push for the throw; a downward one is turned upward.
  void AddImpact(Vec3 dir, float force);
  /// One of the life bush objects was vacuumed.
  void LifeWasVac();

  int GetRemainingLife() const { return vacObject; }
  bool IsThrown() const { return thrown; }
  Vec3 GetImpact() const { return impact; }
  Vec3 GetChasePoint() const { return chasePoint; }

 private:
  VP_DESCRIBED(CrabBrain);

  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void StateStep();
  void ThrowStep();
  void StartChasing();
  void OnChaseEnded();
  void GoToPoint(Ref<Transform> point);
  void OnWalkEnded();
  void SetGrabCollidersActive(bool active);
  bool IsSettled() const;
  void SubtractingBushLife();
  Routine C_ChaseAgainLater();

  Ref<Animator> crabAnim;
  Ref<NpcLocomotion> navigator;
  Ref<Transform> dropLarvae;
  Ref<Transform> throwPoint;
  Ref<Transform> basePoint;
  std::vector<Ref<BushObjBehavior>> lifeBushObjBehaviour;
  float secsToWaitToChaseAgain = 3.0f;
  float stopDistance = 3.0f;
  Ref<SceneObject> triggerAfterBushFound;
  Ref<Collider> larvaAim;
  Ref<SceneObject> larvaeShoot;

  std::vector<Ref<CrabGrabMech>> grabColliders;
  Ref<CharacterController> mech;
  Ref<Transform> ogParent;
  Vec3 impact;
  bool thrown = false;
  int vacObject = 0;
  float dropTimer = 0.0f;
  float larvaeTimer = 0.0f;
  Vec3 chasePoint;
};
VP_ENUM(CrabBrain::State, FindPlayer, ChasingMech, TryingToGrab, GrabbingMech, HoldingMech,
        ShootingLarvae, NotMoving, ThrowingPlayer, StopChasing, Dead);

/// A claw of the crab: while it is out, touching the mech seizes it.
class CrabGrabMech final : public Component {
 public:
  /// Where the seized mech is held.
  Ref<Transform> playerToPoint;

  void GrabMech();

 private:
  VP_DESCRIBED(CrabGrabMech);

  void WhenStarted() override;

  Ref<CrabBrain> crabBrain;
};

}  // namespace vp
