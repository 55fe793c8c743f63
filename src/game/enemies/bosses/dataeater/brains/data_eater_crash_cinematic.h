#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Collider;
class DataEater;
class ObjectTrigger;

namespace Curvanta {
class BezierSpline;
}

/// A one-shot set piece: a hidden worm shows itself, screams and crashes along a spline, firing the
/// events of the trigger volumes it passes, then vanishes or circles a looping spline. It runs once
/// per scene reset.
class DataEaterCrashCinematic final : public Component, public IResettable {
 public:
  enum class EndBehavior { Deactivate = 0, FollowLoopingSpline = 1 };

  struct TriggerEventPair {
    VP_DESCRIBED(TriggerEventPair);

    Ref<Collider> trigger;
    Event<> ovelEvent;
    Ref<ObjectTrigger>
        eventReporter;  ///< The relay on the trigger's object, found on the first frame.
  };

  void TriggerEvent();
  bool HasBeenTriggered() const { return hasBeenTriggered; }
  const std::vector<std::shared_ptr<TriggerEventPair>>& GetEventColliders() const {
    return eventColliders;
  }

  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

 private:
  VP_DESCRIBED(DataEaterCrashCinematic);

  void WhenStarted() override;
  void WhenDestroyed() override;

  bool ShouldEndInSpline() const { return endBehavior == EndBehavior::FollowLoopingSpline; }
  Routine C_Sequence();
  void OnTriggerHit(ObjectTrigger& reporter, Collider& other);

  Ref<DataEater> body;
  Ref<Curvanta::BezierSpline> crashSpline;
  float crashSplineSpeedMultiplier = 1;
  std::vector<std::shared_ptr<TriggerEventPair>> eventColliders;
  EndBehavior endBehavior = EndBehavior::Deactivate;
  Ref<Curvanta::BezierSpline> endSpline;
  float endSplineSpeedMultiplier = 1;
  std::vector<std::shared_ptr<TriggerEventPair>> remainingEventColliders;
  bool hasBeenTriggered = false;
  RoutineHandle splineCoroutine;
};

VP_ENUM(DataEaterCrashCinematic::EndBehavior, Deactivate, FollowLoopingSpline);

}  // namespace vp
