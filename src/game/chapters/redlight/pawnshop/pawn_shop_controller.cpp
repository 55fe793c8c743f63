/*
 * Runs the pawn shop: the turn-in of quest rewards, the hand-over of the oar, the door and the
 * goods on display. A load comes in through OnSetMilestone, then the rewards and OnSceneLoaded,
 * which ends in Initialize; the milestone must be known by then. Entering the shop starts a talk
 * or a turn-in, and each finished turn-in leads to the next one, to a follow-up talk or to the
 * oar. The reward flags, the set of turned-in keys and the door lock are shared by these steps, so
 * every path that locks the door has to be followed to its end when it is changed.
 */
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/pawnshop/brother_fights.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_display_object.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_sequences.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/pawn_shop_people.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/doors/pawn_shop_door.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(PawnShopController::Dialogues) { VP_FIELDS(BeforeOarDialogues); }

VP_DESCRIBE(PawnShopController, Component) {
  VP_FIELDS(_inPawnShopTrigger, _restrictionController, _door, _onExitTrigger,
            _pawnDisplayItemParent, _resetDuration, _yPosResetCurve, _pawnShopOwner, _rededu,
            _rewardInspectionSpot, _turnInShelfPositions, _oarProp);
  VP_FIELDS(_weWantTheOarSequence, _rewardObjSequences, _recieveOarSequence, _followUpConversations,
            _dialogues, _fightController);
  VP_OPERATIONS(TryPlayQuestlineCompleteSequence, EnterShopToZodida);
  VP_READOUT("turnedIn", self.TurnedInCount());
  VP_READOUT("isMechInPawnShop", self.IsMechInPawnShop());
}

namespace {

using State = VPScriptedSequence::PlaybackState;

// The number of turned-in rewards that earns the oar in the district milestone.
constexpr int kTurnInsAtTheDistrict = 2;
/// Seconds that the hand-over waits for the stage, which a talk elsewhere may hold as the last
/// reward is traded in, before the oar goes to the player unseen.
constexpr float kHandOverPatience = 20.0f;

}  // namespace

// --- Load ---

void PawnShopController::OnSetMilestone(VPMilestone milestone) {
  // Initialize chooses the turn-in goal and the oar prop by this, and entering the shop branches
  // on it.
  _activeMilestone = milestone;
  // The first call of every load: the shelves fill again from the first spot.
  _claimedTurnInSpots = 0;
}

void PawnShopController::LoadInRewardObject(Ref<RLDQuestRewardObj> rewardObj) {
  // The reward is switched on even when no shelf spot is found; it then stays where the scene put
  // it.
  if (!rewardObj) return;
  const Ref<Transform> spot = GetNextTurnInSpot();
  rewardObj->GetSceneObject()->SetActive(true);
  if (!spot) return;
  rewardObj->GetTransform()->SetPosition(spot->GetPosition());
  rewardObj->GetTransform()->SetRotation(spot->GetRotation());
}

void PawnShopController::OnSceneLoaded(Ref<RLDQuestlineController> questlineController) {
  _questlineController = questlineController;
  // Rebuilds the set of turned-in keys from the rewards' own flags, so that progress made before
  // this load counts towards the goal.
  for (const Ref<RLDQuestRewardObj>& reward : _questlineController->GetRewardObjs()) {
    if (reward && reward->GetIsTurnedIntoPawnShop()) _turnedInRewards.insert(reward->GetKey());
  }
  if (_rededu) {
    // Rededu is hidden until the player has met Zodida. If that happens while the scene is loaded,
    // the event brings him in without a reload.
    const bool met = _questlineController->GetHasMetWithZodida();
    _rededu->GetSceneObject()->SetActive(met);
    if (!met)
      _questlineController->OnMeetWithZodida.AddUnique(*this, &PawnShopController::OnMetZodida);
  }
  Initialize();
}

void PawnShopController::OnMetZodida() {
  if (_questlineController) {
    _questlineController->OnMeetWithZodida.Remove(*this, &PawnShopController::OnMetZodida);
  }
  if (_rededu) _rededu->GetSceneObject()->SetActive(true);
}

// May run more than once on the same objects: handlers are added uniquely, the dictionary keeps
// existing entries, and the display list is rebuilt.
void PawnShopController::Initialize() {
  if (_door) _door->Initialize();
  if (_pawnShopOwner) _pawnShopOwner->Initialize(this);
  if (_rededu) _rededu->Initialize(this);
  if (_fightController) _fightController->Initialize();
  if (_restrictionController) {
    // The jump restriction is prepared here but stays off; OnMechEnterShop and OnMechExitShop
    // switch it.
    _restrictionController->SetEnabled(false);
    _restrictionController->SetRestriction(VPRestrictableAbility::MechJump);
  }
  if (_inPawnShopTrigger) {
    _inPawnShopTrigger->OnPlayerEnter.AddUnique(*this, &PawnShopController::OnMechEnterShop);
    _inPawnShopTrigger->OnPlayerExit.AddUnique(*this, &PawnShopController::OnMechExitShop);
  }
  if (_onExitTrigger) {
    _onExitTrigger->OnPlayerEnter.AddUnique(*this, &PawnShopController::OnPlayerExitShop);
    // Stays off until HandOverOar, so that leaving the shop before then does not lock the door.
    _onExitTrigger->GetSceneObject()->SetActive(false);
  }
  SetDoorLocked(false);
  for (const Ref<PawnShopRewardObjSequence>& sequence : _rewardObjSequences) {
    if (!sequence) continue;
    // With two sequences for the same reward key, the first in the list is kept.
    _rewardObjSequenceDict.try_emplace(sequence->RewardKey(), sequence);
  }
  if (_activeMilestone == VPMilestone::_210_PlazaDestroyed_ToZodida) {
    if (_oarProp) _oarProp->SetActive(false);
  } else if (_activeMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) {
    _turnInsForNextGoal = kTurnInsAtTheDistrict;
    // The prop stands in the shop only as long as the player does not have the oar.
    if (_oarProp) _oarProp->SetActive(!PlayerHasOar());
  }
  _displayObjs.clear();
  if (!_pawnDisplayItemParent) return;
  // The scene may still be loading, its root inactive: the goods are those switched on.
  for (const Ref<VPObject>& item :
       _pawnDisplayItemParent->FindAllInChildren<VPObject>(Search::IncludeInactive)) {
    if (!item->GetSceneObject()->IsActiveSelf()) continue;
    // Goods on display must not be used up by the player.
    item->isConsumable = false;
    // A second load of the scene finds the goods already marked.
    Ref<PawnShopDisplayObject> display = item->FindComponent<PawnShopDisplayObject>();
    if (!display) display = item->GetSceneObject()->AddComponent<PawnShopDisplayObject>();
    display->Init(item, _yPosResetCurve);
    _displayObjs.push_back(display);
  }
}

Ref<Transform> PawnShopController::GetNextTurnInSpot() {
  if (_turnInShelfPositions.empty()) {
    Log::Warning("{}: _turnInShelfPositions is empty, so a reward has nowhere to go",
                 GetSceneObject()->GetPath());
    ++_claimedTurnInSpots;
    return nullptr;
  }
  // More rewards than spots share the last one. With 3 spots, claims 0, 1, 2 and 3 give spots 0,
  // 1, 2 and 2.
  const int last = static_cast<int>(_turnInShelfPositions.size()) - 1;
  const Ref<Transform> spot =
      _turnInShelfPositions[static_cast<size_t>(std::clamp(_claimedTurnInSpots, 0, last))];
  ++_claimedTurnInSpots;
  return spot;
}

// --- The flags ---

bool PawnShopController::PlayerHasOar() const {
  return _questlineController && _questlineController->GetPlayerHasOar();
}

bool PawnShopController::HasStartedOarQuest() const {
  return _questlineController && _questlineController->GetHasStartedOarQuest();
}

void PawnShopController::SetDoorLocked(bool locked) {
  if (_door) _door->SetDoorState(locked);
}

// --- Coming in ---

void PawnShopController::OnMechEnterShop() {
  // Jumping is restricted and the owner looks at the mech in every milestone; the district
  // milestone alone goes on to talks and turn-ins.
  _isMechInPawnShop = true;
  if (_restrictionController) _restrictionController->SetEnabled(true);
  if (_pawnShopOwner && _pawnShopOwner->locomotion && _pawnShopOwner->locomotion->GetLookAt()) {
    _pawnShopOwner->locomotion->GetLookAt()->SetLookAtMechEye(false);
  }
  switch (_activeMilestone) {
    case VPMilestone::_210_PlazaDestroyed_ToZodida:
      break;
    case VPMilestone::_150_PlazaDestroyed_RedLightDistrict:
      EnterShopRLD();
      break;
    default:
      Log::Info("Entering Pawn Shop in wrong milestone: {0}", _activeMilestone);
      break;
  }
}

