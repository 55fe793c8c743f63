/*
 * Turns a plaza save record into live scene state, then watches the croquet and dating sequences
 * until both have finished. Loading has two steps: LoadFromSave sets the spawn point at once, and
 * DelayLoad, a frame later, sets up Razoze, the sequences, fog, music and tasks. Both the load and
 * the running game express progress through each sequence's playbackState, so EveryFrame treats a
 * restored beat like one just played. WhenWoken fills the lists that the later methods walk.
 */
#include "game/chapters/plaza/tutorial_controller.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/plaza/aoa_new_sequence.h"
#include "game/chapters/plaza/apocalypse_timeline_controller.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/plaza_main_looping.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/chapters/plaza/survey_menu_sequence.h"
#include "game/chapters/plaza/tutorial_waypoint.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {

namespace {

using PlaybackState = VPScriptedSequence::PlaybackState;
using PlazaSequences = PlazaMainSaveData::PlazaSequences;

constexpr float kMusicFade = 0.2f;
constexpr float kSilenceFade = 1.0f;
constexpr float kIntroAfterLoadDelay = 0.1f;  // seconds of fade into an intro loaded from a save
constexpr float kFogAfterIntro = 185.0f;      // metres of full opacity once the intro is over

// Null gives false here and in IsNotPlaying, so a missing sequence is neither finished nor
// waiting: it gets no reminder, and BothBeatsFinished stays false without it.
bool IsFinished(const Ref<VPScriptedSequence>& sequence) {
  return sequence && sequence->playbackState == PlaybackState::FinishedSuccess;
}

bool IsNotPlaying(const Ref<VPScriptedSequence>& sequence) {
  return sequence && sequence->playbackState == PlaybackState::NotPlaying;
}

// Writes the state directly and runs nothing of the sequence, so whatever its playing would have
// changed in the scene has to be set separately, as DelayLoad does for the intro.
void SetFinished(const Ref<VPScriptedSequence>& sequence) {
  if (sequence) sequence->playbackState = PlaybackState::FinishedSuccess;
}

// With no event, the music that is playing goes on; silence needs StopMusic.
void PlayMusic(const Ref<VPMusicEvent>& music) {
  if (music) music->PlayMusic(kMusicFade);
}

void StopMusic() {
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find()) manager->StopMusic(kSilenceFade);
}

// Without a place, the override keeps whatever value it had.
void SpawnAt(const Ref<Transform>& place) {
  if (place) {
    VPSpawnManager::SetOverrideSpawnPoint(*place, VPSpawnManager::SpawnConfig::StandaloneDataBody);
  }
}

void SpawnAt(const Ref<VPSpawnPoint>& point) {
  if (point) SpawnAt(point->GetTransform());
}

}  // namespace

VP_DESCRIBE(TutorialController, Component) {
  VP_FIELDS(defaultPlazaMusic, surveyUpload, intro, loopingSequences, AoAObject, aoaSequence,
            spawnOutsideGate, surveySpawn, introSequenceSpawn, croquetSpawn, tinasSpawn, aoaSpawn,
            razoze, wholeRazoze, uploadRoom, croquetRemindersBark, dateReminderBark,
            secondsBetweenReminders);
  VP_FIELD_AS("Croquet", croquet);
  VP_FIELD_AS("Dating", dating);
  VP_OPERATIONS(AbortAllSmallConvo, ChangeToUploadRoomOverride, SetPlazaMusicOverride,
                RemoveWaypoint);
}

// Besides filling the lists, this hands each waypoint, small conversation and looping sequence a
// pointer back to this controller. The lists are cleared first, so a second waking does not enter
// anything twice.
void TutorialController::WhenWoken() {
  instance = this;
  keyPoints.clear();
  waypoints.clear();
  for (const Ref<TutorialWaypoint>& waypoint : FindAllInChildren<TutorialWaypoint>()) {
    // Key waypoints go into both lists, so keyPoints is a subset of waypoints; RemoveWaypoint
    // keeps it that way.
    if (waypoint->key) keyPoints.push_back(waypoint);
    waypoints.push_back(waypoint);
    waypoint->controller = this;
  }
  smallRazozeConversation.clear();
  for (const Ref<NewRazozeConversationSequence>& convo :
       FindAllInChildren<NewRazozeConversationSequence>()) {
    smallRazozeConversation.push_back(convo);
    convo->controller = this;
  }
  if (loopingSequences) {
    for (const Ref<PlazaMainLoopingSequences>& loop : loopingSequences->plazaLoopingSequence) {
      loop->tutorialController = this;
    }
  }
}

