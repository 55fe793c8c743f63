#pragma once

#include <array>

#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/tasks/larva_eating_tasks.h"

namespace vp {

class InteriorLarvaeBiteSocket;
class MindHandTool;

/// Places a new invader in a free prop of its room, and writes that prop to a variable. An invader
/// for which no room has space is killed.
class BtlTask_InitInteriorLarvae final : public BTLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_InitInteriorLarvae);

  SharedObject outFoundVpObject;
};

/// Finds a prop to hide in among those of the larva's own room; the one it is in, if it may.
class BtlTask_FindInteriorHideTarget final : public BtlTask_FindEatTarget {
 protected:
  Ref<VPObject> TryFindTarget() override;
  bool ShouldConsiderInfestTarget(Ref<VPObject> obj) override;

 private:
  VP_DESCRIBED(BtlTask_FindInteriorHideTarget);
};

/// Slithers to the object in a variable for a while, then dives into it.
class BtlTask_HideInObject final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  /// A larva inside something is thrown out of it.
  void OnConditionalAbort() override;

 private:
  VP_DESCRIBED(BtlTask_HideInObject);

  static Routine C_Hide(std::weak_ptr<BehaviorTreeTask> weak, Ref<VPObject> object);

  SharedObject vpObject;
  bool giveInfestedGravity = false;
  MinMaxRange guaranteedWalkingTime{0.4f, 0.85f};  ///< Seconds of walking before the dive.
  float reachRadius = 1.0f;                        ///< Metres.

  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// During a lockdown: goes to the nearest free bite socket of its room, leaps onto it and gnaws
/// there for a while.
class BtlTask_BiteSocket final : public BTLarvaeAction {
 public:
  static constexpr int k_queryLimit = 64;

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_BiteSocket);

  static Routine C_ApproachAndBite(std::weak_ptr<BehaviorTreeTask> weak);
  Ref<InteriorLarvaeBiteSocket> FindSocket();
  void OnMindHandPull(LarvaeBody& larva, MindHandTool& hand);

  float queryRadius = 5.0f;    ///< Metres around the head.
  float jumpDist = 2.0f;       ///< Metres in front of the socket where the leap starts.
  float stuckFailTime = 2.0f;  ///< Seconds.
  MinMaxRange stayLatchedDuration{5.0f, 9.0f};

  std::array<Ref<Collider>, k_queryLimit> queryResults;
  Ref<InteriorLarvaeBiteSocket> socket;
  int loopSfxHandle = -1;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp
