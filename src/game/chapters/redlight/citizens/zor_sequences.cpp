/*
 * Plays the conversations in which Zor sends the player for Melba and later takes her back. Each
 * sequence body is a coroutine that speaks, sets questboard flags and tasks, and reports its step
 * to ZorQuestline, which arms what follows. The long and short introduction and the ending report
 * their step before their last conversation, so progress does not depend on the player staying to
 * listen. Reminder barks, their cooldown and the flight of Melba's piece run as separate threads
 * in the global container.
 */
#include "game/chapters/redlight/citizens/zor_sequences.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/citizens/mech_turn_toward_npc.h"
#include "game/chapters/redlight/citizens/zor_questline.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/characters/district/base_rld_vpnpc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(ZorSequence_Intro, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_IntroConvo, questActiveObjects, _backTrigger, _barkBackWithNoVizaru, canTryAfterSec,
            canTryInterrupt);
}

VP_DESCRIBE(ZorSequenceLS_Intro, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_introImportant, _introExtra, _backNoMelbaBark, noMelbaReminderTirgger, _vennspopMsg);
  VP_READOUT("hasSaidImportant", self.HasSaidImportant());
}

VP_DESCRIBE(ZorSequence_Intro_LongShort, BaseRLDQuestSequenceLongShortBase) {}

VP_DESCRIBE(ZorSequence_Ending, BaseRLDQuestSequenceBase) {
  VP_FIELDS(endConversation, zorRLD, pieceToHand, handInPieceGoal, pieceShrinkCurve);
  VP_OPERATIONS(GiveMelba, ZorGivesFeather);
}

namespace {

using Tasks = AllTaksEnum;
using Steps = ZorQuestline::Steps;

const VPCustomDialogueActionHandle cda_HandsOverFeather("GAZEBO_FeatherReward",
                                                        "Zor gives reward to player");
const VPCustomDialogueActionHandle cda_HandOverMelba("GAZEBO_GiveMelba", "Roro Gives Melba");

constexpr float kReminderDelay = 3.0f;  // seconds
constexpr float kPieceAboveEye = 1.5f;  // metres
constexpr float kFeatherDelay = 1.0f;   // seconds
constexpr float kFeatherHold = 3.0f;    // seconds

// Does nothing for a null NPC, so callers can pass on the result of a missing questline unchecked.
void LookAtMech(const Ref<VPNpc>& npc) {
  if (npc && npc->locomotion && npc->locomotion->GetLookAt()) {
    npc->locomotion->GetLookAt()->SetLookAtMechEye(false);
  }
}

void PostFromZor(const std::string& text) {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(text, Notification::Avatar::Zor, false);
  }
}

}  // namespace

// --- The plain introduction ---

void ZorSequence_Intro::OnSetActive() {
  // These objects stay hidden until SequenceBody shows them after the conversation.
  if (questActiveObjects) questActiveObjects->SetActive(false);
}

Ref<VPScriptedSequence> ZorSequence_Intro::ExecuteSequenceStart() {
  if (_backTrigger) {
    // Removing the handler first keeps a single subscription when the sequence is started more
    // than once; otherwise one entry would call OnBackTrigger several times.
    _backTrigger->UnsubscribeFromPrimaryEvent(*this, &ZorSequence_Intro::OnBackTrigger);
    _backTrigger->SubscribeToPrimaryEvent(*this, &ZorSequence_Intro::OnBackTrigger);
    // The trigger stays off until the introduction has been heard, so the bark for coming back
    // cannot cut into it.
    _backTrigger->GetSceneObject()->SetActive(false);
  }
  return BaseRLDQuestSequence<ZorQuestline>::ExecuteSequenceStart();
}

Routine ZorSequence_Intro::SequenceBody() {
  const Ref<ZorQuestline> questline = GetQuestline();
  const Ref<VPNpc> zor = questline ? questline->Zor() : nullptr;
  LookAtMech(zor);
  // The restriction covers only the turn toward Zor. It is lifted before the conversation starts,
  // so the player listens with the abilities back.
  if (questline) questline->SetRestricted(true);
  co_yield TurnMechTowardNpc(this, zor);
  GiveMechBackFromTurn();
  if (questline) questline->SetRestricted(false);
  if (_IntroConvo) co_yield _IntroConvo->PlayAndAwait(this);

  if (questActiveObjects) questActiveObjects->SetActive(true);
  if (_backTrigger) _backTrigger->GetSceneObject()->SetActive(true);
  Questboard::SetFlag(ZorQuestDiagram::MetZor);
  if (questline) questline->SetStepComplete(Steps::Intro);
}

void ZorSequence_Intro::OnBackTrigger() {
  if (canTryInterrupt) GlobalCoroutineContainer::AddThread(C_BackBark(), this);
}

