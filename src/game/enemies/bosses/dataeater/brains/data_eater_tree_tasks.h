#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour/behavior_tree_task.h"
#include "engine/math/vector.h"
#include "engine/scene/routine.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/framework/bt_body_work.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Collider;
class DataBossDetritusManager;
class DataEaterPerception;
class DataEaterPlayerEncounterSpline;
class DataEaterTopiaryBossBrain;
class VPObject;
class VPSceneRoot;
namespace VPAudio {
class VPAudioEmitter;
}

/// The footing of the worm's tree actions: it knows the body, its perception and the topiary brain
/// (when there is one), and every body task and routine it registers ends with the run.
class BTDataEaterAction : public BehaviorTreeAction,
                          public BTBodyWork<std::shared_ptr<DataEater::BodyTask>> {
 public:
  static constexpr std::string_view k_dataEaterTaskCategory = "Data Eater";
  static constexpr std::string_view k_iconPath = "icons/data_eater_action";

  void OnAwake() override;
  /// Aborts the registered body tasks and stops the registered routines, unless the game quits.
  void OnEnd() override;

 protected:
  /// The collider the mech stands on; none without a mech.
  static Ref<Collider> GetMechGround();
  static bool IsStoodOnByMech(const VPObject& object);

  Ref<DataEater> body;
  Ref<DataEaterTopiaryBossBrain> tBossBrain;  ///< May be absent.
  Ref<DataEaterPerception> perception;

 private:
  VP_DESCRIBED(BTDataEaterAction);
};

/// The footing of the worm's tree conditions.
class BTDataEaterConditional : public BehaviorTreeConditional {
 public:
  static constexpr std::string_view k_dataEaterTaskCategory = "Data Eater";
  static constexpr std::string_view k_iconPath = "icons/data_eater_conditional";

  void OnAwake() override;

 protected:
  Ref<DataEater> body;
  Ref<DataEaterTopiaryBossBrain> tBossBrain;
  Ref<DataEaterPerception> perception;

 private:
  VP_DESCRIBED(BTDataEaterConditional);
};

/// Success while the topiary boss has exactly this many weak spots left.
class BtdeCon_CompareHealth final : public BTDataEaterConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtdeCon_CompareHealth);

  int healthValue = 0;
};

/// Levels with the mech's eye, screams and lumbers at it, then charges through to a point beyond
/// it. Always ends in Failure, or in Success when the scene resets mid-charge.
class BtdeTask_ChargePlayer final : public BTDataEaterAction {
 public:
  void OnAwake() override;
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtdeTask_ChargePlayer);

  static constexpr float kLumberSpeed = 0.25f;        // of the body's own speed
  static constexpr float kLevelingOutFactor = 0.33f;  // of the height change, outward

  Routine C_Charge();
  Routine C_Aim();
  void OnMouthHit(VPObject& object);
  void OnSceneReset();
  void AimPastMech();
  static Routine C_EatOnceMechLeaves(Ref<DataEater> eater, Ref<VPObject> object);

  float lumberDuration = 4;  ///< Seconds of the slow approach.
  float chargeSpeedModifier = 6;
  float loseTurnControlDist = 80;  ///< Metres short of the target at which the charge ends.
  float overshootDist = 100;       ///< Metres beyond the mech.
  MinMaxRange startingYDistFromMechRange{0, 50};
  float mouseKillTriggerInflation = 1.3f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Vec3 overshotMechTarget;
  Vec3 baseMouthDetectorScale;
  /// The scene root whose reset this run listens to.
  Ref<VPSceneRoot> resetRoot;
};

/// Swims to the nearest floating detritus around the mouth (or now and then around the mech), eats
/// it and plows on a little.
class BtdeTask_SearchAndEat final : public BTDataEaterAction {
 public:
  static constexpr int k_hitLimit = 64;

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtdeTask_SearchAndEat);

  static constexpr float kMoveSpeed = 1.5f;
  static constexpr float kReachRadius = 2;

  Ref<VPObject> FindEatTarget();
  bool IsCandidate(const VPObject& object) const;
  void OnMouthHit(VPObject& object);
  void PlowThrough();
  Routine C_AwaitMove(std::shared_ptr<DataEater::MoveTask> move);

  float findObjectsRadius = 10;
  float plowThroughDistance = 8;
  float castFromPlayerChance = 0.2f;
  float eatQueryFrequency = 0.5f;  ///< Read by nothing.
  float eatVacuumForce = 10;       ///< Read by nothing.
  Ref<VPObject> eatMoveTarget;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Ref<DataBossDetritusManager> detritusManager;
  std::vector<Ref<VPObject>> eatenObjects;
  std::array<Ref<Collider>, k_hitLimit> _colliderHitAlloc;
};

/// Comes at the mech along one of several encounter splines, laid out afresh between the mech and
/// the worm, and bites at what it meets on the way now and then.
class BtdeTask_SplineEncounter final : public BTDataEaterAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtdeTask_SplineEncounter);

  static constexpr float kBiteChance = 0.33f;

  Routine C_Approach();
  void OnMouthHit(VPObject& object);

  std::vector<Ref<DataEaterPlayerEncounterSpline>> splinePrefabs;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  int lastUsedPrefabIdx = -1;
  std::vector<Ref<VPObject>> ignoreEatObjs;
  Ref<VPAudio::VPAudioEmitter> threatenEmitter;
};

/// Swims to a random point round the worm's spawn point.
class BtdeTask_Wander final : public BTDataEaterAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }

 private:
  VP_DESCRIBED(BtdeTask_Wander);

  static constexpr MinMaxRange kRadiusShare{0.3f, 1};
  static constexpr float kHeightSpread = 10;  // metres up or down

  float wanderRadius = 20;
  float reachRadius = 2;
  VPSpatialTarget wanderTarget;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp
