#pragma once

#include <vector>

#include "game/audio/vp_audio_emitter.h"
#include "game/chapters/plaza/plaza_escape_save_manager.h"
#include "game/npc/vp_spatial_target.h"
#include "game/shell/save/base_scene_state_obj.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseNpcLocomotion;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPNpc;
class VPObject;

/// Daverud sorts bean cans, humming, until the player comes close; then he tells a story, which
/// counts as told once the player has listened long enough, and ends it.
class TestScriptedSequenceDaverudBeanStory final : public VPSequenceBigCoroutine {
 public:
  Ref<VPAudioEvent> beanSortingHumming_ae;
  float noticePlayerDist = 2.5f;
  /// Seconds of listening after which the story counts as told.
  float beanMonologueFinishedThreshold = 10.0f;
  float playerWalkAwayDist = 5.0f;
  std::vector<Ref<VPObject>> beanCans;
  Ref<VPDialogueData> beanMonologueDialogue;
  Ref<VPDialogueData> beanMonologueEndDialogue;
  Ref<VPDialogueData> beanMonologueInterruptDialogue;

  Ref<VPObject> GetCurrentBeanCan() const { return currentBeanCan; }
  bool HasDoneDistanceInterrupt() const { return hasDoneDistanceInterrupt; }

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  bool ArePrerequisitesMet() override { return true; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(TestScriptedSequenceDaverudBeanStory);

  /// Where the player's data body stands, in the space Daverud stands in.
  Vec3 PlayerRootPosition() const;
  bool IsPlayerWithin(float distance) const;
  /// A set can other than the current one; null, with the error, when there is none.
  Ref<VPObject> ChooseNextBeanCan();
  Routine C_TellStory();
  Routine C_SortNextCan();

  Ref<VPObject> currentBeanCan;
  bool hasDoneDistanceInterrupt = false;
  Ref<VPNpc> daverudNpc;
  Ref<VPAudio::VPAudioEmitter> humming;
};

/// Mirrors the plaza escape's record, and does nothing with it.
class TestEscapeSSO final : public BaseSceneStateObj<PlazaEscapeSaveManager, PlazaEscapeSaveData> {
 protected:
  void OnObjectEnabled(PlazaEscapeSaveData& data) override;
  void OnDataUpdated(PlazaEscapeSaveData& data) override;

 private:
  VP_DESCRIBED(TestEscapeSSO);
};

/// A conversation started by the G key.
class Sequence_A_Test final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(Sequence_A_Test);

  void EveryFrame() override;

  Ref<VPConversationBeatData> myConvo;
  Ref<VPHurryUpDialogueUnit> doTheThing;
  Ref<VPBarkContainer> myBark;
};

/// NPCs that walk a loop between an elevator and a loft, for ever.
class TestNpcScriptedSequence final : public Component {
 private:
  VP_DESCRIBED(TestNpcScriptedSequence);

  void WhenStarted() override;
  Routine C_Loop();
  /// Sends one navigator and counts its end.
  void Send(BaseNpcLocomotion& navigator, VPSpatialTarget goal);

  std::vector<Ref<BaseNpcLocomotion>> navigators;
  Ref<Transform> baseOfElevatorTarget;
  Ref<Transform> loftTarget;
  std::vector<Vec3> originalAgentPositions;
  int arrived = 0;
};

}  // namespace vp
