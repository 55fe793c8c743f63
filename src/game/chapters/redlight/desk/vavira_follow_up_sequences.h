#pragma once

#include <vector>

#include "game/chapters/redlight/desk/base_vavira_sequence.h"

namespace vp {

/// Vavira when the player comes back without having gone to Zodida; Daverud keeps urging the player
/// on until the mech walks out.
class NoZodidaVaviraSequence final : public BaseVaviraSequence {
 public:
  static constexpr float kPauseAfterTalk = 0.5f;

  void OnExitTrigger() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(NoZodidaVaviraSequence);

  Ref<VPHurryUpDialogueUnit> hu_notLeaving;
  bool isOut = false;
};

/// Vavira when the player comes with Zodida.
class GoWithZodidaVaviraSequence final : public BaseVaviraSequence {
 public:
  static constexpr float kPauseAfterTalk = 0.5f;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(GoWithZodidaVaviraSequence);

  Routine FrameBody() { return BaseVaviraSequence::SequenceBody(); }
};

/// An older Vavira stepper: each approach lets the next pair of conversations play.
class VaviraSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float kMaxPauseBetweenPair = 3.0f;
  /// "NPC_VaviraNumber"; its handler does nothing.
  static const VPCustomDialogueActionHandle cda_VaviraPointNumber;

  /// Also on the keyboard key B.
  void InitiateSequence_Trigger();
  void BugPointing() {}

  int GetApproachCounter() const { return vaviraAproachCounter; }
  bool IsTalking() const { return _Talking; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VaviraSequence);

  void EveryFrame() override;

  Ref<VPNpc> vavira;
  /// Not used.
  Ref<VaviraContoller> vaviraController;
  bool endOfSequences = false;
  std::vector<Ref<VPConversationBeatData>> vaviraAproachConversationInOrder;
  std::vector<Ref<VPConversationBeatData>> internalSequencesInOrder;

  int vaviraAproachCounter = 0;
  bool _continue = false;
  bool _Talking = false;
};

}  // namespace vp
