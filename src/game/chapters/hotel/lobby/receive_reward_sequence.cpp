/*
 * Runs the reward scene as one coroutine, from handing over the reward to the elevator's
 * departure. Progress is recorded before the first yield, so an abort during the talk or the walks
 * doesn't lose it. Each walk reports through a shared flag that the body polls once a frame, and a
 * second routine carries the phone receiver to the hand while the call plays. Most props are
 * optional and their steps are skipped when null, but the globals and their sequence trigger must
 * be set.
 */
#include "game/chapters/hotel/lobby/receive_reward_sequence.h"

#include "engine/math/quat.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/navigation_map.h"
#include "game/npc/paths/pathfinding.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(ReceiveReward_MergeHotelSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_rewardObj, _usePhonePoint, _rewardConvoPart1, _iveGotIt, _onThePhoneConversation,
            _digitalLeatherConvo);
  VP_OPERATIONS(SaveQuestObjStatus);
}

namespace {

constexpr float kRewardDelay = 3.0f;
constexpr float kRewardAttentionHold = 4.0f;
// Both speeds are multiplied by the frame time to give the share of the remaining gap closed in
// that frame. At 0.02 s a frame, the receiver moves 0.1 of the way and turns 0.3 of the way.
constexpr float kReceiverFollowSpeed = 5.0f;
constexpr float kReceiverTurnSpeed = 15.0f;
constexpr int kLobbyPort = 0;
constexpr int kLeavingPort = 2;
constexpr float kAfterDoorsClose = 1.5f;

}  // namespace

// The reward stays hidden until SequenceBody switches it on to give it to the mech.
void ReceiveReward_MergeHotelSequence::InitializeInactive() {
  if (_rewardObj) _rewardObj->GetSceneObject()->SetActive(false);
}

void ReceiveReward_MergeHotelSequence::OnLoadedInitialize() {
  if (const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc(); ruzadideve && _usePhonePoint) {
    ruzadideve->SetInPosition(_usePhonePoint);
  }
  // The armed flag isn't part of the save, so it is set again here; the sequence then starts when
  // the mech next enters the lobby.
  LobbySequenceTrigger()->SetUseLobbyTrigger(true);
}

void ReceiveReward_MergeHotelSequence::SaveQuestObjStatus() {
  // From here the trigger's current sequence is the next one, and its queued hook has run while
  // this one still plays. Passing false leaves the lobby trigger unarmed unless that hook arms it.
  LobbySequenceTrigger()->QueueNextSequence(false);
  Questboard::SetFlag(MergeHotelQuestDiagram::GotReward);
  const std::shared_ptr<PlazaDestroyedSaveData> district =
      VPGameData::Restore<PlazaDestroyedSaveData>();
  // A district record may have no questline part yet; one is made so that the reward list below
  // exists.
  if (!district->QuestlineSaveData) {
    district->QuestlineSaveData = std::make_shared<RLDQuestlineControllerSaveData>();
  }
  auto& rewards = district->QuestlineSaveData->RewardObjectSaves;
  const std::string key = _rewardObj ? _rewardObj->GetKey() : std::string();
  bool found = false;
  // Every entry with this key is marked, and its pawn shop flag is left as it was. A new entry is
  // added only when none matched, so saving twice doesn't list the reward twice.
  for (const std::shared_ptr<RLDQuestRewardSaveData>& reward : rewards) {
    if (reward && reward->RewardKey == key) {
      reward->IsAquiredByPlayer = true;
      found = true;
    }
  }
  if (!found) {
    auto reward = std::make_shared<RLDQuestRewardSaveData>();
    reward->IsAquiredByPlayer = true;
    reward->IsTurnedIntoPawnShop = false;
    reward->RewardKey = key;
    rewards.push_back(std::move(reward));
  }
  // The slot's manager reads the district's whole record before it writes this one.
  district->MarkDirty();
}

