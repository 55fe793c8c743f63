/*
 * Carries the museum quest from the roommates' deliberation through the introduction, battle and
 * ending to the director's later barks. Loading picks the active step from the save, or waits for
 * the meeting with Zodida if that has not happened yet. Each step's body but the last finishes by
 * calling `SetStepCompleted`, which stores the next step, activates it and tells the controller.
 * Since steps skipped by a load never run, loading also restores the quest flags and tasks they
 * would have left behind. The steps share the director, doors and art count through the questline.
 */
#include "game/chapters/redlight/citizens/museum_questline.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/citizens/museum_battle.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/chapters/redlight/quests/rld_tube_entrance.h"
#include "game/characters/district/museum_director.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/nav_node.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/sliding_door.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(MuseumDirector_RLDQuestline, BaseRLDQuestline) {
  VP_FIELDS(_museumDoor, _closedSign, _museumDirector, _artStatus, _behindDirectorTubeEntrance,
            _plazaTopTubeEntrance, _plazaTopTubeSignRoot, _sequences);
  VP_READOUT("ActiveStep", self.GetSaveData()->ActiveStep);
}

VP_DESCRIBE(MuseumDirectorSequence_RoommateDeliberation, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_directorLoadSpot, _directorTalkingToSelf, _roommatesConsideringApproach,
            _roommateDeliberationTrigger, _engageWithDirectorTrigger);
}

VP_DESCRIBE(MuseumDirectorSequence_Intro, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_museumDirectorIntro, _startingSequenceSpot, _postConversationNode, _bigSign);
}

VP_DESCRIBE(MuseumDirectorSequence_Ending, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_startConvo, _bestEndingConvo, _middleEndingConvo, _worstEndingConvo, _rewardConvo,
            _directorDescendPosition, _directorAttentionPosition1, _directorAttentionPosition2,
            _bigSign, _turnInRewardReminderSequenceObj);
}

VP_DESCRIBE(MuseumDirectorSequence_PostEnding, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_loadDirectorSpot, _returnBarks, _barkRange);
}

namespace {

using Tasks = AllTaksEnum;
using Steps = MuseumDirector_RLDQuestline::Steps;

constexpr float kTaskDelay = 0.1f;           // seconds
constexpr float kRewardDelay = 3.0f;         // seconds
constexpr float kRewardHold = 6.0f;          // seconds
constexpr float kBeforeReturnBarks = 10.0f;  // seconds

// An unset trigger counts as one the mech has not entered.
bool IsInside(const Ref<MechCollisionTrigger>& trigger) {
  return trigger && trigger->IsMechInside();
}

void StopBeat(const BeatInstancePtr& beat) {
  if (beat && beat->IsPlaying()) beat->Stop();
}

}  // namespace

Ref<VPConversationBeatData> ChooseEndingTalk(float remainingPercent,
                                             Ref<VPConversationBeatData> best,
                                             Ref<VPConversationBeatData> middle,
                                             Ref<VPConversationBeatData> worst) {
  // A share that was never counted is not a number and passes neither threshold.
  if (std::isnan(remainingPercent)) return worst;
  // Both thresholds are strict, so a share exactly on one falls to the talk below it. The higher
  // one has to be tested first, or the best talk could not be reached.
  if (remainingPercent > MuseumDirectorSequence_Ending::k_bestEnding) return best;
  if (remainingPercent > MuseumDirectorSequence_Ending::k_middleEnding) return middle;
  return worst;
}

// --- The questline ---

void MuseumDirector_RLDQuestline::LoadQuestline(
    std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) {
  _questlineSaveData = std::move(controllerSaveData);
  if (_museumDirector) _museumDirector->SetMovement(false);
  for (const Ref<BaseRLDQuestSequenceBase>& sequence : _sequences) {
    if (!sequence) continue;
    // Each sequence is tied to this questline and switched off before one is activated below, so a
    // load begins with none running.
    sequence->InitializeSequence(this);
    sequence->SetSequenceInactive();
  }
  if (_museumDoor) _museumDoor->SetLocked(true);
  if (!_questlineSaveData->RLQM) {
    Log::Warning("{}: the museum's questline record was missing; it starts afresh",
                 GetSceneObject()->GetPath());
    // The fresh record is stored in the controller's save data, and `_data` shares it, so later
    // step changes reach the save without copying.
    _questlineSaveData->RLQM = std::make_shared<SaveData>();
  }
  _data = _questlineSaveData->RLQM;
  // After a load the tubes are locked only if the deliberation is still to come; in play the end
  // of the introduction unlocks them.
  SetTubeEntranceLocks(_data->ActiveStep == Steps::RoommateDeliberation);
  if (_questlineSaveData->HasMetWithZodida) {
    // A completed quest goes to its last step whatever step the record holds.
    SetSequenceActive(GetStatus() == QuestStatus::Completed ? Steps::PostEnding : _data->ActiveStep,
                      true);
  } else if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    // Until the meeting happens no step is active; the listener then starts the first one.
    controller->OnMeetWithZodida.AddUnique(*this, &MuseumDirector_RLDQuestline::OnMetZodida);
  }
}