Routine ZorSequence_Intro::C_BackBark() {
  // Closing the gate before the wait is what makes the cooldown work. With the default 5 seconds,
  // an entry at 0 barks, one at 3 is ignored and one at 6 barks again. The gate closes for that
  // time even if no bark is assigned.
  canTryInterrupt = false;
  // The instance is made on first use and then kept for later entries.
  if (!backBark && _barkBackWithNoVizaru) backBark = _barkBackWithNoVizaru->MakeInstance();
  if (backBark) backBark->TryInterrupt(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(canTryAfterSec, this);
  canTryInterrupt = true;
}

// --- The long and short introduction ---

void ZorSequenceLS_Intro::OnStartTrigger() {
  // Once the important part has been said, entering the start trigger again is ignored, so the
  // introduction does not replay.
  if (!_hasSaidImportant) BaseRLDQuestSequence<ZorQuestline>::OnStartTrigger();
}

Routine ZorSequenceLS_Intro::SequenceBody() {
  const Ref<ZorQuestline> questline = GetQuestline();
  LookAtMech(questline ? questline->Zor() : nullptr);
  if (_introImportant) {
    // The instance is kept in a member and polled each frame so that AbortSequence can reach it
    // and stop it in mid-sentence.
    _mainConvoInstance = _introImportant->Play(this);
    while (_mainConvoInstance->IsPlaying()) co_yield Wait::NextFrame();
  }
  Questboard::SetFlag(ZorQuestDiagram::MetZor);
  // The step completes between the two conversations: from here the gazebo is armed and the extra
  // lines are optional. The flag that follows makes OnAbort treat a walk-out as a finish.
  if (questline) questline->SetStepComplete(Steps::Intro);
  _hasSaidImportant = true;
  if (_introExtra) {
    _mainConvoInstance = _introExtra->Play(this);
    while (_mainConvoInstance->IsPlaying()) co_yield Wait::NextFrame();
  }
  TaskSystem::AddTask(Tasks::Zor_Find_Melba, Time::Now(), TaskSystem::kAppend);
  GlobalCoroutineContainer::AddThread(C_NoMelbaReminder(), this);
}

// Used on a load at the gazebo step, where SequenceBody does not run: it starts only the reminder,
// while the questline restores the task itself.
void ZorSequenceLS_Intro::HasHeardIntro() {
  GlobalCoroutineContainer::AddThread(C_NoMelbaReminder(), this);
}

Routine ZorSequenceLS_Intro::C_NoMelbaReminder() {
  if (_backNoMelbaBark) noMelbaInstance = _backNoMelbaBark->MakeInstance();
  // The pause comes before the trigger is switched on and its handler added, so a player still
  // standing by Zor is not reminded the moment she stops talking.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kReminderDelay, this);
  if (noMelbaReminderTirgger && !noMelbaReminderTirgger->GetSceneObject()->IsActiveSelf()) {
    noMelbaReminderTirgger->GetSceneObject()->SetActive(true);
  }
  PostMessage();
  if (noMelbaReminderTirgger) {
    // Both SequenceBody and HasHeardIntro can start this routine, hence AddUnique instead of a
    // plain add.
    noMelbaReminderTirgger->OnPlayerEnter.AddUnique(*this,
                                                    &ZorSequenceLS_Intro::PlayerEntersNoMelba);
  }
}

void ZorSequenceLS_Intro::PlayerEntersNoMelba() {
  // An instance that is already playing is left alone, so going in and out of the trigger does not
  // restart the line.
  if (noMelbaInstance && !noMelbaInstance->IsPlaying()) noMelbaInstance->TryInterrupt(false);
}

void ZorSequenceLS_Intro::PostMessage() const { PostFromZor(_vennspopMsg); }

void ZorSequenceLS_Intro::AbortSequence() {
  // The conversation is stopped by hand before the base class aborts, since it was started with
  // Play and is held here.
  if (_mainConvoInstance && _mainConvoInstance->IsPlaying()) _mainConvoInstance->Stop();
  BaseRLDQuestSequence<ZorQuestline>::AbortSequence();
  // A walk-out after what matters has finished it, inside the abort.
  if (playbackState != PlaybackState::FinishedSuccess) playbackState = PlaybackState::NotPlaying;
}

void ZorSequenceLS_Intro::OnAbort() {
  // Leaving before the important part is over returns here, so the sequence ends as NotPlaying and
  // OnStartTrigger still lets it begin again. Leaving during the extra part marks it finished and
  // sends the wrist message at once.
  if (!_hasSaidImportant) return;
  MarkFinished();
  PostMessage();
}

// --- The ending ---

void ZorSequence_Ending::WhenStarted() {
  BaseRLDQuestSequence<ZorQuestline>::WhenStarted();
  // Melba's piece stays hidden until the dialogue reaches the hand-over and C_GiveMelba shows it.
  if (pieceToHand) pieceToHand->GetSceneObject()->SetActive(false);
}

bool ZorSequence_Ending::ArePrerequisitesMet() {
  return !_hasBeenSeen && BaseRLDQuestSequence<ZorQuestline>::ArePrerequisitesMet();
}

Routine ZorSequence_Ending::SequenceBody() {
  // Set before anything can suspend, so ArePrerequisitesMet refuses a second run even if this one
  // is cut short.
  _hasBeenSeen = true;
  const Ref<ZorQuestline> questline = GetQuestline();
  const Ref<VPNpc> zor = questline ? questline->Zor() : nullptr;
  if (zor && zor->dialogueSource) {
    // Both actions are subscribed before endConversation plays, because its dialogue is what
    // raises them. The callbacks capture this, and CleanUpSequence drops them.
    dgSubscriptions.AddSubscription(cda_HandOverMelba, zor->dialogueSource, false,
                                    [this](const auto&) { GiveMelba(); });
    dgSubscriptions.AddSubscription(cda_HandsOverFeather, zor->dialogueSource, false,
                                    [this](const auto&) { ZorGivesFeather(); });
  }
  if (questline && questline->GetRewardObj()) {
    // Ownership, flag, tasks and step are all settled before the first line is spoken. The feather
    // that ZorGivesFeather brings out later is the visible part of a reward already granted.
    questline->GetRewardObj()->SetIsAquiredByPlayer(true);
  } else {
    Log::Warning("No Reward Obj on Zor Questline?");
  }
  Questboard::SetFlag(ZorQuestDiagram::GotReward);
  TaskSystem::TaskWasCompleted(Tasks::Zor_Bring_Melba_back_to_Zor, Time::Now());
  TaskSystem::AddTask(Tasks::Zor_Trade_in_the_Feather, Time::Now(), TaskSystem::kAppend);
  if (questline) questline->SetStepComplete(Steps::Ending);
  if (endConversation) co_yield endConversation->PlayAndAwait(this);
  if (zorRLD) zorRLD->Vanish();
}

// The flight runs in its own thread, so the dialogue callback returns at once and the conversation
// goes on beside it.
void ZorSequence_Ending::GiveMelba() { GlobalCoroutineContainer::AddThread(C_GiveMelba(), this); }

Routine ZorSequence_Ending::C_GiveMelba() {
  if (!pieceToHand || !handInPieceGoal) co_return;
  const Ref<Transform> piece = pieceToHand;
  const Ref<Transform> goal = handInPieceGoal;
  piece->GetSceneObject()->SetActive(true);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // The piece starts 1.5 metres above the mech's eye: an eye at height 10 gives 11.5. Without a
  // mech or an eye it starts the same distance above its own position.
  const Vec3 start =
      (mech && mech->eyeCenter ? mech->eyeCenter->GetPosition() : piece->GetPosition()) +
      Vec3::Up() * kPieceAboveEye;
  const Vec3 scale = piece->GetLocalScale();
  const Curve shrink = pieceShrinkCurve;
  co_yield ZoExtensions::zoTween(
      this,
      [piece, goal, start, scale, shrink](float t) {
        // The goal is read again at each step, so the piece still arrives if the hand moves during
        // the 15 seconds. Position follows t directly, while size follows the curve: a curve value
        // of 0.5 leaves half the starting scale, and 1 leaves nothing.
        piece->SetPosition(LerpUnclamped(start, goal->GetPosition(), t));
        piece->SetLocalScale(LerpUnclamped(scale, Vec3::Zero(), shrink.Evaluate(t)));
      },
      k_giveMelbaSeconds);
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  piece->GetSceneObject()->SetActive(false);
}

void ZorSequence_Ending::ZorGivesFeather() {
  const Ref<ZorQuestline> questline = GetQuestline();
  const Ref<RLDQuestRewardObj> reward = questline ? questline->GetRewardObj() : nullptr;
  if (!reward) return;
  // The questline needs no check here, since a non-null reward can only have come from it.
  if (const Ref<VPNpc> zor = questline->Zor()) {
    reward->GetTransform()->SetPosition(zor->GetTransform()->GetPosition());
    reward->GetTransform()->SetRotation(zor->GetTransform()->GetRotation());
  }
  reward->GiveToMechAndAwait(kFeatherDelay, kFeatherHold);
}

void ZorSequence_Ending::CleanUpSequence() {
  BaseRLDQuestSequence<ZorQuestline>::CleanUpSequence();
  dgSubscriptions.UnsubscribeAll();
}

}  // namespace vp
