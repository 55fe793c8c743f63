#pragma once

#include <string>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_emotion.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class ExtinguishableObjectBehavior;
class InteriorElevator;
class MechSlidingDoor;
class ReturnObjectToPosition;
class RigidBody;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPNpc;

/// The walk's opening: Rezovudov, just uploaded, lies passed out; Daverud sends the player for the
/// fire extinguisher, and once it is in hand Rezovudov wakes in a panic and hops at Daverud three
/// times, while Daverud taunts him, until the player's spray calms him. Spraying Daverud makes him
/// complain, and from the second time on he may take the extinguisher away until it is back at its
/// place. The interior's doors and elevators stay locked until the squabble is over.
class RezovudovAutowalkInitialSequence final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_ShakeHead;
  static const VPCustomDialogueActionHandle cda_StopShakeHead;

  Ref<Transform> DaverudStartPos;
  Ref<Transform> RezovudovStartPos;
  Ref<Transform> RezovudovHoppedTowardsControlsPos;
  Ref<VPDialogueData> DG_DaverudGetExtinguisher;
  Ref<VPDialogueData> DG_PlayerGrabbedExtinguisher;
  Ref<VPDialogueData> DG_RezovudovPassedOutSounds;
  Ref<VPDialogueData> DG_RezovudovWakeUp;
  Ref<VPDialogueData> DG_prp_DripExtinguisher1;
  Ref<VPDialogueData> DG_prp_DripExtinguisher2;
  Ref<VPDialogueData> DG_prp_DripExtinguisher3;
  Ref<VPDialogueData> DG_PlayerExtinguishesDaverud;
  Ref<VPDialogueData> DG_DaverudTakesAwayExtinguisher;
  Ref<VPDialogueData> DG_RezovudovCoughingSequence;
  Ref<VPConversationBeatData> CB_Intro1;
  Ref<VPConversationBeatData> CB_Intro2;
  Ref<VPConversationBeatData> CB_Intro3;
  Ref<VPConversationBeatData> CB_Intro4;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;

  bool CanExtinguishRezovudov() const { return _canExtinguishRezovudov; }
  bool IsRezovudovCoughing() const { return rezovudovCurrentlyCoughing; }
  bool IsExtinguisherTakenAway() const { return extinguisherTakenAway; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovAutowalkInitialSequence);

  void EveryFrame() override;

  /// One of the three rounds of hopping, taunting and spraying.
  Routine Round(std::string jumpTarget, Ref<VPDialogueData> taunt, Ref<Transform> retreat,
                bool calmDownAfter);
  void OnExtinguishRezovudov(Ref<RigidBody> sprayer);
  void OnExtinguishDaverud(Ref<RigidBody> sprayer);
  void StartCoughing();
  void StopCoughing();
  void ExtinguisherIsBack(bool returned);
  void SetInteriorLocked(bool locked) const;
  void SetRezovudovTrigger(std::string_view trigger) const;
  static void SetEmotion(const Ref<VPNpc>& npc, NpcEmotion emotion);
  void SendTo(const Ref<VPNpc>& npc, const Ref<Transform>& goal) const;
  void CancelMoves() const;
  bool RezovudovIsBeingSprayed() const;
  RoutineHandle Say(const Ref<VPNpc>& npc, Ref<VPDialogueData> line, bool clearQueue = false);

  Ref<VPNpc> Daverud;
  Ref<VPNpc> Rezovudov;
  Ref<Animator> _rezovudovAnimator;
  Ref<ExtinguishableObjectBehavior> _rezovudovExtinguishableObjBehavior;
  Ref<ExtinguishableObjectBehavior> _daverudExtinguishableObjBehavior;
  std::vector<Ref<MechSlidingDoor>> slidingDoors;
  std::vector<Ref<InteriorElevator>> elevators;
  Ref<ReturnObjectToPosition> returnObjPos;
  BeatInstancePtr currentCB;
  DialogueInstancePtr rezovudovCoughingDGInstance;
  DialogueInstancePtr tauntInstance;
  Ref<Transform> RezovudovExtinguishGoTo;
  bool _canExtinguishRezovudov = false;
  bool rezovudovCurrentlyCoughing = false;
  bool extinguisherTakenAway = false;
  bool firstDaverudExtinguish = true;
};

}  // namespace vp