void MuseumDirector_RLDQuestline::OnMetZodida() {
  if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    // Removed on first use, so a repeated event cannot throw the quest back to its first step.
    controller->OnMeetWithZodida.Remove(*this, &MuseumDirector_RLDQuestline::OnMetZodida);
  }
  SetSequenceActive(Steps::RoommateDeliberation, false);
}

Ref<BaseRLDQuestSequenceBase> MuseumDirector_RLDQuestline::SequenceAt(Steps step) const {
  // The step's number is the index, so `_sequences` must be filled in the order of `Steps`. A
  // number outside the list gives null, which the callers treat as no sequence.
  const auto index = static_cast<size_t>(step);
  return index < _sequences.size() ? _sequences[index] : nullptr;
}

void MuseumDirector_RLDQuestline::SetSequenceActive(Steps step, bool isBeingLoaded) {
  if (const Ref<BaseRLDQuestSequenceBase> sequence = SequenceAt(step)) {
    // Only a load needs this, and it comes before activation so that the sequence can put its
    // characters in place first.
    if (isBeingLoaded) sequence->OnLoadedInitialized();
    sequence->SetSequenceActive();
  }
  if (_closedSign) _closedSign->SetActive(step == Steps::RoommateDeliberation);
  if (!isBeingLoaded) return;
  // These flags are normally set during play; a load has to set them again. For example,
  // `GetReward` is set at the close of the ending, which a game loaded after it does not replay.
  if (step == Steps::PostEnding) Questboard::SetFlag(MuseumQuestDiagram::GetReward);
  if (step == Steps::Ending) Questboard::SetFlag(MuseumQuestDiagram::DefendArt);
  if (step == Steps::Battles) Questboard::SetFlag(MuseumQuestDiagram::TalkToDirector);
  GlobalCoroutineContainer::AddThread(C_RestoreTasks(step), this);
}

Routine MuseumDirector_RLDQuestline::C_RestoreTasks(Steps step) {
  // Tasks are restored shortly after the load, on a separate routine, so the caller does not wait
  // for them.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTaskDelay, this);
  if (step == Steps::Ending) {
    TaskSystem::TaskWasCompleted(Tasks::Museum_Defeat_the_Larvae, Time::Now());
    TaskSystem::AddTask(Tasks::Museum_Trade_the_Can_to_the_Broker, Time::Now(),
                        TaskSystem::kAppend);
  } else if (step == Steps::Battles) {
    TaskSystem::TaskWasCompleted(Tasks::Museum_Go_to_the_Museum, Time::Now());
  }
}

void MuseumDirector_RLDQuestline::SetStepCompleted(Steps step) {
  // The next step is simply the next enum value, so the order of `Steps` is the order of play.
  const auto next = static_cast<Steps>(static_cast<int>(step) + 1);
  // The record moves on before anything is activated or the controller is told, so both see the
  // new step.
  _data->ActiveStep = next;
  // The quest is marked complete before the step after the ending becomes active.
  if (step == Steps::Ending) OnCompletedQuestline();
  SetSequenceActive(next, false);
  if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    controller->OnSaveDataUpdated();
  }
}

void MuseumDirector_RLDQuestline::SetTubeEntranceLocks(bool isLocked) {
  if (_behindDirectorTubeEntrance) _behindDirectorTubeEntrance->SetLockedState(isLocked);
  if (_plazaTopTubeEntrance) _plazaTopTubeEntrance->SetLockedState(isLocked);
  // The sign is the reverse of the locks: it shows only while the tubes can be used.
  if (_plazaTopTubeSignRoot) _plazaTopTubeSignRoot->SetActive(!isLocked);
}

Ref<VPSpawnPoint> MuseumDirector_RLDQuestline::GetLoadSpawnPoint() {
  if (const Ref<BaseRLDQuestSequenceBase> sequence = SequenceAt(_data->ActiveStep)) {
    // A checkpoint belonging to the saved step wins over the questline's general spawn point.
    if (const Ref<VPSpawnPoint> checkpoint = sequence->CheckpointSpawn()) return checkpoint;
  }
  return BaseRLDQuestline::GetLoadSpawnPoint();
}

void MuseumDirector_RLDQuestline::OnStatusChanged(QuestStatus /*status*/) {
  if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    controller->OnSaveDataUpdated();
  }
}

