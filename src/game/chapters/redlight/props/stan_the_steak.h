#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseLoopingSequence;
class BaseRLD_VPNpc;
class LineRenderer;
class VPCustomDialogueActionHandle;

/// The first meeting with Stan the steak, who wants to be punched: five punches bring goo and a
/// remark each, a nag comes when the player takes too long, and his looping talk follows.
class StanTheSteakPart1 final : public VPSequenceBigCoroutine {
 public:
  enum class StanConvoState { PreHit, WaitingForHit, PostHit };

  static const VPCustomDialogueActionHandle cda_NPCBlackout;
  static const VPCustomDialogueActionHandle cda_NPCBlackoutEnd;
  static constexpr int k_punchesToStop = 5;
  static constexpr int k_gooPerPunch = 3;
  static constexpr float k_readyBarkChance = 0.45f;
  static constexpr float k_lookDelay = 0.2f;
  static constexpr float k_afterTalk = 5.0f;

  /// Stan's looping talk takes over, and he walks on.
  void MarkFinished() override;

  void HasBeenPunched();
  void BlackoutEffectStart();
  void BlackoutEffectEnd();

  StanConvoState GetConvoState() const { return currConvoState; }
  int GetHitCounter() const { return hitCounter; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(StanTheSteakPart1);

  static void TryBark(const BarkInstancePtr& bark);

  StanConvoState currConvoState = StanConvoState::PreHit;
  Ref<BaseRLD_VPNpc> stanNpc;
  Ref<Transform> gooSpawn;
  Ref<VPConversationBeatData> preHitConversation;
  Ref<VPConversationBeatData> postHitConversation;
  Ref<VPBarkContainer> preHitBark;
  Ref<VPBarkContainer> readyHitBark;
  Ref<VPBarkContainer> takingLongToHitBark;
  Ref<VPBarkContainer> afterManyHitsBark;
  BarkInstancePtr preHitBarkInstance;
  BarkInstancePtr readyHitBarkInstance;
  BarkInstancePtr takingLongBarkInstance;
  BarkInstancePtr afterManyHitsInstance;
  float tooLongTime = 4.0f;
  bool wasHit = false;
  int hitCounter = 0;
  bool hasNotHit = false;
  bool _isTimeToStopHitting = false;
  Ref<BaseLoopingSequence> nextLoopingSequence;
};
VP_ENUM(StanTheSteakPart1::StanConvoState, PreHit, WaitingForHit, PostHit);

/// Draws a line through a chain of Stan's parts.
class StanLine final : public Component {
 private:
  VP_DESCRIBED(StanLine);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<LineRenderer> lineRenderer;
  std::vector<Ref<Transform>> stanChildren;
};

}  // namespace vp
