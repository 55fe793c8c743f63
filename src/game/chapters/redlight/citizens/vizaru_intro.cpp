/*
 * Plays Vizaru's introduction in one of two ways, each ending with the questline's intro step
 * marked complete. The plain sequence turns the mech, plays one talk, then shows its quest objects
 * and back trigger. The LS sequence can be left partway: OnAbort records the walk-out, the running
 * body or a dialogue stop point ends the sequence, and the next run plays the shorter talk. Wrist
 * messages follow on separate threads, so neither body waits for them. The LS form also adds the
 * Palladium task, resets debris and enemies, and later listens for a player who returns without
 * the swimsuit.
 */
#include "game/chapters/redlight/citizens/vizaru_intro.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/citizens/mech_turn_toward_npc.h"
#include "game/chapters/redlight/citizens/vizaru_questline.h"
#include "game/characters/district/vizaru_rld.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

// _IntroConvo, questActiveObjects, _backTrigger and _barkBackWithNoVizaru are not assigned in code
// here, so each is tested for null and a missing one skips its step.
VP_DESCRIBE(VizarupizziniSequence_Intro, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_IntroConvo, questActiveObjects, _backTrigger, _barkBackWithNoVizaru, canTryInterrupt,
            canTryAfterSec, _messages);
}

VP_DESCRIBE(VizaruSequenceLS_Intro, BaseRLDQuestSequenceBase) {
  VP_FIELDS(checkPostIntroTrigger, _hasStopPoint, _canComeback, _hasBarkOnExit, mainConversation,
            nextConversation, exitBark, enterBark, CompletedIntro, vizaru, debrisParent, enemies);
  VP_OPERATIONS(BarkNoVizaru, ResetDebriAndEnemies);
  VP_READOUT("hasSaidImportant", self.HasSaidImportant());
  VP_READOUT("walkedOut", self.HasWalkedOut());
}

namespace {

using Tasks = AllTaksEnum;
using Steps = VizarupizziniQuestline::Steps;

// Raised from within a dialogue. SequenceBody ties it to StoppingPointConversation, which makes it
// the moment where a player who has already walked out is let go.
const VPCustomDialogueActionHandle cda_StoppingConversation("NPC_SetStopPoint",
                                                            "Conversation Stopping Point");

constexpr float kMessageSpacing = 10.0f;  // seconds
// Together with the later spacing this puts the three LS messages at 5, 25 and 45 seconds after
// C_Messages starts.
constexpr float kFirstLsMessage = 5.0f;   // seconds
constexpr float kLaterLsMessages = 20.0f;
// The return trigger is armed at 15 seconds, between the first LS message and the second.
constexpr float kNoSwimsuitDelay = 15.0f;

void Message(const std::string& text) {
  // Without a notification system the text is dropped, not queued for later.
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(text, Notification::Avatar::Vizarupizzinni, false);
  }
}

}  // namespace

// --- The plain form ---

void VizarupizziniSequence_Intro::WhenStarted() {
  // Hidden until the talk is over; SequenceBody turns them on again.
  if (questActiveObjects) questActiveObjects->SetActive(false);
}

Ref<VPScriptedSequence> VizarupizziniSequence_Intro::ExecuteSequenceStart() {
  vizaruMsgs = {"Nice meeting ya ! ", "Don’t forget to find me a nice accessory at the Dozezuvid. ",
                "Something sparkly, plz ! "};
  if (_backTrigger) {
    // Unsubscribing first keeps a single subscription when the sequence is started again;
    // otherwise one entry could call OnBackTrigger twice.
    _backTrigger->UnsubscribeFromPrimaryEvent(*this, &VizarupizziniSequence_Intro::OnBackTrigger);
    _backTrigger->SubscribeToPrimaryEvent(*this, &VizarupizziniSequence_Intro::OnBackTrigger);
    // Off until the intro has been played, so entering the area earlier brings no bark.
    _backTrigger->GetSceneObject()->SetActive(false);
  }
  return BaseRLDQuestSequence<VizarupizziniQuestline>::ExecuteSequenceStart();
}

Routine VizarupizziniSequence_Intro::SequenceBody() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  // The restriction spans both the turn and the talk, and is lifted only after the mech has been
  // handed back. An early exit added between the two calls would have to lift it as well.
  if (questline) questline->SetRestricted(true);
  co_yield TurnMechTowardNpc(this, questline ? questline->Vizaru() : nullptr);
  if (_IntroConvo) co_yield _IntroConvo->PlayAndAwait(this);
  GiveMechBackFromTurn();
  if (questline) questline->SetRestricted(false);
  if (questActiveObjects) questActiveObjects->SetActive(true);
  if (_backTrigger) _backTrigger->GetSceneObject()->SetActive(true);
  // Awaiting this here would hold back the intro step by 10 seconds, so it runs as its own thread.
  GlobalCoroutineContainer::AddThread(C_Message(kMessageSpacing), this);
  if (questline) questline->SetStepComplete(Steps::Intro);
}

