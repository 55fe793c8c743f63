#pragma once

#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Animator;
class PunchOutlet;
class RigidBody;
class TransformTargetRocket;
class VPAudioEventGroup;
class VPSequenceHologramProjection;
namespace Curvanta {
class BezierSpline;
}  // namespace Curvanta

/// A small flying machine that holds a recording. It hides from enemies, flies to its projection
/// spot, turns its back with the outlet flap to the mech and begs to be charged, and projects the
/// recording while the glove is plugged in. It moves only by moving what its follower chases.
class VPRecorderNpc final : public VPNpc, public IResettable {
 public:
  enum class State {
    Inactive,
    HidingFromEnemies,
    MovingToProjectionSpot,
    WaitingForCharge,
    Projecting,
    Finished
  };

  /// Stops the routine of the state it leaves.
  void SetState(State newState);
  State GetState() const { return state; }
  void OnGlitchIn();
  void OnGlitchOut();
  void OpenFlap();
  void CloseFlap();
  void OnFlapOpened();
  void ForceProject() { SetState(State::Projecting); }
  void Shock();
  void SetSequence(Ref<VPSequenceHologramProjection> newSequence) { sequence = newSequence; }
  Ref<PunchOutlet> GetOutlet() const { return outlet; }
  void OnPlugAttach();
  void OnPlugDetach();
  void SetIgnoreFistCollider(bool ignore);
  RoutineHandle MoveRocketTargetAlongSpline(Ref<Curvanta::BezierSpline> spline, float time);

  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override { SetState(State::Inactive); }

 protected:
  void WhenWoken() override;

 private:
  VP_DESCRIBED(VPRecorderNpc);

  static constexpr float k_arrivalDistance = 1.0f;  // metres from what the follower chases
  static constexpr float k_facingDot = 0.9f;
  static constexpr float k_splineDuration = 1.0f;  // seconds

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void TickHiding();
  void StartStateRoutine(Routine routine);
  Routine C_MoveToProjectionSpot();
  Routine C_WaitForCharge();
  Routine C_MoveAlongSpline(Ref<Curvanta::BezierSpline> spline, float time);
  Routine C_RespectFistWhenRested();
  /// On the source of the line's own character, or else on the recorder's.
  void Say(Ref<VPDialogueData> line);
  void SayAnyOf(const std::vector<Ref<VPDialogueData>>& lines, std::string_view field);
  void ShowBackToMech();
  bool IsNearTarget() const;

  Ref<SceneObject> coneLight;
  Ref<VPSequenceHologramProjection> sequence;
  Ref<Animator> mainAnimator;
  Ref<Animator> flapAnimator;
  Ref<PunchOutlet> outlet;
  Ref<Collider> outletTrigger;
  Ref<TransformTargetRocket> rocket;
  Ref<RigidBody> rb;
  Ref<Transform> rocketTarget;
  Ref<Transform> playSeqauencePos;
  Ref<Transform> projectionLookAtTarget;
  Ref<VPDialogueData> startHideBark;
  std::vector<Ref<VPDialogueData>> hideUpdateBarks;
  float timeBetweenHideBarks = 2.0f;  // seconds
  Ref<Transform> hidePos;
  Ref<Curvanta::BezierSpline> hideProjectSpline;
  float hideBarkTimer = 0.0f;
  Ref<VPDialogueData> firstChargePrompt;
  std::vector<Ref<VPDialogueData>> genericChargeRequests;
  float timeBetwenChargeRequests = 3.0f;  // seconds
  bool pretendsToBeCopyMachine = false;   // kept for the scene; nothing reads them
  Ref<VPDialogueData> copyMachineDialogue;
  Ref<VPAudioEventGroup> sfx;
  float chargeRequestTimer = 0.0f;
  State state = State::Inactive;
  VPTransform startTrans;
  RoutineHandle stateRoutine;
  RoutineHandle fistRoutine;
  bool atHideSpot = false;
  InterruptDataPtr firstChargePromptInstance;
};
VP_ENUM(VPRecorderNpc::State, Inactive, HidingFromEnemies, MovingToProjectionSpot, WaitingForCharge,
        Projecting, Finished);

}  // namespace vp