void PawnShopController::EnterShopRLD() {
  // With the oar handed over, the shop has nothing more to say on entering.
  if (PlayerHasOar()) return;
  if (HasStartedOarQuest()) {
    if (_rededu) {
      _rededu->GetSceneObject()->SetActive(true);
      _rededu->SendRededuToIdle();
    }
    // After the first meeting, entering leads straight to the turn-in. On the first visit the
    // owner's talk comes before it, and OnOwnerTalkFinished does the check.
    if (_questlineController->GetHasMetWithPawnshopOwner()) {
      CheckForObjectToTurnIn();
      return;
    }
    if (_weWantTheOarSequence) {
      _weWantTheOarSequence->TryStartSequence(false);
      _weWantTheOarSequence->onFinishPlaying.AddUnique(*this,
                                                       &PawnShopController::OnOwnerTalkFinished);
    }
    // Set when the talk is started, not when it ends, so a second entry takes the turn-in branch
    // above. The brothers' fight controller waits for this same meeting before it arms a quarrel.
    _questlineController->SetHasMetWithPawnshopOwner(true);
    return;
  }
  const Ref<VPStageManager> stage = VPStageManager::Find();
  // The idle line is played outside the stage, so it must not speak over a running sequence.
  if (stage && stage->IsPlayingSequence()) return;
  const auto& lines = _dialogues.BeforeOarDialogues;
  if (lines.empty()) return;
  if (const Ref<VPDialogueData>& line = lines[static_cast<size_t>(Random::Index(lines.size()))]) {
    _activeDialogue = line->PlayImmediately();
  }
}

void PawnShopController::OnOwnerTalkFinished(VPScriptedSequence& /*sequence*/,
                                             VPScriptedSequence::PlaybackState /*state*/) {
  CheckForObjectToTurnIn();
}

// --- Turn-ins ---

bool PawnShopController::CheckForObjectToTurnIn() {
  // Takes one reward per call and returns true if it took one. Further rewards follow through
  // PlayProgressFollowUp, so their sequences play one after another.
  if (TurnedInCount() >= _turnInsForNextGoal || !_questlineController) return false;
  for (const Ref<RLDQuestRewardObj>& reward : _questlineController->GetRewardObjs()) {
    if (!reward || !reward->GetIsAquiredByPlayer() || reward->GetIsTurnedIntoPawnShop()) continue;
    // The key goes in before the sequence plays, so the progress check afterwards already includes
    // this reward.
    _turnedInRewards.insert(reward->GetKey());
    PlayTurninSequence(reward);
    return true;
  }
  return false;
}

void PawnShopController::PlayTurninSequence(Ref<RLDQuestRewardObj> rewardObj) {
  rewardObj->SetIsTurnedIntoPawnShop(true);
  const auto found = _rewardObjSequenceDict.find(rewardObj->GetKey());
  // A reward without a sequence is still turned in; it goes directly to the follow-up, and the
  // door is not locked for it.
  if (found == _rewardObjSequenceDict.end() || !found->second) {
    PlayProgressFollowUp();
    return;
  }
  const Ref<PawnShopRewardObjSequence> sequence = found->second;
  SetDoorLocked(true);
  sequence->Init(this, rewardObj);
  // Heard after the stage manager, which must know the turn-in over before a next one starts.
  sequence->TryStartSequence(true);
  sequence->onFinishPlaying.AddUnique(*this, &PawnShopController::OnRewardSequenceComplete);
}

void PawnShopController::OnRewardSequenceComplete(VPScriptedSequence& /*sequence*/,
                                                  VPScriptedSequence::PlaybackState endState) {
  // A turn-in cut short plays no follow-up, but must not shut the mech in.
  SetDoorLocked(false);
  // The reward keeps its turned-in flag. The next entry into the shop checks for further rewards.
  if (endState == State::Aborted) return;
  PlayProgressFollowUp();
}

// Chooses what comes after a turn-in. With a goal of 2, the first reward leads to the second if
// the player already has it, and otherwise to _followUpConversations[0]; the second reward leads
// to the oar.
void PawnShopController::PlayProgressFollowUp() {
  if (TurnedInCount() >= _turnInsForNextGoal) {
    if (_activeMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) HandOverOar();
    return;
  }
  if (CheckForObjectToTurnIn()) return;
  Questboard::SetFlag(VarididQuestDiagram::NeedMoreTreasure);
  // The conversations are counted from 0 and the turn-ins from 1.
  const int index = TurnedInCount() - 1;
  if (index < 0 || index >= static_cast<int>(_followUpConversations.size())) {
    Log::Error("Follow Up Index Out Of Range: {0}", index);
    return;
  }
  const Ref<VPConversationBeatData>& followUp = _followUpConversations[static_cast<size_t>(index)];
  if (!followUp) {
    Log::Error("Follow Up for index {0} is null", index);
    return;
  }
  GlobalCoroutineContainer::AddThread(C_FollowUp(followUp), this);
}