// Posts one text per call and starts itself again for the next. The three texts appear about 10,
// 20 and 30 seconds after the talk; the fourth call finds msgIndex at 3 and ends the chain.
Routine VizarupizziniSequence_Intro::C_Message(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  if (msgIndex > 2 || msgIndex >= static_cast<int>(vizaruMsgs.size())) co_return;
  Message(vizaruMsgs[static_cast<size_t>(msgIndex)]);
  // The new call reads msgIndex only after its wait, so raising the index on the next line is
  // still in time.
  GlobalCoroutineContainer::AddThread(C_Message(kMessageSpacing), this);
  ++msgIndex;
}

void VizarupizziniSequence_Intro::OnBackTrigger() {
  if (canTryInterrupt) GlobalCoroutineContainer::AddThread(C_BackBark(), this);
}

Routine VizarupizziniSequence_Intro::C_BackBark() {
  // Closes the gate until canTryAfterSec has passed. With the default of 5, an entry 3 seconds
  // later is ignored and one 6 seconds later barks again.
  canTryInterrupt = false;
  if (!_instanceBackBark && _barkBackWithNoVizaru) {
    _instanceBackBark = _barkBackWithNoVizaru->MakeInstance();
  }
  if (_instanceBackBark) _instanceBackBark->TryInterrupt(false, false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(canTryAfterSec, this);
  canTryInterrupt = true;
}

// --- The long and short form ---

VizaruSequenceLS_Intro::VizaruSequenceLS_Intro()
    : messages{"Bring me a nice outfit. I’ll give you something nice in return. ;)",
               "Nice meeting ya!Don’t forget to find me a nice accessory at the Dozezuvid.",
               "...Something sparkly, plz!"} {}

void VizaruSequenceLS_Intro::WhenStarted() {
  // Inactive children are gathered too, because ResetDebriAndEnemies has to switch hidden pieces
  // back on. Both lists are taken once, so objects added under these parents later are not reset.
  debris = debrisParent ? debrisParent->FindAllInChildren<VPObject>(Search::IncludeInactive)
                        : std::vector<Ref<VPObject>>{};
  encounters = enemies ? enemies->FindAllInChildren<EnemyEncounterGroup>(Search::IncludeInactive)
                       : std::vector<Ref<EnemyEncounterGroup>>{};
  BaseRLDQuestSequence<VizarupizziniQuestline>::WhenStarted();
}

void VizaruSequenceLS_Intro::OnStartTrigger() {
  // Entering again restarts the sequence only while the important part is unsaid, which is how a
  // player who walked out gets the short talk.
  if (!_hasSaidImportant) BaseRLDQuestSequence<VizarupizziniQuestline>::OnStartTrigger();
}

Routine VizaruSequenceLS_Intro::SequenceBody() {
  dgSubscriptions.AddGlobalSubscription(cda_StoppingConversation, false,
                                        [this](const auto&) { StoppingPointConversation(); });
  enterBarkInstance = enterBark ? enterBark->MakeInstance() : nullptr;
  exitBarkInstance = exitBark ? exitBark->MakeInstance() : nullptr;
  // The short talk is started but not awaited, so the quest steps below run while it plays.
  // Clearing _canComeback keeps OnAbort from recording another walk-out.
  if (_walkedOut) {
    if (nextConversation) nextConversation->Play(this);
    _canComeback = false;
    _hasSaidImportant = true;
    _canAbort = false;
  } else if (mainConversation) {
    mainConvoInstance = mainConversation->Play(this);
    if (!_hasSaidImportant) {
      // Checks every frame for a walk-out while the long talk plays.
      while (mainConvoInstance->IsPlaying()) {
        if (_abortMain) {
          // Without a stop point the walk-out takes effect now. With one, the talk runs on until
          // StoppingPointConversation ends it.
          if (!_hasStopPoint) AbortSequence();
          _abortMain = false;
        }
        co_yield Wait::NextFrame();
      }
    }
  }
  Questboard::SetFlag(VizaruQuestDiagram::MetVizaru);
  if (const Ref<VizarupizziniQuestline> questline = GetQuestline()) {
    questline->SetStepComplete(Steps::Intro);
  }
  // From here on OnStartTrigger and StoppingPointConversation do nothing.
  _hasSaidImportant = true;
  TaskSystem::AddTask(Tasks::Vizaru_Find_Vizaru_at_Palladium, Time::Now(), TaskSystem::kAppend);
  // The handle is kept so that WhenDestroyed can stop messages still to come.
  messageRoutine = GlobalCoroutineContainer::AddThread(C_Messages(), this);
  GlobalCoroutineContainer::AddThread(C_NoSwimsuit(), this);
  ResetDebriAndEnemies();
}

Routine VizaruSequenceLS_Intro::C_AttentionRoutine() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  if (questline) questline->SetRestricted(true);
  if (vizaru && vizaru->locomotion && vizaru->locomotion->GetLookAt()) {
    vizaru->locomotion->GetLookAt()->SetLookAtMechEye(false);
  }
  co_yield TurnMechTowardNpc(this, questline ? questline->Vizaru() : nullptr);
  GiveMechBackFromTurn();
  if (questline) questline->SetRestricted(false);
}