void MuseumDirector_RLDQuestline::OnRewardTurnedIn() {
  Questboard::SetFlag(MuseumQuestDiagram::TurnedInReward);
  TaskSystem::TaskWasCompleted(Tasks::Museum_Trade_the_Can_to_the_Broker, Time::Now());
}

// --- The deliberation ---

void MuseumDirectorSequence_RoommateDeliberation::OnSetActive() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  if (questline && questline->MuseumDirector() && _directorLoadSpot) {
    // Runs on activation, so he stands at his spot both on a load and when the quest starts in
    // play.
    questline->MuseumDirector()->PlaceInPosition(_directorLoadSpot);
  }
}

Routine MuseumDirectorSequence_RoommateDeliberation::C_Mumble() {
  if (!_directorTalkingToSelf) co_return;
  mumble = _directorTalkingToSelf->Play(this);
  // Has no end of its own: he repeats the talk with a pause of 0.3 to 1 second until `StopTalk`
  // ends the routine. The current talk is kept in a member so that it can be stopped from there as
  // well.
  for (;;) {
    while (mumble->IsPlaying()) co_yield Wait::NextFrame();
    for (float wait = Random::Range(0.3f, 1.0f); wait > 0.0f; wait -= Time::Delta()) {
      co_yield Wait::NextFrame();
    }
    mumble = _directorTalkingToSelf->Play(this);
  }
}

Routine MuseumDirectorSequence_RoommateDeliberation::SequenceBody() {
  // Runs beside the body instead of being awaited, so he mumbles while the body watches the
  // triggers.
  mumbling = GlobalCoroutineContainer::AddThread(C_Mumble(), this);
  while (!IsInside(_roommateDeliberationTrigger)) co_yield Wait::NextFrame();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
  if (_roommatesConsideringApproach) roommatesTalk = _roommatesConsideringApproach->Play(this);
  // The step moves on when the player reaches the director or the roommates finish, whichever is
  // first. With no talk to play it moves on at once.
  while (!IsInside(_engageWithDirectorTrigger) && roommatesTalk && roommatesTalk->IsPlaying()) {
    co_yield Wait::NextFrame();
  }
  // The mumbling is a separate routine and would carry on into the introduction if it were not
  // ended here.
  StopTalk();
  if (const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline()) {
    questline->SetStepCompleted(Steps::RoommateDeliberation);
  }
}

void MuseumDirectorSequence_RoommateDeliberation::StopTalk() {
  // The routine is stopped before its talk; the other way round, it could take the silence as its
  // cue to start the talk again.
  mumbling.StopIfActive();
  StopBeat(mumble);
  StopBeat(roommatesTalk);
}

void MuseumDirectorSequence_RoommateDeliberation::OnAbort() { StopTalk(); }

// --- The introduction ---

Routine MuseumDirectorSequence_Intro::SequenceBody() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  const Ref<MuseumDirectorNpc> director = questline ? questline->MuseumDirector() : nullptr;
  if (director) {
    if (director->locomotion && director->locomotion->GetLookAt()) {
      director->locomotion->GetLookAt()->SetLookAtMechEye(false);
    }
    director->SetMovement(true);
    director->SetStayInPlayersAttention();
  }
  if (_museumDirectorIntro) {
    talk = _museumDirectorIntro->Play(this);
    while (talk->IsActive()) co_yield Wait::NextFrame();
  }
  if (_bigSign) _bigSign->SetActive(true);
  // Activates the next step while this body still has work to do: the lines below release the
  // director, open the tubes and post the new task.
  if (questline) questline->SetStepCompleted(Steps::Intro);
  if (director) director->ClearStayInPlayersAttention();
  if (questline) questline->SetTubeEntranceLocks(false);
  if (director && _postConversationNode) director->SendToRLDNode(_postConversationNode);
  TaskSystem::AddTask(Tasks::Museum_Go_to_the_Museum, Time::Now(), TaskSystem::kAppend);
  Questboard::SetFlag(MuseumQuestDiagram::EnterMuseum);
}

void MuseumDirectorSequence_Intro::OnAbort() {
  StopBeat(talk);
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  const Ref<MuseumDirectorNpc> director = questline ? questline->MuseumDirector() : nullptr;
  if (!director) return;
  // An aborted introduction still lets go of the player's attention and sends the director on, as
  // a finished one does.
  director->ClearStayInPlayersAttention();
  if (_postConversationNode) director->SendToRLDNode(_postConversationNode);
}

void MuseumDirectorSequence_Intro::OnSceneResetStart() {
  StopBeat(talk);
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  if (const Ref<MuseumDirectorNpc> director = questline ? questline->MuseumDirector() : nullptr) {
    director->ClearStayInPlayersAttention();
    if (_startingSequenceSpot) director->PlaceInPosition(_startingSequenceSpot);
  }
  AbortSequence();
}

