/*
 * Scripts four story beats in the pawn shop as coroutines that wait on dialogue and on flights. In
 * a turn-in the conversation leads: its actions call back into the sequence, which moves Rededu
 * and the reward while the talk goes on. The two handovers run in a fixed order instead, holding
 * an item before the mech between lines and then flying it over. Both beats about the oar keep the
 * shop door locked while they talk, and unlock it if they are aborted.
 */
#include "game/chapters/redlight/pawnshop/pawn_shop_sequences.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/characters/district/pawn_shop_people.h"
#include "game/core/components/motion/transform_motion_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/doors/pawn_shop_door.h"
#include "game/story/tasks/task_system.h"

namespace vp {

// The controller is not among the described fields here, unlike in the two oar beats; it arrives
// through Init.
VP_DESCRIBE(PawnShopRewardObjSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_rewardObj, _conversation);
  VP_OPERATIONS(SendRededuToReward, SendRededuToWhisper, SendRededuToIdle, SendRewardToTable,
                SendRewardToShelf);
}

VP_DESCRIBE(PawnShopReceiveOarSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_controller, _oarMotion, _dialogue0, _dialogue1);
}

VP_DESCRIBE(PawnShopReceiveFannyPackSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_fannypackRocket, _dialogue0, _dialogue1, _dialogue2);
}

VP_DESCRIBE(PawnShopSequence_AfterTalkingWithVaridid, VPSequenceBigCoroutine) {
  VP_FIELDS(_controller, _conversation);
}

namespace {

using Tasks = AllTaksEnum;

// SequenceBody ties each of these handles to the Send method of the same name, so a new action
// needs both a handle here and a subscription there.
const VPCustomDialogueActionHandle cda_sendRededuToReward("PAWN_Reward_SendRededuToReward",
                                                          "Sends Rededu to the turned in reward.");
const VPCustomDialogueActionHandle cda_sendRededuToWhisper(
    "PAWN_Reward_SendRededuToWhisper", "Sends Rededu to whisper in owner's ear.");
const VPCustomDialogueActionHandle cda_sendRededuToIdle("PAWN_Reward_SendRededuToIdle",
                                                        "Sends Rededu to idle position");
const VPCustomDialogueActionHandle cda_sendRewardToTable("PAWN_Reward_SendRewardToTable",
                                                         "Send reward to table for inspection");
const VPCustomDialogueActionHandle cda_sendRewardToShelf("PAWN_Reward_SendRewardToShelf",
                                                         "Send reward to shelf after accepting");

constexpr float kRewardFlight = 1.0f;  // seconds
constexpr float kRewardSpin = 1.0f;
constexpr float kOarSpin = 3.0f;
const Vec3 kOarSpinAxis(1.0f, 1.0f, 1.0f);
constexpr float kOarAhead = 1.0f;  // metres before the mech's eye
constexpr float kOarFollow = 0.7f;
constexpr float kOarShrink = 0.2f;  // of unit scale
constexpr float kOarShrinkTime = 0.3f;
constexpr float kPackAhead = 2.0f;
constexpr float kPackFollow = 1.0f;
constexpr float kAfterOwnerTalk = 1.5f;  // seconds

// A missing line becomes an empty routine, so a beat can wait on it like any other and simply
// moves on.
RoutineHandle Say(const Ref<VPDialogueData>& line, bool clearQueue = false) {
  return line ? line->PlayAndAwait(clearQueue) : GlobalCoroutineContainer::EmptyCoroutine();
}

void SetDoorLocked(const Ref<PawnShopController>& controller, bool locked) {
  if (controller && controller->Door()) controller->Door()->SetDoorState(locked);
}

}  // namespace

// --- A turn-in ---

void PawnShopRewardObjSequence::Init(Ref<PawnShopController> controller,
                                     Ref<RLDQuestRewardObj> rewardObj) {
  // Must come before the sequence plays: without a controller the Send methods return at once, and
  // the conversation runs with nobody and nothing moving. It also replaces any reward set through
  // the described field.
  _controller = controller;
  _rewardObj = rewardObj;
}

std::string PawnShopRewardObjSequence::RewardKey() const {
  return _rewardObj ? _rewardObj->GetKey() : std::string();
}

Routine PawnShopRewardObjSequence::SequenceBody() {
  co_yield Wait::NextFrame();
  // The subscriptions have to be in place before the conversation starts, since its actions are
  // what move Rededu and the reward. Their handlers capture this sequence, so they are dropped
  // again at the end of the body.
  dgSubscriptions.AddGlobalSubscription(cda_sendRededuToReward, false,
                                        [this](const auto&) { SendRededuToReward(); });
  dgSubscriptions.AddGlobalSubscription(cda_sendRededuToWhisper, false,
                                        [this](const auto&) { SendRededuToWhisper(); });
  dgSubscriptions.AddGlobalSubscription(cda_sendRededuToIdle, false,
                                        [this](const auto&) { SendRededuToIdle(); });
  dgSubscriptions.AddGlobalSubscription(cda_sendRewardToTable, false,
                                        [this](const auto&) { SendRewardToTable(); });
  dgSubscriptions.AddGlobalSubscription(cda_sendRewardToShelf, false,
                                        [this](const auto&) { SendRewardToShelf(); });
  if (_conversation) co_yield _conversation->PlayAndAwait(this);

  // Three rewards each complete a task of their own, and only once the conversation has returned.
  // Any other key, including the empty one of a missing reward, completes none here.
  const std::string key = RewardKey();
  if (key == "canofcoins") {
    TaskSystem::TaskWasCompleted(Tasks::Museum_Trade_the_Can_to_the_Broker, Time::Now());
  } else if (key == "pizzatopping") {
    TaskSystem::TaskWasCompleted(Tasks::Vizaru_Trade_the_Pizza_Topping, Time::Now());
  } else if (key == "feather") {
    TaskSystem::TaskWasCompleted(Tasks::Zor_Trade_in_the_Feather, Time::Now());
  }
  co_yield Wait::NextFrame();
  dgSubscriptions.UnsubscribeAll();
}