Routine VizaruSequenceLS_Intro::C_Messages() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFirstLsMessage, this);
  Message(messages[0]);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLaterLsMessages, this);
  Message(messages[1]);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLaterLsMessages, this);
  Message(messages[2]);
}

Routine VizaruSequenceLS_Intro::C_NoSwimsuit() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kNoSwimsuitDelay, this);
  ListenForReturn();
}

void VizaruSequenceLS_Intro::ListenForReturn() {
  if (!checkPostIntroTrigger) return;
  // C_NoSwimsuit and HasHeardIntro can both lead here, so the handler is added as unique to bark
  // once per entry.
  checkPostIntroTrigger->OnPlayerEnter.AddUnique(*this, &VizaruSequenceLS_Intro::BarkNoVizaru);
  checkPostIntroTrigger->GetSceneObject()->SetActive(true);
}

void VizaruSequenceLS_Intro::StoppingPointConversation() {
  // A talk passes its stop point even when the player stays, so this acts only after a recorded
  // walk-out.
  if (_walkedOut && !_hasSaidImportant) AbortSequence();
}

void VizaruSequenceLS_Intro::OnAbort() {
  // An abort counts as a walk-out only while coming back is allowed. _walkedOut lasts into the
  // next run and selects the short talk; _abortMain is a one-time signal to the loop in
  // SequenceBody.
  if (_canComeback) {
    _walkedOut = true;
    _abortMain = true;
  }
  BaseRLDQuestSequence<VizarupizziniQuestline>::OnAbort();
}

void VizaruSequenceLS_Intro::AbortSequence() {
  // Runs on its own thread, so the exit bark can wait for the current line while the sequence is
  // being aborted.
  GlobalCoroutineContainer::AddThread(C_ExitBark(), this);
  BaseRLDQuestSequence<VizarupizziniQuestline>::AbortSequence();
  playbackState = PlaybackState::NotPlaying;
}

Routine VizaruSequenceLS_Intro::C_ExitBark() {
  co_yield C_InterruptingBark(exitBarkInstance);
  // The main talk is stopped only after the bark has been requested, since the bark waits for an
  // interrupt point in that talk.
  if (mainConvoInstance && mainConvoInstance->IsActive()) mainConvoInstance->Stop();
}

// Asks the current line to stop at its next interrupt point and waits until that request has been
// dealt with. With no dialogue source it goes straight to the bark. The bark is taken by value, so
// the coroutine holds its own pointer across the waits.
Routine VizaruSequenceLS_Intro::C_InterruptingBark(BarkInstancePtr bark) {
  const Ref<VPDialogueSource> source = vizaru ? vizaru->dialogueSource : nullptr;
  if (source && source->IsPlaying()) source->StopCurrentAtNextInterruptPoint();
  while (source && source->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
  if (bark) bark->TryInterrupt(true, false, true);
}

void VizaruSequenceLS_Intro::BarkNoVizaru() {
  // _hasVizaru is set through GotVizaru when the swimsuit is picked up, which silences this bark.
  if (!_hasVizaru) GlobalCoroutineContainer::AddThread(C_InterruptingBark(enterBarkInstance), this);
}

// Restores what a played intro leaves behind without the talk, the task or the messages. The
// trigger is armed at once instead of after 15 seconds, and the enter bark is made here because
// SequenceBody has not necessarily run.
void VizaruSequenceLS_Intro::HasHeardIntro() {
  ListenForReturn();
  enterBarkInstance = enterBark ? enterBark->MakeInstance() : nullptr;
  ResetDebriAndEnemies();
  CompletedIntro.Raise();
}

void VizaruSequenceLS_Intro::ResetDebriAndEnemies() {
  for (const Ref<VPObject>& piece : debris) {
    // The lists are kept from WhenStarted, so an entry may have become null since then.
    if (!piece) continue;
    piece->DoReset();
    if (!piece->GetSceneObject()->IsActiveSelf()) piece->GetSceneObject()->SetActive(true);
  }
  for (const Ref<EnemyEncounterGroup>& group : encounters) {
    if (group) group->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
  }
}

void VizaruSequenceLS_Intro::MarkFinished() {
  BaseRLDQuestSequence<VizarupizziniQuestline>::MarkFinished();
  // Raised after the base has finished its part; HasHeardIntro raises the same event, so listeners
  // hear of the intro on both paths.
  CompletedIntro.Raise();
}

void VizaruSequenceLS_Intro::WhenDestroyed() {
  messageRoutine.StopIfActive();
  BaseRLDQuestSequence<VizarupizziniQuestline>::WhenDestroyed();
}

}  // namespace vp
