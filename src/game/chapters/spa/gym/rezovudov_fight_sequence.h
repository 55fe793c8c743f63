#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class EnvironmentProperties;
class FireExtinguisher;
class RestrictionController;
class RezovudovBoxingBrain;
class RezovudovUploadSequence;
class SlidingDoorAnimator;
class SpaSaveProgressor;
class SpaSteamHazard;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPMusicEvent;
class VPNpc;
class VPObject;

/// The gym's boss fight: Rezovudov spars with his bag while the mech comes down the hallway,
/// smashes it when the mech walks in, and then boxes in a fixed pattern until he is beaten, which
/// completes the task, moves the spa's checkpoint to the upload and starts it.
class RezovudovFightSequence final : public VPSequenceBigCoroutine {
 public:
  /// How many vents the opening bursts fire, in pairs.
  static constexpr size_t k_ventCount = 6;
  static constexpr float k_ventBurst = 0.5f;  // seconds each pair fires, and between pairs

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;

  // Scene triggers: the gym doors opening, the mech walking in.
  void OpenDoors() { doorsOpen = true; }
  void EnterRoom() { playerInRoom = true; }
  /// His last words, when his health falls to the mark.
  void BarkBeforeDead();
  Routine IncreaseFogLevel(float amount, float time);
  void ColorFogPostProcess(EnvironmentProperties& inside, EnvironmentProperties& outside);

  bool RezovudovSeesPlayer() const { return rezovudovSeesPlayer; }
  RoutineHandle GetSparringRoutine() const { return sparringRoutine; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovFightSequence);

  void InitSequence();
  void StartSparring();
  void RegisterBoxingRezovudov();
  void UnregisterBoxingRezovudov();
  Routine RezovudovStartRoutine();
  Routine BoxingPattern();
  /// Fires one vent of the list, or says which is missing.
  void FireVent(size_t index);
  void SetLookTarget(bool atMech);

  Ref<RezovudovBoxingBrain> rezovudov;
  Ref<VPNpc> RezovudovNPC;
  Ref<VPObject> punchingBag;
  Ref<Transform> RezovudovMoveToTransform;
  Ref<SlidingDoorAnimator> entrance;
  std::vector<Ref<SpaSteamHazard>> steamHazards;
  Ref<VPMusicEvent> fightMusic;
  Ref<VPAudioEvent> BoxingDing;
  Ref<VPAudioEvent> DoorCloseEvent;
  Ref<VPConversationBeatData> cb_HallwayCB;
  Ref<VPConversationBeatData> cb_BeforeBattle;
  Ref<VPDialogueData> dg_prp_OutsideGym;
  Ref<VPDialogueData> defeatClip;
  Ref<Transform> firstPosAudio;
  Ref<RezovudovUploadSequence> _uploadSequence;
  Ref<SpaSaveProgressor> spaSave;
  std::vector<Color> colors;
  int curColor = 0;
  Ref<RestrictionController> restrictions;

  bool rezovudovSeesPlayer = false;
  bool playerInRoom = false;
  bool doorsOpen = false;
  float fogColorLerp = 0.0f;
  RoutineHandle sparringRoutine;
  Ref<VPNpc> MechRezovudov;
  Ref<VPNpc> Daverud;
  Ref<Transform> rezovudovVoice;
  BeatInstancePtr hallwayConversation;
  BeatInstancePtr beforeBattleConversation;
  bool registered = false;
};

/// A short beat after the fight: a grate drops away, the weight room shuts, the roommates gather
/// at the control panel and talk.
class RezovudovAfterFightSequence final : public VPSequenceBigCoroutine {
 public:
  bool ArePrerequisitesMet() override { return VPSequenceBigCoroutine::ArePrerequisitesMet(); }
  Ref<VPNpc> daverud() const;
  Ref<FireExtinguisher> extinguisher() const;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovAfterFightSequence);

  Ref<SceneObject> DropDownGrate;
  Ref<SlidingDoorAnimator> weightRoomEntrance;
  Ref<VPConversationBeatData> conversation;
  Ref<VPAudioEvent> music;
};

}  // namespace vp
