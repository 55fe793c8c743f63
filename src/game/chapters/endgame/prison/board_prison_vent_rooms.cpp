// The rooms below the prison's vents, and the jumps into them.

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/endgame/prison/board_prison_timeline_controller.h"
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"
#include "game/chapters/endgame/prison/zozivo_prison_effects_controller.h"
#include "game/characters/minor/patrol_and_remains.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

namespace {

using Section = BoardPrisonTimelineController::BoardPrisonTimelineSection;

constexpr float kVentMusicFadeOut = 1.0f;  // seconds
constexpr float kEndTimesCrossfade = 3.0f;
constexpr int kFramesBeforeSection = 3;

void StopIfActive(RoutineHandle& routine) {
  if (routine.IsActive()) routine.Stop();
}

}  // namespace

// An interrupted line counts as playing, so it can still be stopped and still holds back other
// lines.
bool BoardPrisonZozivoSequence::IsZozivoVentLinePlaying() const {
  return _zozivoVentDGInstance && _zozivoVentDGInstance->IsPlayingOrInterrupted();
}

void BoardPrisonZozivoSequence::StopZozivoVentLine() {
  if (IsZozivoVentLinePlaying()) _zozivoVentDGInstance->Stop();
}

// --- The break room ---

void BoardPrisonZozivoSequence::PlayBreakRoomSequence() {
  GlobalCoroutineContainer::AddThread(C_BreakRoom(), this);
}

// Plays the section through, rewinds it and then sinks the hot tub character. Stopping the section
// from outside also ends the wait, and the sink still follows.
Routine BoardPrisonZozivoSequence::C_BreakRoom() {
  if (!_TimelineController) co_return;
  _TimelineController->StartSection(Section::BreakRoom);
  // The vent line gives way to the room's scene, unless a room conversation has been started. The
  // queue is emptied too, so that no waiting line follows the one just stopped.
  if (!_currentRoomCBInstance && _zozivoVentDGInstance) {
    StopZozivoVentLine();
    if (const Ref<VPDialogueSource> zozivo = ZozivoSource()) {
      zozivo->StopAndRemoveAllDialogueFromQueue();
    }
  }
  while (_TimelineController->isPlayingCurrentSection()) co_yield Wait::NextFrame();
  _TimelineController->StopSection();
  if (EffectsController) co_yield Run(EffectsController->DoHotTubNpcSink());
}

void BoardPrisonZozivoSequence::StopBreakRoomSequence() {
  StopIfActive(currentRoomRoutine);
  if (_TimelineController) _TimelineController->StopSection();
  StopStandbyHurryups();
  // A vent line in progress is left to finish. This also makes a repeated call harmless to the
  // line started below: the second call finds it playing and returns.
  if (IsZozivoVentLinePlaying()) return;
  // Clearing this lets StartConferenceRoomSequence past its guard.
  _currentRoomCBInstance = nullptr;
  if (const Ref<VPDialogueSource> zozivo = ZozivoSource();
      zozivo && DG_ZozivoBeforeConferenceRoom) {
    _zozivoVentDGInstance = zozivo->PlayDialogueImmediately(DG_ZozivoBeforeConferenceRoom);
  }
}

// --- The conference room ---

void BoardPrisonZozivoSequence::StartConferenceRoomSequence() {
  // Once the conversation before the interrogation has been started, the conference scene is not
  // started over it.
  if (_currentRoomCBInstance) return;
  StopZozivoVentLine();
  // The handle is kept so that StopConferenceRoomSequence can cut the scene short.
  currentRoomRoutine = GlobalCoroutineContainer::AddThread(C_ConferenceRoom(), this);
}

Routine BoardPrisonZozivoSequence::C_ConferenceRoom() {
  if (!_TimelineController) co_return;
  _TimelineController->StartSection(Section::ConferenceRoom);
  if (_WYSIWYG) {
    // Ends the patrol that SequenceBody started.
    if (const auto guard = _WYSIWYG->FindComponent<WYSIWYGBrain>()) guard->StopPatrol();
  }
  while (_TimelineController->isPlayingCurrentSection()) co_yield Wait::NextFrame();
  // Reached only when the wait above ends with the routine still running; a routine stopped by
  // StopConferenceRoomSequence never gets here.
  StartStandbyHurryups();
}

void BoardPrisonZozivoSequence::StartStandbyHurryups() {
  // Made once and reused, so a later start continues the same instance. EveryFrame does the
  // ticking while the flag is set.
  if (!HUInstStandby && HU_Standby) HUInstStandby = HU_Standby->MakeInstance();
  tickStandByHurryups = true;
}

void BoardPrisonZozivoSequence::StopConferenceRoomSequence() {
  // The step to the next conversation happens once; later calls change nothing.
  if (hasPlayedBeforeConferenceRoom) return;
  // The routine goes before the section. In the other order its wait could see the stopped section
  // as finished and start the standby hurry-ups.
  StopIfActive(currentRoomRoutine);
  if (_TimelineController) _TimelineController->StopSection();
  StopStandbyHurryups();
  if (CB_ZozivoBeforeInterrogation)
    _currentRoomCBInstance = CB_ZozivoBeforeInterrogation->Play(this);
  hasPlayedBeforeConferenceRoom = true;
}

// --- The interrogation room ---

void BoardPrisonZozivoSequence::StartInterrogationRoomSequence() {
  GlobalCoroutineContainer::AddThread(C_InterrogationRoom(), this);
}