Routine ReceiveReward_MergeHotelSequence::SequenceBody() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  const Ref<AnswerablePhone> phone = LobbyPhone();
  const Ref<NewElevatorController> elevator = Elevator();
  if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
  SaveQuestObjStatus();
  const Ref<NpcAttentionController> look =
      ruzadideve && ruzadideve->locomotion ? ruzadideve->locomotion->GetLookAt() : nullptr;
  if (look) look->SetLookAtMechEye();
  if (_rewardObj) {
    _rewardObj->GetSceneObject()->SetActive(true);
    _rewardObj->GiveToMechAndAwait(kRewardDelay, kRewardAttentionHold);
  }
  if (_rewardConvoPart1) co_yield _rewardConvoPart1->PlayAndAwait(this);

  if (phone) phone->SetRinging(true);
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
  // Played without a yield, so the walk to the phone begins while this line is spoken.
  if (_iveGotIt) _iveGotIt->Play(this);
  // The walks report into a flag that outlives an aborted body.
  auto arrived = std::make_shared<bool>(!(ruzadideve && ruzadideve->locomotion && _usePhonePoint));
  // The flag starts out true when there is nobody to walk or nowhere to go, so the wait below
  // falls straight through. The callback sets it whatever result it is given.
  if (!*arrived) {
    ruzadideve->locomotion->AssignMovementTask(VPSpatialTarget(_usePhonePoint), true,
                                               [arrived](bool) { *arrived = true; });
  }
  while (!*arrived) co_yield Wait::NextFrame();

  if (phone && phone->PhoneReceiver()) {
    const Ref<VPObject> receiver = phone->PhoneReceiver();
    // The receiver is let go, detached from its parent and made kinematic before the routine
    // starts, so that neither a holder, a parent nor physics moves it against the routine.
    receiver->DropMe();
    receiver->GetTransform()->SetParent(nullptr);
    if (receiver->rb) receiver->rb->SetKinematic(true);
    _holdPhoneRoutine = GlobalCoroutineContainer::AddThread(C_HoldPhone(), this);
  }
  if (phone) phone->SetRinging(false);
  if (_onThePhoneConversation) co_yield _onThePhoneConversation->PlayAndAwait(this);

  // The routine has to stop before the receiver returns to physics and is hung up, or it would go
  // on pulling it towards the hand.
  _holdPhoneRoutine.StopIfActive();
  if (phone && phone->PhoneReceiver() && phone->PhoneReceiver()->rb) {
    phone->PhoneReceiver()->rb->SetKinematic(false);
  }
  if (phone) phone->ForceHangUp();
  if (elevator) {
    // The elevator is put at the lobby at once, so that it is there when the doors open; the
    // player is kept out of this ride.
    elevator->GoToPortInstant(kLobbyPort);
    elevator->OpenDoors();
    elevator->SetCanPlayerEnter(false);
  }
  *arrived = true;
  // The flag was just set to true, so a missing character, elevator, target, map or path skips the
  // wait instead of hanging the sequence.
  if (ruzadideve && ruzadideve->locomotion && elevator && elevator->GetPassengerTargetA() &&
      LobbyNavMap()) {
    const std::shared_ptr<SimpleNavMap::NavPath> path =
        LobbyNavMap()->GetPath(ruzadideve->GetTransform()->GetPosition(),
                               elevator->GetPassengerTargetA()->GetPosition(), true);
    if (path) {
      // A new flag rather than the old one reset: the first walk's callback still holds the old
      // one, so a late report from it can't end this wait.
      arrived = std::make_shared<bool>(false);
      ruzadideve->locomotion->AssignSimpleNavPathTask(path, [arrived](bool) { *arrived = true; });
    }
  }
  while (!*arrived) co_yield Wait::NextFrame();

  if (elevator) elevator->GoToPort(kLeavingPort);
  co_yield Delay(kAfterDoorsClose);
  if (_digitalLeatherConvo) co_yield _digitalLeatherConvo->PlayAndAwait(this);
}

Routine ReceiveReward_MergeHotelSequence::C_HoldPhone() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  const Ref<NpcHand> hand = ruzadideve ? ruzadideve->GetMainHand() : nullptr;
  // The phone isn't checked here, because SequenceBody starts this routine only once it has found
  // a phone with a receiver.
  const Ref<VPObject> receiver = LobbyPhone()->PhoneReceiver();
  // Reaching the hand doesn't end the loop, since the receiver has to follow it for the whole
  // call; SequenceBody stops the routine afterwards.
  while (hand && hand->GetCloseToBodyAnchor() && receiver) {
    const Ref<Transform> anchor = hand->GetCloseToBodyAnchor();
    const Ref<Transform> held = receiver->GetTransform();
    held->SetPosition(
        Lerp(held->GetPosition(), anchor->GetPosition(), Time::Delta() * kReceiverFollowSpeed));
    held->SetRotation(
        Lerp(held->GetRotation(), anchor->GetRotation(), Time::Delta() * kReceiverTurnSpeed));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
