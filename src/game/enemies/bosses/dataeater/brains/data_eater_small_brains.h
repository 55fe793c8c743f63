#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Collider;
class DataEaterPerception;
class VPObject;

namespace Curvanta {
class BezierSpline;
}

/// Sends a worm round a looping spline for ever, as a creature in the background.
class DataEaterBackgroundBrain final : public Component {
 private:
  VP_DESCRIBED(DataEaterBackgroundBrain);

  void WhenStarted() override;

  Ref<DataEater> body;
  Ref<Curvanta::BezierSpline> spline;
  float moveSpeedModifier = 1;
};

/// Makes a worm graze: it swims to the nearest grabbable object round its head and eats it, pulls
/// half-eaten objects into its mouth, and wanders round its home point when nothing is in reach.
class DataEaterEatingBrain final : public Component {
 public:
  bool IsEatingEnabled() const { return isEatingEnabled; }
  Ref<VPObject> GetEatMoveTarget() const { return eatMoveTarget; }
  const VPSpatialTarget& GetWanderTarget() const { return wanderTarget; }
  const std::vector<Ref<VPObject>>& GetEatInProgressObjects() const { return eatInProgressObjects; }

 private:
  VP_DESCRIBED(DataEaterEatingBrain);

  static constexpr int kColliderBufferSize = 128;
  static constexpr int kEdibleLayerMask = 512;

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void ChooseTarget();
  Ref<VPObject> QueryEatTarget();
  void OnMouthHit(VPObject& object);
  void OnMoveEnd(DataEater::BodyTask& task, DataEater::TaskState state);
  void StartEating(Ref<VPObject> object);
  void DropEatInProgress(VPObject& object);

  Ref<DataEater> body;
  Ref<DataEaterPerception> perception;
  float _wanderRadius = 20;
  float _reachRadius = 2;
  float _findObjectsRadius = 10;
  float _eatQueryFrequency = 0.5f;  ///< Seconds between searches while there is no target.
  float _eatVacuumForce = 10;
  bool isEatingEnabled = true;
  Ref<VPObject> eatMoveTarget;
  VPSpatialTarget wanderTarget;
  Vec3 homePoint;
  float lastEatQueryTimestamp = 0;
  /// Objects that touched the mouth, until their eat ends or they die.
  std::vector<Ref<VPObject>> eatInProgressObjects;
  std::vector<RoutineHandle> eatInProgressRoutines;  ///< The eat of each, in the same order.
  std::array<Ref<Collider>, kColliderBufferSize> _colliderHitAlloc;
};

/// Makes a worm eat a set list of objects one after another, for show, and drift round its home
/// point in three dimensions between them.
class DataEaterDestroyedGymBrain final : public Component {
 public:
  static Ref<DataEaterDestroyedGymBrain> GetInstance() { return instance; }
  bool IsEatingEnabled() const { return isEatingEnabled; }
  const VPSpatialTarget& GetWanderTarget() const { return wanderTarget; }

 private:
  VP_DESCRIBED(DataEaterDestroyedGymBrain);

  void WhenWoken() override;
  void WhenEnabled() override;
  void EveryFrame() override;

  void ChooseTarget();
  void OnMoveEnd(DataEater::BodyTask& task, DataEater::TaskState state);

  Ref<DataEater> body;
  Ref<DataEaterPerception> perception;  ///< Not used by this brain.
  float _wanderRadius = 20;
  float _reachRadius = 2;
  float _eatQueryFrequency = 0.5f;
  float _eatVacuumForce = 10;   ///< Not used by this brain.
  bool isEatingEnabled = true;  ///< Not consulted.
  Ref<VPObject> eatMoveTarget;
  VPSpatialTarget wanderTarget;
  static inline Ref<DataEaterDestroyedGymBrain> instance;
  Vec3 homePoint;
  float lastEatQueryTimestamp = 0;
  std::vector<Ref<VPObject>> objectsToEat;
};

/// Lets a designer drive a worm by hand.
class DataEaterPuppeteer final : public Component {
 public:
  void Burrow();
  void Unburrow();
  void FollowSpline();
  void MoveToTarget();
  void EatVpObject();

 private:
  VP_DESCRIBED(DataEaterPuppeteer);

  Ref<DataEater> dataEater;
  Ref<Curvanta::BezierSpline> followSpline;
  Ref<Transform> moveTarget;
  Ref<VPObject> eatObject;
};

/// An approach-spline template of the boss's spline encounters.
class DataEaterPlayerEncounterSpline final : public Component {
 public:
  Ref<Curvanta::BezierSpline> spline;
  float approachSpeedModifier = 2;  ///< While the worm swims to the spline's first point.
  float speedModifier = 1.5f;       ///< Along the spline.

 private:
  VP_DESCRIBED(DataEaterPlayerEncounterSpline);
};

}  // namespace vp
