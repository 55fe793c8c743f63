#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class MechCollisionTrigger;
class NpcPawnShopOwner;
class PawnShopBrotherFightController;
class PawnShopController;
class RLDQuestlineController;
class VarididBrain;
class VPConversationBeatData;

/// One quarrel of the brothers: the owner walks upstairs and the two argue face to face.
class PawnShopBrotherFightSequence final : public VPSequenceBigCoroutine {
 public:
  /// Arms the quarrel on the controller's start trigger.
  void InitializeReady(Ref<PawnShopBrotherFightController> controller);
  /// Also frees the brothers, disarms the abort trigger and tells the controller.
  void MarkFinished() override;
  void AbortSequence() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(PawnShopBrotherFightSequence);

  void OnStartSequenceTrigger();
  void OnAbortSequenceTrigger();
  void StopConversation();
  void DisarmAbortTrigger();

  Ref<VPConversationBeatData> _conversation;
  Ref<PawnShopBrotherFightController> _controller;
  BeatInstancePtr _activeConversation;
};

/// Arms the brothers' quarrels one after another, at least three minutes of play apart, and
/// keeps their count in the save.
class PawnShopBrotherFightController final : public Component {
 public:
  static constexpr float MinTimeBetweenFights = 180.0f;  // seconds

  /// By the pawn shop at every load.
  void Initialize();
  void OnFightSequenceMarkedFinished();

  Ref<MechCollisionTrigger> StartSequenceTrigger() const { return _startSequenceTrigger; }
  Ref<MechCollisionTrigger> AbortSequenceTrigger() const { return _abortSequenceTrigger; }
  Ref<NpcPawnShopOwner> PawnShopOwner() const { return _pawnShopOwner; }
  Ref<VarididBrain> GetVarididBrain() const { return _varididBrain; }
  int Index() const { return _index; }
  bool IsCoolingDown() const { return cooldown.IsActive(); }

 private:
  VP_DESCRIBED(PawnShopBrotherFightController);

  void TryInitializeSequence();
  Routine C_Cooldown();

  Ref<MechCollisionTrigger> _startSequenceTrigger;
  Ref<MechCollisionTrigger> _abortSequenceTrigger;
  Ref<NpcPawnShopOwner> _pawnShopOwner;
  Ref<VarididBrain> _varididBrain;
  std::vector<Ref<PawnShopBrotherFightSequence>> _sequences;
  int _index = 0;
  Ref<RLDQuestlineController> questlines;
  RoutineHandle cooldown;
};

/// A plain one-conversation beat of the brothers.
class BaseBrotherSequence : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BaseBrotherSequence);

  Ref<VPConversationBeatData> _conversation;
};

/// Lists of the brothers' beats, before and after the oar quest has started.
class BrothersManager final : public Component {
 public:
  void Initialize() {}
  /// The first of the list for the quest's state whose prerequisites hold, or none.
  Ref<BaseBrotherSequence> GetSequence();

 private:
  VP_DESCRIBED(BrothersManager);

  Ref<RLDQuestlineController> _controller;
  Ref<VarididBrain> _varididBrain;
  Ref<PawnShopController> _pawnShopController;
  Ref<NpcPawnShopOwner> _pawnShopOwner;
  Ref<MechCollisionTrigger> _trySequenceTrigger;
  std::vector<Ref<BaseBrotherSequence>> _beforeStartedQuestSequences;
  std::vector<Ref<BaseBrotherSequence>> _afterStartedQuestSequences;
  Ref<BaseBrotherSequence> _activeSequence;
};

}  // namespace vp
