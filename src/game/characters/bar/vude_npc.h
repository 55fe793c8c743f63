#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Animator;
class AudioSourceLoudness;
class SkinnedMeshRenderer;
class TimelineController;
class VPObject;
class VudeArmManager;

/// Vude, the bartender: a robot arm hanging from the bar's ceiling whose claw is also her mouth.
/// She idles by swinging about the bar, looks at things, makes drinks and snacks, places them or
/// hands them over, spins with excitement and tucks herself away. Each of these is one arm routine,
/// her current action; a new operation stops it first. Once a timeline has taken her over, every
/// operation is ignored for good.
class VudeNPC final : public VPNpc {
 public:
  static const VPCustomDialogueActionHandle tna_LookAtPlayer;
  static const VPCustomDialogueActionHandle tna_LookAtObject;
  static const VPCustomDialogueActionHandle tna_SetIdle;
  static const VPCustomDialogueActionHandle tna_GivePlayerSnack;
  static const VPCustomDialogueActionHandle tna_GivePlayerDrink;
  static const VPCustomDialogueActionHandle tna_MakeRandomItem;
  static const VPCustomDialogueActionHandle tna_DoHype;
  static const VPCustomDialogueActionHandle tna_TuckAway;

  bool idling = false;
  Ref<VudeArmManager> vudeArmManager;
  Ref<SkinnedMeshRenderer> clawRenderer;  ///< Its blend shape 0 opens the claw as a mouth.
  Ref<AudioSourceLoudness> loudness;
  Ref<Transform> propsRoot;             ///< Holds every item she makes.
  Ref<Transform> sequenceIdlePosition;  ///< Where the claw waits while a conversation plays.
  Ref<Animator> vudeAnimator;
  Ref<Animator> skellyAnimator;
  bool shouldServeConcessions = true;
  bool forceNonIdleWhileInConversation = true;
  std::vector<Ref<VPObject>> allPosibleDrinksAndSnacks;  ///< Placed on the bar.
  std::vector<Ref<VPObject>> allPosibleDrinks;           ///< Handed over.
  std::vector<Ref<VPObject>> allPosibleSnacks;           ///< Handed over.
  float serveDrinkHeight = 1.0f;                         ///< metres below her
  float serveDrinkRadius = 0.8f;
  float makeDrinkHeight = 1.0f;
  float makeDrinkRadius = 0.3f;
  Vec2 idleRotateRange{30.0f, 45.0f};  ///< degrees past or short of a half turn
  Vec2 idleRotationCycleRange{3.0f, 7.0f};
  Vec2 idleTimerPerCycle{5.0f, 10.0f};  ///< seconds
  float mouthMultiplier = 2.5f;
  bool usedByTimeline = false;
  Ref<TimelineController> introTimeline;
  Ref<TimelineController> endTimeline;
  RoutineHandle actionCoroutine;
  bool inConversationBeatLastFrame = false;
  RoutineHandle timelineRoutine;
  bool _isTimelineComplete = false;
  Quat idleTargetRotation;
  float rotationTimer = 0.0f;
  float targetRotationTimer = 0.0f;
  int rotationCycles = 0;
  int maxRotationCycles = 0;

  void SetIdle();
  void LookAtPlayer();
  void SetLookTarget(Ref<Transform> pTargetTransform, bool trackTargetHead);
  void AssignLookTargetFromDialogueAction(const VPDialogueAction& action);
  void StopIdle() { idling = false; }
  void DoHype(bool idleAfter);
  void TuckAway();
  void MakeAndPlaceRandomItem();
  void GiveRandomSnackToPlayer();
  void GiveRandomDrinkToPlayer();
  void MakeAndMoveItemToLocation(Ref<VPObject> objectToMake, Vec3 placedLocation);
  Routine WaitForMakeAndMoveItemToLocation(Ref<VPObject> objectToMake, Vec3 placedLocation);
  Vec3 GetRandomItemMakeLocation() const;
  Vec3 GetRandomItemPlaceLocation() const;
  RoutineHandle VudeTimelineControlled(bool isIntro);
  Routine StartTinasTimeline(bool isIntro);
  void TimelineComeplete() { _isTimelineComplete = true; }
  void TransitionToTimeline() {}

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(VudeNPC);

  void EveryFrame() override;
  void MoveMouth();
  bool IsInConversationBeat() const;
  void ConfigureIdleState();
  void PickIdleSwing();
  void IdleStep();
  /// Stops the current action, and the operation's own routine with it.
  void StopAction();
  /// Starts an operation's routine as the current action.
  void StartAction(Routine routine);
  /// Runs one step of an operation as the current action and answers its handle to wait on.
  RoutineHandle RunStep(Routine step);
  Ref<VPObject> MakeRandomItem(const std::vector<Ref<VPObject>>& templates);
  Ref<VPObject> MakeItem(Ref<VPObject> objectTemplate);
  Vec3 RandomOnCircle(float radius, float height) const;
  void HandTo(const std::vector<Ref<VPObject>>& templates);

  Routine GoToIdle(float speed);
  Routine GrabAndBringTo(Ref<VPObject> objectToGrab, Vec3 bringToTarget, float rigSpeed);
  Routine GrabAndWaitForPlayerGrab(Ref<VPObject> objectToGrab, VPSpatialTarget bringToHand,
                                   float rigSpeed);
  Routine C_DoHypeAndThenIdle();

  /// The routine of a several-step operation, stopped together with its current step.
  RoutineHandle operationCoroutine;
};

}  // namespace vp