void TutorialController::WhenDestroyed() {
  // The check keeps a controller that is being destroyed from clearing the pointer of another one
  // that has woken since.
  if (instance == this) instance = nullptr;
}

void TutorialController::LoadFromSave(const PlazaMainSaveData& saveData) {
  // The object starts switched off whatever the scene holds, and only the Announcement case below
  // turns it on again.
  if (AoAObject && AoAObject->IsActiveSelf()) AoAObject->SetActive(false);
  switch (saveData.ActiveSequence) {
    case PlazaSequences::Upload:
      SpawnAt(surveySpawn);
      ChangeToUploadRoomOverride(true);
      break;
    case PlazaSequences::Intro:
      SpawnAt(introSequenceSpawn);
      intro->environmentFog->fullOpacityDistance = 0.0f;
      break;
    case PlazaSequences::Croquet:
      SpawnAt(croquetSpawn);
      break;
    case PlazaSequences::Tinas:
      SpawnAt(tinasSpawn);
      break;
    case PlazaSequences::Announcement:
      SpawnAt(aoaSpawn);
      if (AoAObject) AoAObject->SetActive(true);
      StartLimboTimeline();
      break;
    case PlazaSequences::None:
      SpawnAt(spawnOutsideGate);
      break;
  }
  GlobalCoroutineContainer::AddThread(DelayLoad(saveData), this);
}

// The record is taken by value because the routine resumes after LoadFromSave has returned; a
// reference could by then point to a record that no longer exists.
Routine TutorialController::DelayLoad(PlazaMainSaveData saveData) {
  co_yield Wait::NextFrame();
  switch (saveData.ActiveSequence) {
    case PlazaSequences::Upload:
      if (wholeRazoze) wholeRazoze->SetActive(false);
      if (razoze) {
        razoze->SetEnabled(false);
        razoze->SwitchState(Razoze::State::sequence);
      }
      GlobalCoroutineContainer::AddThread(DelayUpload(0.05f), this);
      break;
    case PlazaSequences::Intro:
      surveyUpload->gazeboGO->SetActive(true);
      if (wholeRazoze) wholeRazoze->SetActive(true);
      if (razoze) {
        razoze->SwitchState(Razoze::State::sequence);
        razoze->SetEnabled(true);
      }
      // On this path the survey is marked finished without being started here. Its CompletedUpload
      // still has to be called, since that fade is what leads into the intro.
      SetFinished(surveyUpload);
      surveyUpload->GlassesOffHandsOn();
      surveyUpload->CompletedUpload(kIntroAfterLoadDelay);
      break;
    case PlazaSequences::Croquet:
    case PlazaSequences::Tinas:
    case PlazaSequences::Announcement:
    case PlazaSequences::None:
      surveyUpload->GlassesOffHandsOn();
      surveyUpload->gazeboGO->SetActive(true);
      // The intro is skipped for these saves, so its results are set by hand: fog distance and
      // horizon colour here, the finished state and the removed gate below.
      intro->environmentFog->fullOpacityDistance = kFogAfterIntro;
      intro->environmentFog->nearHorizonColor = intro->endColorEnviroment;
      if (razoze) razoze->SetEnabled(true);
      if (wholeRazoze) wholeRazoze->SetActive(true);
      if (razoze) {
        razoze->isPostSurvey = true;
        razoze->SwitchState(Razoze::State::idle);
      }
      SetFinished(surveyUpload);
      SetFinished(intro);
      intro->gate->GetSceneObject()->SetActive(false);
      // The survey's object goes off only after its methods and its gazebo have been used above.
      surveyUpload->GetSceneObject()->SetActive(false);
      PlayMusic(defaultPlazaMusic);
      break;
  }
  // Tasks are restored from the two flags, not from ActiveSequence. With playedCroquet true and
  // datedAtTinas false, croquet is marked finished and completed, and the bar is added as an open
  // task.
  const float now = Time::Now();
  if (saveData.playedCroquet) {
    SetFinished(croquet);
    TaskSystem::TaskWasCompleted(AllTaksEnum::Play_croquet, TaskSystem::kRestored);
  } else {
    TaskSystem::AddTask(AllTaksEnum::Play_croquet, now, TaskSystem::kAppend);
  }
  if (saveData.datedAtTinas) {
    SetFinished(dating);
    TaskSystem::TaskWasCompleted(AllTaksEnum::Tinas_Bar, TaskSystem::kRestored);
  } else {
    TaskSystem::AddTask(AllTaksEnum::Tinas_Bar, now, TaskSystem::kAppend);
  }
  saveData.OnTasksUpdated();
  // This has to follow the flags above, which set the states it tests. It also silences the
  // default music that the switch may just have started.
  if (BothBeatsFinished()) {
    StopMusic();
    TaskSystem::AddTask(AllTaksEnum::Limbo_Time, now, TaskSystem::kAppend);
  }
}