Routine PawnShopController::C_FollowUp(Ref<VPConversationBeatData> conversation) {
  // Keeps the mech inside while the talk plays. The check at the end picks up a reward that became
  // available in the meantime.
  SetDoorLocked(true);
  co_yield conversation->PlayAndAwait(this);
  SetDoorLocked(false);
  CheckForObjectToTurnIn();
}

// --- The oar ---

void PawnShopController::TryPlayQuestlineCompleteSequence() {
  // Lets the hand-over be triggered by hand as an operation, with no regard to the number of
  // rewards turned in.
  if (_activeMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) HandOverOar();
}

void PawnShopController::HandOverOar() {
  if (PlayerHasOar()) return;
  SetDoorLocked(true);
  // Set before the sequence starts, so that a second call returns at the top and the oar does not
  // depend on the stage becoming free.
  _questlineController->SetPlayerHasOar(true);
  // From now on, leaving through this trigger locks the shop behind the player.
  if (_onExitTrigger) _onExitTrigger->GetSceneObject()->SetActive(true);
  GlobalCoroutineContainer::AddThread(C_PlaySequence(_recieveOarSequence), this);
}

Routine PawnShopController::C_PlaySequence(Ref<VPScriptedSequence> sequence) {
  // Refused while another beat holds the stage, it asks again until that one is over, so that the
  // player sees the oar handed over and hears what is said of it.
  bool started = sequence && sequence->TryStartSequence(false);
  // Asks once a frame for up to 20 seconds. Without a sequence the loop is skipped and the door
  // opens at once.
  for (float waited = 0.0f; sequence && !started && waited < kHandOverPatience;
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
    started = sequence->TryStartSequence(false);
  }
  if (!started) {
    Log::Info("Failed To Start Sequence?");
    // The oar is the player's all the same; the shop must not keep the mech in.
    SetDoorLocked(false);
    co_return;
  }
  while (sequence && sequence->IsPlayingOrPaused()) co_yield Wait::NextFrame();
}

// --- Leaving ---

void PawnShopController::OnPlayerExitShop() {
  // The shop closes for good in this visit once the player walks out with the oar.
  if (PlayerHasOar() && _door) SetDoorLocked(true);
}

void PawnShopController::OnMechExitShop() {
  // Cuts off the idle line from EnterShopRLD, which would otherwise go on after the mech has left.
  if (_activeDialogue && _activeDialogue->IsPlayingOrInterrupted()) _activeDialogue->Stop();
  _isMechInPawnShop = false;
  if (_restrictionController) _restrictionController->SetEnabled(false);
  if (_pawnShopOwner && _pawnShopOwner->locomotion && _pawnShopOwner->locomotion->GetLookAt()) {
    _pawnShopOwner->locomotion->GetLookAt()->ClearTarget();
  }
  ResetDisplay();
}

void PawnShopController::ResetDisplay() {
  // A reset already under way is left to finish, since a second one would move the same goods at
  // the same time.
  if (_isDisplayResetting) return;
  GlobalCoroutineContainer::AddThread(C_ResetDisplay(), this);
}

Routine PawnShopController::C_ResetDisplay() {
  _isDisplayResetting = true;
  std::vector<Ref<PawnShopDisplayObject>> moving;
  for (const Ref<PawnShopDisplayObject>& display : _displayObjs) {
    // Goods for which InitializeReset returns false take no part in the movement; if that holds
    // for all, the timed loop is skipped.
    if (display && display->InitializeReset(true)) moving.push_back(display);
  }
  if (!moving.empty()) {
    // TickReset gets the time in halves of the duration, so it rises from just above 0 to just
    // over 2. With a duration of 4 seconds, 1 second gives 0.5, 2 seconds give 1 and 4 seconds
    // give 2.
    const float halfDuration = _resetDuration * 0.5f;
    for (float timer = 0.0f; timer <= _resetDuration;) {
      timer += Time::Delta();
      for (const Ref<PawnShopDisplayObject>& display : moving) {
        if (display) display->TickReset(timer / halfDuration);
      }
      co_yield Wait::NextFrame();
    }
  }
  // Every display is told, including those that did not move. The flag is cleared after that, so a
  // new reset cannot begin before the goods are settled.
  for (const Ref<PawnShopDisplayObject>& display : _displayObjs) {
    if (display) display->OnResetComplete();
  }
  _isDisplayResetting = false;
}

}  // namespace vp
