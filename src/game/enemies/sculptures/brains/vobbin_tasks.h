#pragma once

#include <array>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"
#include "game/enemies/sculptures/brains/bt_sculpture_actions.h"

namespace vp {

class Collider;
class VPObject;
class VobbinAgentSculpture;

/// Finds the nearest loose grabbable object around the Vobbin's rolling part.
class BTTaskVobbinFindVPObject final : public BTNPCAction {
 public:
  static constexpr int k_hitLimit = 32;

  BehaviorTreeStatus OnUpdate() override;
  /// Writes the object, or none, into `outVpObject`.
  Ref<VPObject> TryFindTarget();

 private:
  VP_DESCRIBED(BTTaskVobbinFindVPObject);

  static constexpr int kGrabbableLayer = 9;

  SharedObject outVpObject;
  float searchRadius = 10.0f;
  std::array<Ref<Collider>, k_hitLimit> possibleTargets;
  std::vector<Ref<VPObject>> foundVPObjects;  // a set, in the order found
};

/// Rolls the Vobbin to an object to pick it up.
class VobbinGoToPickUp final : public BTNPCAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(VobbinGoToPickUp);

  static constexpr float kReached = 1.0f;  // metres

  Ref<VobbinAgentSculpture> vobbinAgent;
  float timeoutDuration = 5.0f;
  SharedVariable target;
  float reachRadiusOverride = -1.0f;
  float startTime = 0.0f;
  BehaviorTreeStatus queuedStatusResult = BehaviorTreeStatus::Inactive;
  Ref<Transform> ballTarget;
};

/// Rolls to a side of the target, spins the arms and has the hands throw what the Vobbin carries.
class VobbinSculptureAttackAction final : public BTNPCAction {
 public:
  enum class DirState { Front, Back, Right, Left };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void RollAround(int dirS);
  bool IsReadyToThrow() const;
  void FindPoint(Ref<Transform> aimObj);
  bool EnoughObjectToThrow() const;

 private:
  VP_DESCRIBED(VobbinSculptureAttackAction);

  static constexpr int kObjectsToAttack = 3;  // it attacks with more than this

  SharedVariable target;
  float attackDistance = 5.0f;
  float attackTime = 5.0f;
  float failTime = 8.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  float distanceTargetMin = 1.0f;
  Ref<VobbinAgentSculpture> vobbinAgent;
  float startAttackTime = 0.0f;
  float failTimeCount = 0.0f;
  Ref<Transform> targetTrans;
  float distanceToFindPoint = 5.0f;
  LayerMask checkForFloor;
  Vec3 center;
  bool hasAttacked = false;
  DirState dirState = DirState::Front;
};
VP_ENUM(VobbinSculptureAttackAction::DirState, Front, Back, Right, Left);

}  // namespace vp