// --- The ending ---

void MuseumDirectorSequence_Ending::WhenWoken() {
  // The reminder stays off until the reward has been handed over at the end of the sequence.
  if (_turnInRewardReminderSequenceObj) _turnInRewardReminderSequenceObj->SetActive(false);
}

Routine MuseumDirectorSequence_Ending::SequenceBody() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  const Ref<MuseumDirectorNpc> director = questline ? questline->MuseumDirector() : nullptr;
  // The door stays locked during the talks and the reward, and is opened again afterwards.
  if (questline && questline->MuseumDoor()) questline->MuseumDoor()->SetLocked(true);
  if (director) {
    director->SetMovement(true);
    if (_directorDescendPosition) {
      const Ref<MuseumDirectorNpc> self = director;
      const Ref<Transform> next = _directorAttentionPosition1;
      // The second walk is chained to the first, so he goes to the attention position only after
      // the descent has reported back. Both happen while the opening talk plays.
      director->SendToPosition(_directorDescendPosition, [self, next](bool) {
        if (self && next) self->SendToPosition(next, nullptr);
      });
    }
  }
  if (_startConvo) co_yield _startConvo->PlayAndAwait(this);

  // Without a tracker the share is NAN, which selects the worst talk. A tracker that counted no
  // pieces reports 0 instead.
  const float remaining =
      questline && questline->ArtStatus() ? questline->ArtStatus()->RemainingArtPercent() : NAN;
  const Ref<VPConversationBeatData> verdict =
      ChooseEndingTalk(remaining, _bestEndingConvo, _middleEndingConvo, _worstEndingConvo);
  if (director && _directorAttentionPosition2) {
    // Not awaited: the verdict begins while he is still walking.
    director->SendToPosition(_directorAttentionPosition2, nullptr);
  }
  if (verdict) co_yield verdict->PlayAndAwait(this);

  if (director) director->SetStayInPlayersAttention();
  if (questline && questline->GetRewardObj() && director) {
    const Ref<RLDQuestRewardObj> reward = questline->GetRewardObj();
    // The reward is moved to the director before it is given, so it starts out from where he
    // stands.
    reward->GetTransform()->SetPosition(director->GetTransform()->GetPosition());
    reward->GetTransform()->SetRotation(director->GetTransform()->GetRotation());
    reward->GiveToMechAndAwait(kRewardDelay, kRewardHold);
  }
  if (_rewardConvo) co_yield _rewardConvo->PlayAndAwait(this);

  if (questline && questline->MuseumDoor()) questline->MuseumDoor()->SetLocked(false);
  Questboard::SetFlag(MuseumQuestDiagram::GetReward);
  if (director) director->ClearStayInPlayersAttention();
  if (_bigSign) _bigSign->SetActive(false);
  if (_turnInRewardReminderSequenceObj) _turnInRewardReminderSequenceObj->SetActive(true);
  // Left until last because it completes the quest and activates the step that follows, when the
  // director and the door are already free.
  if (questline) questline->SetStepCompleted(Steps::Ending);
}

// --- After the ending ---

void MuseumDirectorSequence_PostEnding::OnLoadedInitialized() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  if (questline && questline->MuseumDirector() && _loadDirectorSpot) {
    // A load places him directly; in play the body below has him walk to the same spot from
    // wherever the ending left him.
    questline->MuseumDirector()->PlaceInPosition(_loadDirectorSpot);
  }
}

Routine MuseumDirectorSequence_PostEnding::SequenceBody() {
  const Ref<MuseumDirector_RLDQuestline> questline = GetQuestline();
  const Ref<MuseumDirectorNpc> director = questline ? questline->MuseumDirector() : nullptr;
  if (director && _loadDirectorSpot) director->SendToPosition(_loadDirectorSpot, nullptr);
  for (float wait = kBeforeReturnBarks; wait > 0.0f; wait -= Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  if (!_returnBarks) co_return;
  // One instance serves the whole loop, so the barks come from the same container state instead of
  // a new one each time.
  const BarkInstancePtr barks = _returnBarks->MakeInstance();
  DialogueInstancePtr last;
  float timer = 0.0f;
  for (;;) {
    // The timer runs only while nobody is speaking, so the range measures silence between barks.
    // With a range of 8 to 12 seconds and a 4 second line, barks would start about 12 to 16
    // seconds apart. It begins at 0, so the first bark follows almost at once after the opening
    // wait.
    if (!(last && last->IsPlayingOrInterrupted())) {
      timer -= Time::Delta();
      if (timer < 0.0f) {
        last = barks->PlayAndClearQueue(false);
        timer = Random::Range(_barkRange.x, _barkRange.y);
      }
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