void PawnShopRewardObjSequence::SendRededuToReward() {
  if (_controller && _controller->Rededu()) _controller->Rededu()->SendRededuToItemInspection();
}

void PawnShopRewardObjSequence::SendRededuToWhisper() {
  if (!_controller || !_controller->Rededu() || !_controller->PawnShopOwner()) return;
  _controller->Rededu()->SendRededuToTarget(_controller->PawnShopOwner()->GetWhisperPosition());
}

void PawnShopRewardObjSequence::SendRededuToIdle() {
  if (_controller && _controller->Rededu()) _controller->Rededu()->SendRededuToIdle();
}

// The reward is switched on and placed at the mech first, so that its one-second flight to the
// inspection spot starts from there. Without a rocket it stays at the mech.
void PawnShopRewardObjSequence::SendRewardToTable() {
  if (!_rewardObj || !_controller) return;
  _rewardObj->GetSceneObject()->SetActive(true);
  _rewardObj->GetTransform()->SetPosition(RLDQuestRewardObj::OnMechPosition());
  if (const Ref<TransformMotionHelper> rocket = _rewardObj->GetRocket()) {
    rocket->SetMoveToTargetOverDuration(_controller->RewardInspectionSpot(), kRewardFlight);
    rocket->SetRotateInPlace(Vec3::Up(), RelativeTo::Self, kRewardSpin);
  }
}

void PawnShopRewardObjSequence::SendRewardToShelf() {
  if (!_rewardObj || !_controller) return;
  // Each call claims a spot, even when there is no rocket to fly the reward there, so a
  // conversation should raise this action once per turn-in.
  const Ref<Transform> spot = _controller->GetNextTurnInSpot();
  if (const Ref<TransformMotionHelper> rocket = _rewardObj->GetRocket()) {
    if (spot) rocket->SetMoveToTargetOverDuration(spot, kRewardFlight);
    rocket->ClearRotateInPlace();
  }
}

// --- The oar ---

Routine PawnShopReceiveOarSequence::SequenceBody() {
  SetDoorLocked(_controller, true);
  co_yield Say(_dialogue0);
  if (_oarMotion) {
    // None of these three motions is awaited: the oar spins, shrinks and hangs a metre ahead while
    // the second line plays.
    _oarMotion->SetRotateInPlace(kOarSpinAxis, RelativeTo::World, kOarSpin);
    _oarMotion->HoldInMechAttention(kOarAhead, kOarFollow);
    _oarMotion->LerpToScale(kOarShrinkTime, kOarShrink);
  }
  co_yield Say(_dialogue1, true);
  if (_oarMotion) {
    // The flight is awaited because the next step hides the oar; without the wait it would vanish
    // before reaching the mech.
    co_yield _oarMotion->SetMoveToPositionOverDuration(TransformMotionHelper::GetOnMechPosition(),
                                                       kRewardFlight);
    _oarMotion->GetSceneObject()->SetActive(false);
  }
  SetDoorLocked(_controller, false);
}

// An abort can stop the body before its closing unlock, which would leave the door shut.
void PawnShopReceiveOarSequence::CleanUpSequence() {
  // A finished beat has unlocked it; what the shop starts next may have locked it again.
  if (playbackState == PlaybackState::Aborted) SetDoorLocked(_controller, false);
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- The fanny pack ---

Routine PawnShopReceiveFannyPackSequence::SequenceBody() {
  // Unlike the oar, the pack is held two metres ahead at its own scale, and the door is left
  // alone. The last line starts only after the pack has flown to the mech and been hidden.
  co_yield Say(_dialogue0);
  if (_fannypackRocket) {
    _fannypackRocket->SetRotateInPlace(Vec3::Up(), RelativeTo::Self, kRewardSpin);
    _fannypackRocket->HoldInMechAttention(kPackAhead, kPackFollow);
  }
  co_yield Say(_dialogue1);
  if (_fannypackRocket) {
    co_yield _fannypackRocket->SetMoveToPositionOverDuration(
        TransformMotionHelper::GetOnMechPosition(), kRewardFlight);
    _fannypackRocket->GetSceneObject()->SetActive(false);
  }
  co_yield Say(_dialogue2);
}

// --- The owner's first word on the oar ---

Routine PawnShopSequence_AfterTalkingWithVaridid::SequenceBody() {
  SetDoorLocked(_controller, true);
  if (_conversation) co_yield _conversation->PlayAndAwait(this);
  // The door opens as soon as the talk ends, before the pause, so the mech may already be leaving
  // when the task is added 1.5 seconds later.
  SetDoorLocked(_controller, false);
  co_yield Delay(kAfterOwnerTalk);
  TaskSystem::AddTask(Tasks::RLD_Help_Citizens, Time::Now(), TaskSystem::kAppend);
}

// Cut short during the closing pause, the beat unlocks a door it has already unlocked, and the
// task to help the citizens is not added.
void PawnShopSequence_AfterTalkingWithVaridid::CleanUpSequence() {
  // A finished beat has unlocked it; what the shop starts next may have locked it again.
  if (playbackState == PlaybackState::Aborted) SetDoorLocked(_controller, false);
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
