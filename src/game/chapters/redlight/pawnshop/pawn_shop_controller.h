#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class MechCollisionTrigger;
class NpcPawnShopOwner;
class NpcPawnShopRededu;
class PawnShopBrotherFightController;
class PawnShopDisplayObject;
class PawnShopDoor;
class PawnShopReceiveOarSequence;
class PawnShopRewardObjSequence;
class PawnShopSequence_AfterTalkingWithVaridid;
class RLDQuestRewardObj;
class RLDQuestlineController;
class RestrictionController;
class VPConversationBeatData;
class VPDialogueData;

/// The district's pawn shop, where the citizens' rewards are traded for the Varidid's oar: it
/// chooses what each entry of the mech plays, shelves the rewards, and puts its goods back when
/// the mech leaves.
class PawnShopController final : public Component {
 public:
  struct Dialogues {
    /// The owner's lines before the oar quest has started.
    std::vector<Ref<VPDialogueData>> BeforeOarDialogues;

    VP_DESCRIBED(Dialogues);
  };

  // What the quest controller calls at each load, in this order.
  void OnSetMilestone(VPMilestone milestone);
  /// Shows a reward that was turned in before, on the next shelf spot.
  void LoadInRewardObject(Ref<RLDQuestRewardObj> rewardObj);
  void OnSceneLoaded(Ref<RLDQuestlineController> questlineController);

  /// Claims the next shelf spot; past the last, the last again.
  Ref<Transform> GetNextTurnInSpot();
  /// Starts the next waiting turn-in, unless enough are in.
  bool CheckForObjectToTurnIn();
  /// Hands the oar over at 150.
  void TryPlayQuestlineCompleteSequence();
  void EnterShopToZodida() {}

  Ref<PawnShopDoor> Door() const { return _door; }
  Ref<NpcPawnShopOwner> PawnShopOwner() const { return _pawnShopOwner; }
  Ref<NpcPawnShopRededu> Rededu() const { return _rededu; }
  Ref<Transform> RewardInspectionSpot() const { return _rewardInspectionSpot; }
  bool IsMechInPawnShop() const { return _isMechInPawnShop; }
  void SetIsMechInPawnShop(bool inside) { _isMechInPawnShop = inside; }
  VPMilestone ActiveMilestone() const { return _activeMilestone; }
  int TurnedInCount() const { return static_cast<int>(_turnedInRewards.size()); }
  int TurnInsForNextGoal() const { return _turnInsForNextGoal; }
  int ClaimedTurnInSpots() const { return _claimedTurnInSpots; }
  bool IsDisplayResetting() const { return _isDisplayResetting; }
  const std::vector<Ref<PawnShopDisplayObject>>& DisplayObjects() const { return _displayObjs; }
  /// The turn-in registered under a reward's key, or none.
  Ref<PawnShopRewardObjSequence> TurnInSequenceFor(const std::string& key) const {
    const auto found = _rewardObjSequenceDict.find(key);
    return found != _rewardObjSequenceDict.end() ? found->second : nullptr;
  }

 private:
  VP_DESCRIBED(PawnShopController);

  void Initialize();
  void OnMetZodida();
  void OnMechEnterShop();
  void OnMechExitShop();
  void OnPlayerExitShop();
  void EnterShopRLD();
  void OnOwnerTalkFinished(VPScriptedSequence& sequence, VPScriptedSequence::PlaybackState state);
  void PlayTurninSequence(Ref<RLDQuestRewardObj> rewardObj);
  void OnRewardSequenceComplete(VPScriptedSequence& sequence,
                                VPScriptedSequence::PlaybackState endState);
  void PlayProgressFollowUp();
  Routine C_FollowUp(Ref<VPConversationBeatData> conversation);
  void HandOverOar();
  Routine C_PlaySequence(Ref<VPScriptedSequence> sequence);
  void ResetDisplay();
  Routine C_ResetDisplay();
  void SetDoorLocked(bool locked);
  bool PlayerHasOar() const;
  bool HasStartedOarQuest() const;

  Ref<MechCollisionTrigger> _inPawnShopTrigger;
  Ref<RestrictionController> _restrictionController;
  Ref<PawnShopDoor> _door;
  Ref<MechCollisionTrigger> _onExitTrigger;
  Ref<Transform> _pawnDisplayItemParent;
  float _resetDuration = 3.0f;  // seconds for all the goods to fly home
  Curve _yPosResetCurve;
  Ref<NpcPawnShopOwner> _pawnShopOwner;
  Ref<NpcPawnShopRededu> _rededu;
  Ref<Transform> _rewardInspectionSpot;
  std::vector<Ref<Transform>> _turnInShelfPositions;
  Ref<SceneObject> _oarProp;
  Ref<PawnShopSequence_AfterTalkingWithVaridid> _weWantTheOarSequence;
  std::vector<Ref<PawnShopRewardObjSequence>> _rewardObjSequences;
  Ref<PawnShopReceiveOarSequence> _recieveOarSequence;
  std::vector<Ref<VPConversationBeatData>> _followUpConversations;
  Dialogues _dialogues;
  Ref<PawnShopBrotherFightController> _fightController;

  Ref<RLDQuestlineController> _questlineController;
  VPMilestone _activeMilestone = VPMilestone::NONE;
  std::vector<Ref<PawnShopDisplayObject>> _displayObjs;
  bool _isDisplayResetting = false;
  std::map<std::string, Ref<PawnShopRewardObjSequence>> _rewardObjSequenceDict;
  int _claimedTurnInSpots = 0;
  int _turnInsForNextGoal = 3;
  std::set<std::string> _turnedInRewards;
  bool _isMechInPawnShop = false;
  DialogueInstancePtr _activeDialogue;
};

}  // namespace vp
