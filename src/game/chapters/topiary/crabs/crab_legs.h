#pragma once

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class CrabLegGroup;
class RigidBody;

/// Glides along the floor just ahead of a crab's body, toward where the body is heading. The feet
/// have their rest spots in its space.
class CrabStepPositioner final : public Component {
 public:
  Vec3 offset;           ///< Added in world space, its height ignored.
  float maxDist = 0.5f;  ///< metres ahead of the body at most
  float floorHeightWS = 0.0f;
  Ref<Transform> crabBody;
  Ref<Transform> crabTarget;

 private:
  VP_DESCRIBED(CrabStepPositioner);

  void EveryFrame() override;
};

/// One foot of a crab. An idle foot can be stepped: it lifts along an arc and lands on a target
/// that moves with the crab.
class CrabLeg final : public Component {
 public:
  enum class State { Idle = 0, Grabbed = 1, Stepping = 2, Cutscene = 3 };

  Ref<RigidBody> FootRB;
  Ref<Transform> LegTip;
  State LegState = State::Idle;
  Event<> OnEndOfStep;

  /// Binds the leg to its group and takes the foot's rest spot where it stands.
  void Initialize(Ref<CrabLegGroup> clg, State ls);
  /// Starts a step to a target in the positioner's space; false unless idle.
  bool Step(Vec3 targetPosLocal, float duration);
  bool CanStep() const { return LegState == State::Idle; }
  Vec3 currentPosWS() const;
  Vec3 GetLocalOffset() const { return localOffset; }

 private:
  VP_DESCRIBED(CrabLeg);

  Routine C_Step();

  Vec3 localOffset;
  Ref<CrabLegGroup> myGroup;
  RoutineHandle stepRoutine;
  Vec3 targetLS;
  float stepDuration = 0.0f;
};
VP_ENUM(CrabLeg::State, Idle, Grabbed, Stepping, Cutscene);

/// Three legs of a crab, back, middle and front. At most one steps at a time and never too often:
/// the idle foot that lags furthest behind its rest spot, with a bonus for the next in the cycle.
class CrabLegGroup final : public Component {
 public:
  Ref<Transform> BodyTransform;
  Ref<Transform> stepPositioner;
  float MinStepDistance = 0.2f;  ///< metres a foot must lag before it steps
  float StepSpeed = 2.0f;        ///< metres per second
  float StepHeight = 1.0f;
  float minTimeBetweenSteps = 0.2f;  ///< seconds
  float SequentialBonus = 0.2f;
  /// The lift over the step's progress.
  Curve StepCurve;
  Ref<CrabLeg> backLeg;
  Ref<CrabLeg> midLeg;
  Ref<CrabLeg> frontLeg;
  CrabLeg::State startLegState = CrabLeg::State::Idle;

  /// At least two legs are idle and the last step is long enough ago.
  bool CanStartStep() const;
  Ref<CrabLeg> GetLastStepLeg() const { return LastStepLeg; }

 private:
  VP_DESCRIBED(CrabLegGroup);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<CrabLeg> Predecessor(const Ref<CrabLeg>& leg) const;

  Ref<CrabLeg> LastStepLeg;
  float lastStepTime = -99999.0f;
};

}  // namespace vp