Routine TutorialController::DelayUpload(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->TryStartSequence(surveyUpload, false);
  }
}

// The delay is waited out twice: with 2 seconds, the intro is tried at 2 and the plaza music
// starts at 4.
Routine TutorialController::DelayIntro(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  intro->TryPlaySequence(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  PlayMusic(defaultPlazaMusic);
}

bool TutorialController::BothBeatsFinished() const {
  return IsFinished(dating) && IsFinished(croquet);
}

void TutorialController::EveryFrame() {
  // Time spent in any other state does not count toward a reminder. With a limit of 120, 100 idle
  // seconds, a 30 second talk and a little over 20 more idle seconds make one due.
  if (!razoze || razoze->state != Razoze::State::idle) return;
  timer += Time::Delta();
  if (finishedAllSequences) return;
  // The date comes first: croquet is mentioned only once dating has finished. While dating is
  // under way neither flag is set, though the timer runs on.
  const bool remindCroquet = IsFinished(dating) && IsNotPlaying(croquet);
  const bool remindDate = IsNotPlaying(dating);
  // A reminder that falls due while Razoze may not talk is not dropped. The timer keeps growing,
  // and the bark plays on the first idle frame that allows it.
  if ((remindCroquet || remindDate) && timer > secondsBetweenReminders && razoze->canCount &&
      !razoze->inQueueTalk) {
    PlayReminder(remindCroquet ? croquetRemindersBark : dateReminderBark);
    timer = 0.0f;
  }
  if (BothBeatsFinished()) {
    // Set before the ending starts, this flag makes the early return above hold from the next
    // frame on, so the block runs once per controller.
    finishedAllSequences = true;
    razoze->SwitchState(Razoze::State::sequence);
    StopMusic();
    if (AoAObject) AoAObject->SetActive(true);
    StartLimboTimeline();
    SetFinished(dating);
    SetFinished(croquet);
    TaskSystem::AddTask(AllTaksEnum::Limbo_Time, Time::Now(), TaskSystem::kAppend);
    for (const Ref<NewRazozeConversationSequence>& convo : smallRazozeConversation) {
      SetFinished(convo);
    }
  }
}

void TutorialController::PlayReminder(Ref<VPBarkContainer> bark) {
  GlobalCoroutineContainer::AddThread(razoze->TalkingFromAnotherBark(bark), this);
}

void TutorialController::StartLimboTimeline() {
  aoaSequence->controllerTimeline->StartLimboTimeline();
}

Ref<NewRazozeConversationSequence> TutorialController::currSmallConvoActive() const {
  for (const Ref<NewRazozeConversationSequence>& convo : smallRazozeConversation) {
    if (convo && convo->IsPlayingOrPaused()) return convo;
  }
  return nullptr;
}

void TutorialController::AbortAllSmallConvo() {
  for (const Ref<NewRazozeConversationSequence>& convo : smallRazozeConversation) {
    // The state check leaves conversations that have not started, or are already over, as they
    // are.
    if (convo && convo->IsPlayingOrPaused()) convo->AbortSequence();
  }
  if (razoze) razoze->dialogue->StopCurrent();
}

void TutorialController::ChangeToUploadRoomOverride(bool isUpload) {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->overrideOutsideRoom = isUpload ? uploadRoom : nullptr;
  }
}

void TutorialController::SetPlazaMusicOverride(Ref<VPMusicEvent> musicOverride) {
  // Tested before the argument, so even an explicit override cannot bring music back after both
  // beats.
  if (BothBeatsFinished()) {
    StopMusic();
    return;
  }
  PlayMusic(musicOverride ? musicOverride : defaultPlazaMusic);
}

// The parameter is a copy, so the waypoint stays valid for the key test and second erase even
// after the first has dropped the list's own reference.
void TutorialController::RemoveWaypoint(Ref<TutorialWaypoint> waypoint) {
  if (!waypoint) return;
  std::erase(waypoints, waypoint);
  if (waypoint->key) std::erase(keyPoints, waypoint);
}

}  // namespace vp