// Swaps the music, silences the room conversation, plays the room and then ends the crawl.
Routine BoardPrisonZozivoSequence::C_InterrogationRoom() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    // The vent music is gone after one second, while the new music takes three to come in.
    if (zozivoVentMusic) music->StopMusic(zozivoVentMusic, kVentMusicFadeOut);
    music->PlayMusic(endTimesAmbientMusic, kEndTimesCrossfade);
  }
  if (_currentRoomCBInstance && _currentRoomCBInstance->IsActive()) _currentRoomCBInstance->Stop();
  co_yield Run(DoInterrogationRoom());
  // Releases the wait in SequenceBody, which then takes the player back to the cell. It comes
  // after the room's section, so that the scene is seen to its end.
  _zozivoCrawling = false;
}

// Kept apart from C_InterrogationRoom so that the jump can play the room without changing the
// music or ending the crawl.
Routine BoardPrisonZozivoSequence::DoInterrogationRoom() {
  for (int frame = 0; frame < kFramesBeforeSection; ++frame) co_yield Wait::NextFrame();
  if (!_TimelineController) co_return;
  _TimelineController->StartSection(Section::ZavodTortureRoom);
  while (_TimelineController->isPlayingCurrentSection()) co_yield Wait::NextFrame();
}

// --- Rezovudov in the cell ---

void BoardPrisonZozivoSequence::PlayRezovudovCellBark() {
  // The bark is dropped, not delayed, while a vent line plays.
  if (IsZozivoVentLinePlaying()) return;
  GlobalCoroutineContainer::AddThread(C_RezovudovCellBark(), this);
}

Routine BoardPrisonZozivoSequence::C_RezovudovCellBark() {
  // Call and answer: the second line starts after the first has been awaited. Either may be
  // missing, and the other still plays.
  if (const Ref<VPDialogueSource> zozivo = ZozivoSource(); zozivo && DG_RezovudovCellZozivo) {
    co_yield zozivo->PlayAndAwaitDialogue(DG_RezovudovCellZozivo, false);
  }
  if (_Rezovudov && _Rezovudov->dialogueSource && DG_RezovudovCellRezovudov) {
    co_yield _Rezovudov->dialogueSource->PlayAndAwaitDialogue(DG_RezovudovCellRezovudov, true);
  }
}

// --- Jumps ---

void BoardPrisonZozivoSequence::StopCurrentDebugSequence() {
  StopIfActive(DebugRoomSequence);
  if (currentDebugCBInstance && currentDebugCBInstance->IsPlaying()) currentDebugCBInstance->Stop();
  if (currentDebugDGInstance && currentDebugDGInstance->IsPlayingOrInterrupted()) {
    currentDebugDGInstance->Stop();
  }
}

// Waits the given frames, then plays one section. With the roommates' conversation the routine
// lasts as long as the conversation; otherwise it lasts as long as the section.
Routine BoardPrisonZozivoSequence::C_DebugSection(int framesFirst, int section,
                                                  bool playRoommates) {
  for (int frame = 0; frame < framesFirst; ++frame) co_yield Wait::NextFrame();
  if (!_TimelineController) co_return;
  _TimelineController->StartSection(static_cast<Section>(section));
  if (playRoommates && CB_RoommatesInPrison) {
    currentDebugCBInstance = CB_RoommatesInPrison->Play(this);
    while (currentDebugCBInstance->IsPlaying()) co_yield Wait::NextFrame();
    co_return;
  }
  while (_TimelineController->isPlayingCurrentSection()) co_yield Wait::NextFrame();
}

void BoardPrisonZozivoSequence::DebugPrisonBeginning() {
  MovePlayerRootTo(PrisonTransform);
  StopCurrentDebugSequence();
  DebugRoomSequence = GlobalCoroutineContainer::AddThread(
      C_DebugSection(kFramesBeforeSection, static_cast<int>(Section::PrisonCell), true), this);
}

void BoardPrisonZozivoSequence::DebugBreakRoom() {
  MovePlayerRootTo(BreakroomTransform);
  StopCurrentDebugSequence();
  // Runs the room's own sequence, so the hot tub sink follows here as well.
  PlayBreakRoomSequence();
}

void BoardPrisonZozivoSequence::DebugBreakRoomChet() {
  MovePlayerRootTo(BreakroomTransform);
  StopCurrentDebugSequence();
  DebugRoomSequence = GlobalCoroutineContainer::AddThread(
      C_DebugSection(0, static_cast<int>(Section::BreakRoomChetAttack), false), this);
}

void BoardPrisonZozivoSequence::DebugConferenceRoom() {
  MovePlayerRootTo(ConferenceRoomTransform);
  StopCurrentDebugSequence();
  DebugRoomSequence = GlobalCoroutineContainer::AddThread(
      C_DebugSection(kFramesBeforeSection, static_cast<int>(Section::ConferenceRoom), false), this);
}

void BoardPrisonZozivoSequence::DebugInterrogationRoom() {
  MovePlayerRootTo(InterrogationRoomTransform);
  StopCurrentDebugSequence();
  DebugRoomSequence = GlobalCoroutineContainer::AddThread(DoInterrogationRoom(), this);
}

// Goes straight to the laser cut, without moving the player or waiting for a look at the door. The
// boarding line, scan and milestone load belong to SequenceBody and don't follow.
void BoardPrisonZozivoSequence::DevavIraerEscape() {
  ActivateLaserEscape();
  GlobalCoroutineContainer::AddThread(LaserEscapeSequence(), this);
}

}  // namespace vp
