#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class DataEater;
class InfiniteGridController;

/// Lets a data eater roam the endless grid round the player. It never steers the worm: the worm
/// follows a target for good, and this moves the target, easing it towards goals drawn near the
/// grid's centre, or putting it in front of the mech for an attack. The content's events start the
/// encounter and switch between roaming below ground and diving and surfacing.
class InfiniteGridDataEaterController final : public Component {
 public:
  /// Metres in front of the mech at which an attack aims.
  static constexpr float kAttackDistance = 50.0f;
  /// Metres from the target within which the head counts as arrived.
  static constexpr float kArrivedDistance = 8.0f;

  void StartAppearanceRoutine();
  void StartAppearanceRoutineUnburrowed();
  void StopAppearanceRoutine();
  /// Starts the encounter: the worm comes ahead of the mech, then attacks now and then.
  void StartEncounter();

  Routine C_GetInFrontOfPlayer();
  Routine C_InitialPlayerAttack();
  Routine C_AttackPlayer();

  /// One step of the random walk over cell offsets from the centre cell, and its cell's centre.
  Vec3 StepGridWalk();
  Vec3 GetTargetPosition();
  Vec3 GetSmallTargetPosition();

  bool IsInEncounter() const { return isInEncounter; }
  bool IsDoingAppearanceRoutine() const { return doingAppearanceRoutine; }
  const RoutineHandle& GetCurrentAppearanceRoutine() const { return currentAppearanceRoutine; }
  const RoutineHandle& GetAttackRoutine() const { return attackRoutine; }
  float GetCurrentTimer() const { return currentTimer; }
  float GetGoalTimer() const { return goalTimer; }
  Vec3 GetGoalPosition() const { return _dataEaterTargetGoalPosition; }
  int GetLastX() const { return _lastX; }
  int GetLastY() const { return _lastY; }

 private:
  VP_DESCRIBED(InfiniteGridDataEaterController);

  static constexpr int kWalkMax = 7;

  void WhenStarted() override;
  void EveryFrame() override;

  Routine C_RandomAppearanceRoutine();
  Routine C_RandomAppearanceRoutineUnburrowed();
  void GiveFollowTask();
  void PutTargetInFrontOfPlayer();
  void NewRoamGoal();
  bool IsHeadFarFromTarget() const;
  Vec3 GetTargetPositionAt(int minMetres, int maxMetres);
  /// Diving and surfacing, with a new attack goal drawn.
  void RestartUnburrowedRoaming();
  void StopRoaming();

  Ref<DataEater> _dataEater;
  Ref<Transform> _dataEaterTarget;
  Vec2 TimeBetweenDataEaterCharges{10, 15};  ///< Seconds.
  float _targetMoveSpeed = 0.3f;             ///< Fraction of the way per second.

  Ref<Transform> _dataEaterHead;
  Ref<InfiniteGridController> _infiniteGridController;
  Vec3 _dataEaterTargetGoalPosition;
  bool doingAppearanceRoutine = true;
  RoutineHandle currentAppearanceRoutine;
  RoutineHandle attackRoutine;
  bool isInEncounter = false;
  float goalTimer = 0;
  float currentTimer = 0;
  int _lastX = 3;
  int _lastY = 0;
};

}  // namespace vp
