#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"
#include "game/enemies/sculptures/brains/bt_sculpture_actions.h"

namespace vp {

class DogSculptureLegs;
class DogYellowAttack_Sculpture;
class PhysicsFetch;
class SculptureBase;
class VulnerablePointSculpture;
class WheelerAttack;

/// Goes to a target through the locomotion or the physics mover, or circles it, spinning the
/// attack while it runs; fails after `attackTime`.
class NPCGoToTarget final : public BTNPCAction {
 public:
  enum class DirState { Front, Back, Right, Left };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(NPCGoToTarget);

  static constexpr float kArrived = 1.0f;  // metres from the marker

  void RollAround();
  void CloseGoToNext();
  void SpinAttack(bool isSpinning);

  SharedVariable target;  // a scene object or a component
  bool rollAroundTarget = false;
  Vec2 distanceFromTarget{3.0f, 6.0f};
  float attackTime = 10.0f;  // seconds
  Ref<WheelerAttack> jointAttack;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Ref<Transform> targetTrans;
  float startTime = 0.0f;
  DirState dirState = DirState::Front;
  int run = 0;  // of the run whose move request counts
};
VP_ENUM(NPCGoToTarget::DirState, Front, Back, Right, Left);

/// Wanders to a point near home, or to its targets in order or at random, on the navigation mesh.
class BTTaskNPCNonPhysicsWander final : public BTNPCAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  Vec3 ChooseWanderPosition(int prevIndex);

 private:
  VP_DESCRIBED(BTTaskNPCNonPhysicsWander);

  Vec2 wanderDistanceRange{3.0f, 6.0f};
  bool _stayCloseToHome = true;
  std::vector<Ref<Transform>> wanderTargets;
  float timeOutDuration = 20.0f;  // seconds
  bool _isInOrder = false;
  int _previousIndex = -1;
  int _order = 0;
  float startTime = 0.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  int run = 0;
};

/// Moves a body's wander marker to a point at least 8 m off and not above it, by physics.
template <class Base>
class PhysicsWanderTask : public Base {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 protected:
  static constexpr float kMinWanderDistance = 8.0f;  // metres, whatever the radius
  static constexpr float kMinTime = 2.0f;            // seconds before it may succeed

  Vec3 GetRandomPosAroundSculpt();
  /// The eye shows NotHappy, on whichever sculpture the task shows it.
  virtual void ShowDispleasure() = 0;

  float wanderRadious = 8.0f;
  float blinkChance = 0.5f;
  float distanceForSuccess = 2.0f;
  float moveSphereSpeed = 5.0f;  // metres per second
  float timeoutDuration = 20.0f;
  Ref<Transform> target;
  float startTime = 0.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Vec3 randomPos;
};

class BTTaskNPCPhysicsWander final : public PhysicsWanderTask<BTNPCAction> {
 protected:
  void ShowDispleasure() override;

 private:
  VP_DESCRIBED(BTTaskNPCPhysicsWander);

  Ref<SculptureBase> sculptureBase;
};

class BTScupltureWander final : public PhysicsWanderTask<BTSculptureAction> {
 protected:
  void ShowDispleasure() override;

 private:
  VP_DESCRIBED(BTScupltureWander);
};

/// Makes the dog's legs crouch and bob for `prepTime`, with the fetch stopping far off meanwhile.
class BTSculpturePrepAttack final : public BTNPCAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;
  void OnDamageReceived(float, Ref<SceneObject>) { gotHit = true; }
  void SubscribeToDamage();
  void UnsubscribeFromDamage();

 private:
  VP_DESCRIBED(BTSculpturePrepAttack);

  static constexpr float kPrepCloseEnough = 20.0f;  // metres the fetch stops short meanwhile

  float prepTime = 3.0f;  // seconds
  std::vector<Ref<DogSculptureLegs>> dogPrep;
  std::vector<Ref<VulnerablePointSculpture>> vulnerableTargets;
  Ref<PhysicsFetch> physicsFetch;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  float timer = 0.0f;  // added up over every run
  bool gotHit = false;
  float ogCloseE = 0.0f;
  bool hasChangedCloseEnough = false;
  std::vector<std::pair<Ref<VulnerablePointSculpture>, ListenerToken>> damageTokens;
};

/// The dog's attach attack: the wander sphere runs at the target while the dog spins, until the
/// fetch is close or 15 s have passed.
class BTYellowAttachAction final : public BTNPCAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void FindPoint(Ref<Transform> aimObj);

 private:
  VP_DESCRIBED(BTYellowAttachAction);

  static constexpr float kGiveUpTime = 15.0f;  // seconds

  SharedVariable target;  // a scene object or a component
  float waitForAttack = 1.0f;
  float moveDistanceAttack = 5.0f;
  float smallWonderSpeed = 10.0f;
  float minDistancefromTarget = 1.0f;
  Ref<SculptureBase> sculptureBase;
  Ref<DogYellowAttack_Sculpture> dogYellowAttk;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  float startTime = 0.0f;
  Vec3 center;
  float distanceToFindPoint = 5.0f;
  LayerMask checkForFloor;
  Ref<Transform> targetTrans;
  Ref<Transform> playerTarget;
  float detailInPath = 2.0f;
};

}  // namespace vp
