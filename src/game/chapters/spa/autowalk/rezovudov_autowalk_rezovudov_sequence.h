#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/vp_spatial_target.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class IGrabber;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPDialogueData;
class VPNpc;
class VPObject;

/// In his room inside the mech Rezovudov lifts weights and asks the player to join in. Whatever a
/// data hand lifts and lowers counts repetitions: a cheer every fifth, satisfaction at sixty.
/// Walking out of the room ends it early.
class RezovudovAutowalkRezovudovSequence final : public VPSequenceBigCoroutine {
 public:
  /// One object held by a data hand, and the height that hand must pass next.
  struct DataHandWeightLifter {
    Ref<IGrabber> grabber;
    Vec3 startPos;
    Vec3 goalPos;
    bool goingUp = true;
  };

  static constexpr float TIME_WAIT_PLAYER_GRAB = 10.0f;  ///< Seconds before the reminder.
  static constexpr int kRepsForSatisfaction = 60;
  static constexpr int kRepsPerBark = 5;

  Ref<VPDialogueData> DG_MyRoomIntro;
  Ref<VPDialogueData> DG_PickUpWeightsReminder;
  Ref<VPDialogueData> DG_PlayerPicksUpWeights;
  Ref<VPDialogueData> DG_PlayerLeft;
  Ref<VPDialogueData> DG_Beautiful;
  Ref<VPBarkContainer> BC_WeightLiftingBarks;
  Ref<VPConversationBeatData> CB_RezovudovLiftingDialogue;
  Ref<VPAudioEvent> RepSound;
  /// Switched on at the start; its volume reports the player leaving.
  Ref<SceneObject> LeaveTrigger;
  Ref<VPNpc> Rezovudov;
  Ref<Animator> rezovudovAnimator;
  float _weightLiftingDist = 0.2f;  ///< Metres of a repetition.

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  /// Only the first call that starts the lifting counts; one the stage refuses spends nothing.
  void StartSequenceTriggerHit();
  void PlayerLeft();
  void DataHandStartedGrabbing(IGrabber& grabber, Ref<VPObject> object);
  void DataHandStopGrabbing(IGrabber& grabber, Ref<VPObject> object);

  int GetNumReps() const { return numReps; }
  /// Whether the lifts of what the data hands hold count now.
  bool IsCountingReps() const { return checkforReps; }
  const std::vector<DataHandWeightLifter>& GetLifters() const { return WeightLiftingHands; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovAutowalkRezovudovSequence);

  bool CheckForGrab() const;
  void CheckForRep();
  void DidRep(const DataHandWeightLifter& lifter);
  void Pulse(const IGrabber& grabber) const;
  void SetRezovudovTrigger(std::string_view trigger) const;
  RoutineHandle Say(Ref<VPDialogueData> line, bool clearQueue = false) const;
  void StopLiftingTalk() const;
  void SetDataHandsSubscribed(bool subscribed);

  std::vector<DataHandWeightLifter> WeightLiftingHands;
  BarkInstancePtr bcRepsInstance;
  InterruptDataPtr currentInterrupt;
  BeatInstancePtr rezovudovCB;
  VPSpatialTarget playerHead;
  int numReps = 0;
  bool checkforReps = false;
  bool playerForceLeave = false;
  bool playedPickUpReminder = false;
  bool startSequenceTriggerHit = false;
  bool subscribedToHands = false;
};

}  // namespace vp
