#pragma once

#include <string>

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class PawnShopController;
class RLDQuestRewardObj;
class TransformMotionHelper;
class VPConversationBeatData;
class VPDialogueData;

/// The turn-in of one reward: the owner looks it over with Rededu and puts it on a shelf.
class PawnShopRewardObjSequence final : public VPSequenceBigCoroutine {
 public:
  void Init(Ref<PawnShopController> controller, Ref<RLDQuestRewardObj> rewardObj);
  Ref<RLDQuestRewardObj> RewardObj() const { return _rewardObj; }
  /// Empty without a reward.
  std::string RewardKey() const;

  // The conversation's actions.
  void SendRededuToReward();
  void SendRededuToWhisper();
  void SendRededuToIdle();
  void SendRewardToTable();
  void SendRewardToShelf();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PawnShopRewardObjSequence);

  Ref<RLDQuestRewardObj> _rewardObj;
  Ref<VPConversationBeatData> _conversation;
  Ref<PawnShopController> _controller;
};

/// The owner hands the oar over.
class PawnShopReceiveOarSequence final : public VPSequenceBigCoroutine {
 public:
  /// A beat cut short unlocks the door too.
  void CleanUpSequence() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PawnShopReceiveOarSequence);

  Ref<PawnShopController> _controller;
  Ref<TransformMotionHelper> _oarMotion;
  Ref<VPDialogueData> _dialogue0;
  Ref<VPDialogueData> _dialogue1;
};

/// The owner hands the fanny pack over.
class PawnShopReceiveFannyPackSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PawnShopReceiveFannyPackSequence);

  Ref<TransformMotionHelper> _fannypackRocket;
  Ref<VPDialogueData> _dialogue0;
  Ref<VPDialogueData> _dialogue1;
  Ref<VPDialogueData> _dialogue2;
};

/// The owner's first talk about the oar, once the player has met the Varidid.
class PawnShopSequence_AfterTalkingWithVaridid final : public VPSequenceBigCoroutine {
 public:
  /// A beat cut short unlocks the door too.
  void CleanUpSequence() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PawnShopSequence_AfterTalkingWithVaridid);

  Ref<PawnShopController> _controller;
  Ref<VPConversationBeatData> _conversation;
};

}  // namespace vp
