#pragma once

#include <vector>

#include "game/render/pulses/player_speech.h"
#include "game/story/looping/base_looping_sequence.h"
#include "game/story/looping/looping_sequences_manager.h"

namespace vp {

class PlazaMainLoopingSequences;
class TutorialController;

/// Groups the plaza's looping conversations and hands them the plaza's progress controller.
class PlazaMainLoopingManager final : public LoopingSequencesManager {
 public:
  Ref<TutorialController> controller;
  std::vector<Ref<PlazaMainLoopingSequences>> plazaLoopingSequence;

 private:
  VP_DESCRIBED(PlazaMainLoopingManager);

  void WhenStarted() override;
};

/// A group of the plaza that loops its conversation with Razoze fetched to it. The player's voice
/// sets off its first interrupting conversation, and a talk bark after that.
class PlazaMainLoopingSequences final : public BaseLoopingSequence, public ISpeakListener {
 public:
  std::vector<Ref<VPConversationBeatData>> phisicalConversationInterrupts;
  Ref<VPBarkContainer> talkBark;
  /// Where Razoze waits during the loop; optional.
  Ref<Transform> razozePlace;

  // Run-time state.
  BarkInstancePtr talkBarkInstance;
  Ref<TutorialController> tutorialController;
  bool canBarkNow = false;
  /// Never advanced: only the first interrupting conversation is ever played.
  int convoCount = 0;
  bool isInMidBark = false;
  bool playerTalked = false;

  /// The loop ignores aborts.
  void AbortSequence() override {}
  void StartUnpauseSequence() override;
  void PauseThisLoopingSequence() override;

  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float /*delay*/) override { playerTalked = true; }

 protected:
  Routine SequenceBody() override;
  void InConversationListener() override;
  /// It hears the player's voice while enabled.
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(PlazaMainLoopingSequences);

  void PlayConversationInterrupt();
  void PlayTalkBark();
};

}  // namespace vp
