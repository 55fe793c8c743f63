#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class BaseNpcLocomotion;
class CrabBrain;
class PuppetTool;
class Renderer;

/// On each of Vuzi's vacuumable doubles: a double that the shop-vac swallows reports that Vuzi was
/// found.
class BushObjBehavior final : public VPObjectBehavior {
 public:
  using WasVacuumed = Event<>;

  WasVacuumed vacEvent;

  void OnVacuumIn(ShopVacTool& tool) override;

 private:
  VP_DESCRIBED(BushObjBehavior);
};

/// Drives Vuzi's game of hide-and-seek through the topiary garden: he walks from spot to spot as
/// the zone allows, takes the next shape each time he is found and fires his puppet as he runs
/// off, rests at random, and freezes for a while when the player is looking at him.
class BushBrainAI final : public Component {
 public:
  enum class BushState {
    FindHideSpot = 0,
    Moving = 1,
    RunningAway = 2,
    Found = 3,
    StayingStill = 4,
    ShapeShift = 5
  };
  enum class Zone {
    PreStart = 0,
    Start = 1,
    MediumZone = 2,
    LargeZone = 3,
    CrabFight = 4,
    SculptureGarden = 5,
    SculptureFight = 6,
    Nursery = 7
  };
  using SculpturesAttack = Event<>;

  static constexpr float kShootSpeed = 50.0f;
  static constexpr float kDoubleDelay = 5.0f;

  BushState _bushState = BushState::FindHideSpot;
  Zone _whichZone = Zone::PreStart;
  /// How often Vuzi has been found, and so the index of his shape.
  int _foundCounter = 0;
  bool shouldUseOrderedTargets = false;
  int orderedTargetIndex = -1;
  Ref<BaseNpcLocomotion> navigator;
  std::vector<Ref<SceneObject>> vacObject;
  std::vector<Ref<SceneObject>> shapesToShift;
  std::vector<Ref<Transform>> entrenceTargets;
  Ref<Transform> lastPointToGoToMidZone;
  std::vector<Ref<Transform>> midRandomTeleporPlaces;
  std::vector<Ref<Transform>> randomWanderTargetsTopiary;
  std::vector<Ref<Transform>> sculptureGardenTargets;
  /// Raised when the sculpture-fight zone begins.
  SculpturesAttack sculptAttackEvent;
  float baseRestChance = 0.33f;
  float extendedRestChance = 0.3f;
  MinMaxRange shortRestDurations{0.2f, 2.0f};
  MinMaxRange longRestDurations{7.5f, 15.0f};
  /// Seconds that Vuzi stands still after being seen.
  float doNotMoveTime = 30.0f;
  std::vector<Ref<Renderer>> lookedAtRenderers;
  Ref<PuppetTool> puppetControll;
  Ref<SceneObject> puppetBranch;
  float shootTimer = 0.0f;

  void GoToNextZone(int whichZone);
  void GoToNextTarget(float delay);
  void OnVacEvent() { _bushState = BushState::Found; }

  void StayStill() {}
  void ShapeShift() {}
  void MovePuppetHand() {}
  void BushHiding() {}
  void DropLarvae(float /*seconds*/) {}

  /// A target for the present zone and find, other than `prevTarget`; none when there is none.
  Ref<Transform> ChooseWanderTarget(Ref<Transform> prevTarget);
  void AssignRecursiveTasksToNavigator(Ref<Transform> prevTarget);
  void UpdateZone();
  void WhichShape(int index);
  /// The target of the movement task that runs; none before the first.
  Ref<Transform> GetCurrentTarget() const { return currentTarget; }

 private:
  VP_DESCRIBED(BushBrainAI);

  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void OnArrived(Ref<Transform> reached);
  bool IsSeen() const;
  Ref<Transform> DrawRandom(const std::vector<Ref<Transform>>& targets, Ref<Transform> prevTarget);
  Routine C_ShowDouble(int index);
  Routine C_MoveOnAfter(float seconds, Ref<Transform> reached);

  Ref<Transform> currentTarget;
  /// The crab of the crab-fight zone, found in the loaded scenes on the first frame.
  Ref<CrabBrain> crabBrain;
};
VP_ENUM(BushBrainAI::BushState, FindHideSpot, Moving, RunningAway, Found, StayingStill, ShapeShift);
VP_ENUM(BushBrainAI::Zone, PreStart, Start, MediumZone, LargeZone, CrabFight, SculptureGarden,
        SculptureFight, Nursery);

}  // namespace vp
