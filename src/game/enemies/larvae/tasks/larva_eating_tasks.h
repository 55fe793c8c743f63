#pragma once

#include <array>

#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class VPObject;

/// Picks the nearest object around the larva that it may infest, and writes it to a variable
/// (clearing it when there is none). Other searches replace its three hooks.
class BtlTask_FindEatTarget : public BTLarvaeAction {
 public:
  static constexpr int k_hitLimit = 64;

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 protected:
  virtual Ref<VPObject> TryFindTarget();
  virtual void LockInTarget(Ref<VPObject> found);
  virtual bool ShouldConsiderInfestTarget(Ref<VPObject> obj);

  SharedObject outVpObject;
  SharedObject inIgnoreObject;
  float searchRadius = 10.0f;  ///< Metres.
  bool considerAlreadyInfestedObjs = true;
  bool respectHideFromAmbient = true;

 private:
  VP_DESCRIBED(BtlTask_FindEatTarget);

  std::array<Ref<Collider>, k_hitLimit> possibleTargets;
  /// In the order first met; emptied and reused by every search.
  PooledVector<Ref<VPObject>> foundVPObjects = Reserved();
  Ref<VPObject> vpObjectToIgnore;

  static PooledVector<Ref<VPObject>> Reserved();
};

/// Dives into an object and eats it from inside; succeeds when it is eaten up.
class BtlTask_EatVPObject final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatusResult; }
  /// A larva still inside leaves quietly.
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_EatVPObject);

  static Routine C_Eat(std::weak_ptr<BehaviorTreeTask> weak, Ref<VPObject> object);

  SharedObject vpObject;
  float timeoutDuration = -1.0f;  ///< Seconds of the dive; below 0, none.

  BehaviorTreeStatus queuedStatusResult = BehaviorTreeStatus::Inactive;
};

/// Leaves what the larva is inside of.
class BtlTask_ExitInfested final : public BTLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_ExitInfested);

  bool isRudeEviction = false;
};

/// Whether what a variable holds is still worth going for: an object larvae may infest, or a glob
/// that is out.
class BtlCon_IsEatTargetValid final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsEatTargetValid);

  SharedObject eatTarget;
};

/// Whether no other larva got into the object first.
class BtlCon_IsEatTargetUnoccupied final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsEatTargetUnoccupied);

  SharedObject eatTarget;
};

class BtlCon_IsInfesting final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsInfesting);
};

}  // namespace vp
