/*
 * Decides which interior quests count as done and which flashback comes next. A quest is done if
 * the saved record, this session's flag or, for some, a passed milestone says so; the setters
 * write record and flag together. C_Start registers the component, waits a frame, hands itself to
 * the room controllers and repairs the record; only then does EveryFrame start to list goo tasks
 * and choose a flashback. A flashback request held here stops that choice until it is ended or is
 * gone from the scheduler.
 */
#include "game/chapters/interior/interior_quest_manager.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"
#include "game/chapters/interior/interior_sequence_main_room_controller.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/chapters/interior/rezovudov_questboard_interior_sequence.h"
#include "game/chapters/interior/zozivo/daverud_goo_grind_sequence.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"
#include "game/chapters/interior/zozivo/zozivo_goo_stealing_sequence.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {
namespace {

using Milestone = VPMilestone;

// Negative, so it cannot be mistaken for a real share, which is clamped to 0..1; ListGooForZozivo
// tests for it with < 0.
constexpr float kNotOnOffer = -1.0f;
constexpr float kMusicCrossfade = 5.0f;
constexpr float kMusicStopFade = 2.5f;

bool IsCurrentMilestoneInRange(Milestone min, Milestone max) {
  return VPGlobals::I->milestones->IsCurrentMilestoneInRange(min, max);
}

/// At or before `milestone`.
bool IsAtOrBefore(Milestone milestone) {
  return IsCurrentMilestoneInRange(Milestone::START, milestone);
}

// Looked up at each call instead of being kept, so a replaced record is read and written from the
// next call on.
InteriorQuestSaveData& Record() { return *VPGameData::ZOZIVOFLASHBACKDATA; }

}  // namespace

VP_DESCRIBE(InteriorQuestManager, Component) {
  VP_FIELDS(_sequence1, _sequence2, _sequence3, _sequence4, _batteryRoomController,
            _vacuumRoomController, _serverRoomController, _mainRoomController, _gooStealingSequence,
            _daverudGooGrindSequence, _rezovudovQuestBoardSequence, _zozivoBackgroundMusic,
            _daverudBackgroundMusic, ZozivoSlowmoDeathReminder, ZozivoSlowmoDamageReminder);
  VP_OPERATIONS(SwitchToZozivoMusic, SwitchToDaverudMusic,
                SwitchFromInteriorSequenceMusicToPreviousMusic, TryStartZozivoFlashback4,
                UpdateTotalGooCollectedSinceLastFlashbackCompleted, SetBatteryRoomLocked);
  VP_READOUT("NormalizedProgressToNextHeadset", self.GetNormalizedProgressToNextHeadset());
  VP_READOUT("GooStealingIntroAPt2Completed", self.GetGooStealingIntroAPt2Completed());
  VP_READOUT("GooStealingSection2Completed", self.GetGooStealingSection2Completed());
  VP_READOUT("GooStealingSection3Completed", self.GetGooStealingSection3Completed());
  VP_READOUT("GooGrindingSection1Completed", self.GetGooGrindingSection1Completed());
  VP_READOUT("GooGrindingSection2Completed", self.GetGooGrindingSection2Completed());
  VP_READOUT("Flashback1Completed", self.GetFlashback1Completed());
  VP_READOUT("currentGooCount", self.currentGooCount());
  VP_READOUT("currentFlashback",
             self.GetCurrentFlashbackSequence()
                 ? self.GetCurrentFlashbackSequence()->GetSceneObject()->GetName()
                 : std::string("none"));
  VP_READOUT("request", self.CurrentRequestInQueueOrPlaying()
                            ? self.CurrentRequestInQueueOrPlaying()->Name
                            : std::string("none"));
}

// --- Completion flags ---

bool InteriorQuestManager::Completed(const Flag& flag) const {
  // Either one is enough: a quest completed in this session still counts after a record without it
  // has been put in place.
  return Record().*flag.saved || flag.thisSession;
}

// Both copies take the same value, so passing false takes a completion back in full, apart from a
// deadline that the getter adds. The server room is refreshed last, once both copies hold the new
// value; goo stealing section 3, the questboard and the flashbacks do not ask for that.
void InteriorQuestManager::Set(Flag& flag, bool value, bool refreshesServerRoom) {
  Record().*flag.saved = value;
  flag.thisSession = value;
  Record().MarkDirty();
  if (refreshesServerRoom && _serverRoomController) {
    _serverRoomController->UpdateServerRoomVisualStateIfChanged();
  }
}

bool InteriorQuestManager::GetGooStealingIntroAPt1Completed() const {
  // Past _070_Upload_Rezovudov this holds whatever the record says, as it does for the second
  // intro part and for sections 1 and 2.
  return Completed(gooStealingIntroAPt1CompletedThisSession) || PlayerPastGooStealingDeadline();
}
bool InteriorQuestManager::GetGooStealingIntroAPt2Completed() const {
  return Completed(gooStealingIntroAPt2CompletedThisSession) || PlayerPastGooStealingDeadline();
}
bool InteriorQuestManager::GetGooStealingSection1Completed() const {
  return Completed(gooStealingSection1CompletedThisSession) || PlayerPastGooStealingDeadline();
}
bool InteriorQuestManager::GetGooStealingSection2Completed() const {
  return Completed(gooStealingSection2CompletedThisSession) || PlayerPastGooStealingDeadline();
}
// No deadline here: milestones alone never complete section 3, so the ordinary choice of flashback
// in EveryFrame stays closed until the section is set as completed.
bool InteriorQuestManager::GetGooStealingSection3Completed() const {
  return Completed(gooStealingSection3CompletedThisSession);
}
bool InteriorQuestManager::GetGooGrindingSection1Completed() const {
  // This deadline is the later one, _220_Upload_Zodida, shared by both grinding sections and
  // flashbacks 1 to 3.
  return Completed(gooGrindingSection1CompletedThisSession) ||
         PlayerPastGooGrindingAndHeadsetDeadline();
}
bool InteriorQuestManager::GetGooGrindingSection2Completed() const {
  return Completed(gooGrindingSection2CompletedThisSession) ||
         PlayerPastGooGrindingAndHeadsetDeadline();
}
bool InteriorQuestManager::GetRezovudovQuestboardSequenceCompleted() const {
  return Completed(rezovudovQuestBoardSequenceCompletedThisSession);
}
bool InteriorQuestManager::GetFlashback1Completed() const {
  return Completed(zozivoFlashback1CompletedThisSession) ||
         PlayerPastGooGrindingAndHeadsetDeadline();
}
bool InteriorQuestManager::GetFlashback2Completed() const {
  return Completed(zozivoFlashback2CompletedThisSession) ||
         PlayerPastGooGrindingAndHeadsetDeadline();
}
bool InteriorQuestManager::GetFlashback3Completed() const {
  return Completed(zozivoFlashback3CompletedThisSession) ||
         PlayerPastGooGrindingAndHeadsetDeadline();
}
// With the other flashbacks' deadline, TryStartZozivoFlashback4 would refuse to start this one
// past _220_Upload_Zodida.
bool InteriorQuestManager::GetFlashback4Completed() const {
  return Completed(zozivoFlashback4CompletedThisSession);
}

// A quest that is done is written down together with the earlier ones it stands on, as far as
// those count as done already. The deadlines complete quests by the milestone alone, and the
// record outlives a chapter chosen from the menu: going back before a deadline must not leave a
// record that the check at the start of a session finds contradictory.
void InteriorQuestManager::RecordWhenImplied(const Flag& flag, bool isCompleted, Setter set) {
  // Acts only when the earlier quest counts as done but is not saved; one that is not done stays
  // so. Going through the setter makes it recurse: past _220_Upload_Zodida with nothing saved,
  // SetFlashback3Completed(true) also writes flashbacks 2 and 1 and goo stealing sections 2 and 1.
  if (isCompleted && !(Record().*flag.saved)) (this->*set)(true);
}

void InteriorQuestManager::SetGooStealingIntroAPt1Completed(bool value) {
  Set(gooStealingIntroAPt1CompletedThisSession, value, true);
}
void InteriorQuestManager::SetGooStealingIntroAPt2Completed(bool value) {
  // Only a completion reaches back to earlier quests; false changes this flag alone and leaves the
  // quests before and after it as they are.
  if (value) {
    RecordWhenImplied(gooStealingIntroAPt1CompletedThisSession, GetGooStealingIntroAPt1Completed(),
                      &InteriorQuestManager::SetGooStealingIntroAPt1Completed);
  }
  Set(gooStealingIntroAPt2CompletedThisSession, value, true);
}
void InteriorQuestManager::SetGooStealingSection1Completed(bool value) {
  Set(gooStealingSection1CompletedThisSession, value, true);
}
void InteriorQuestManager::SetGooStealingSection2Completed(bool value) {
  if (value) {
    RecordWhenImplied(gooStealingSection1CompletedThisSession, GetGooStealingSection1Completed(),
                      &InteriorQuestManager::SetGooStealingSection1Completed);
  }
  Set(gooStealingSection2CompletedThisSession, value, true);
}
void InteriorQuestManager::SetGooStealingSection3Completed(bool value) {
  if (value) {
    RecordWhenImplied(gooStealingSection2CompletedThisSession, GetGooStealingSection2Completed(),
                      &InteriorQuestManager::SetGooStealingSection2Completed);
  }
  Set(gooStealingSection3CompletedThisSession, value, false);
}
void InteriorQuestManager::SetGooGrindingSection1Completed(bool value) {
  // Grinding stands on goo stealing section 2, not on section 3 or the intro parts;
  // ValidateSaveData checks the same pair.
  if (value) {
    RecordWhenImplied(gooStealingSection2CompletedThisSession, GetGooStealingSection2Completed(),
                      &InteriorQuestManager::SetGooStealingSection2Completed);
  }
  Set(gooGrindingSection1CompletedThisSession, value, true);
}
void InteriorQuestManager::SetGooGrindingSection2Completed(bool value) {
  if (value) {
    RecordWhenImplied(gooGrindingSection1CompletedThisSession, GetGooGrindingSection1Completed(),
                      &InteriorQuestManager::SetGooGrindingSection1Completed);
  }
  Set(gooGrindingSection2CompletedThisSession, value, true);
}
void InteriorQuestManager::SetRezovudovQuestboardSequenceCompleted(bool value) {
  Set(rezovudovQuestBoardSequenceCompletedThisSession, value, false);
}
void InteriorQuestManager::SetFlashback1Completed(bool value) {
  if (value) {
    RecordWhenImplied(gooStealingSection2CompletedThisSession, GetGooStealingSection2Completed(),
                      &InteriorQuestManager::SetGooStealingSection2Completed);
    // Often already written by section 2's setter just above. It matters when section 2 was saved
    // before and section 1 was not, since that setter is then not called.
    RecordWhenImplied(gooStealingSection1CompletedThisSession, GetGooStealingSection1Completed(),
                      &InteriorQuestManager::SetGooStealingSection1Completed);
  }
  Set(zozivoFlashback1CompletedThisSession, value, false);
}
void InteriorQuestManager::SetFlashback2Completed(bool value) {
  if (value) {
    RecordWhenImplied(zozivoFlashback1CompletedThisSession, GetFlashback1Completed(),
                      &InteriorQuestManager::SetFlashback1Completed);
  }
  Set(zozivoFlashback2CompletedThisSession, value, false);
}
void InteriorQuestManager::SetFlashback3Completed(bool value) {
  if (value) {
    RecordWhenImplied(zozivoFlashback2CompletedThisSession, GetFlashback2Completed(),
                      &InteriorQuestManager::SetFlashback2Completed);
  }
  Set(zozivoFlashback3CompletedThisSession, value, false);
}
// Written alone: flashback 4 can be completed without flashback 3, and ValidateSaveData does not
// compare the two.
void InteriorQuestManager::SetFlashback4Completed(bool value) {
  Set(zozivoFlashback4CompletedThisSession, value, false);
}

// --- Goo ---

float InteriorQuestManager::GetTotalGooCollectedWhenLastFlashbackCompleted() const {
  return Record().TotalGooCollectedWhenLastFlashbackCompleted;
}

void InteriorQuestManager::SetTotalGooCollectedWhenLastFlashbackCompleted(float goo) {
  Record().TotalGooCollectedWhenLastFlashbackCompleted = goo;
  Record().MarkDirty();
}

// Starts the count for the next flashback at 0. Surplus is not carried over: with a baseline of
// 100 and 300 collected, a need of 125 is met and the other 75 count for nothing.
void InteriorQuestManager::UpdateTotalGooCollectedSinceLastFlashbackCompleted() {
  SetTotalGooCollectedWhenLastFlashbackCompleted(currentGooCount());
}

// Duzu9000::i must be set by the time this is called; the progress, the new baseline and
// ValidateSaveData all depend on it.
float InteriorQuestManager::currentGooCount() const { return Duzu9000::i->GetCollectedGoo(); }

bool InteriorQuestManager::ImportantGooGrindingSequenceExists() const {
  const auto scheduler = InteriorSequenceScheduler::Find();
  return scheduler && (scheduler->SequenceWithNameExists("DaverudGooGrindingSection2Reminder") ||
                       scheduler->SequenceWithNameExists("DaverudGooGrindingSection2"));
}

float InteriorQuestManager::GetNormalizedProgressToNextHeadset() const {
  // The bar is also withheld while Daverud's second grinding beat or its reminder is in the
  // scheduler, so that no goo is asked for in the meantime.
  if (!GetGooStealingSection2Completed() || ImportantGooGrindingSequenceExists()) {
    return kNotOnOffer;
  }
  // Each bar opens only past its own milestone: the first past _040_PlazaEscape, the second past
  // _070_Upload_Rezovudov, the third past _130_AutoWalkBush. Past _220_Upload_Zodida flashback 3
  // counts as completed by its deadline, so nothing is on offer any more.
  if (IsAtOrBefore(Milestone::_040_PlazaEscape) ||
      (GetFlashback1Completed() && IsAtOrBefore(Milestone::_070_Upload_Rezovudov)) ||
      (GetFlashback2Completed() && IsAtOrBefore(Milestone::_130_AutoWalkBush)) ||
      GetFlashback3Completed()) {
    return kNotOnOffer;
  }
  // The first flashback not yet completed sets the need; the conditions above have ruled out that
  // all three are done.
  const float needed = !GetFlashback1Completed()   ? GOO_DELTA_REQUIREMENT_FLASHBACK_1
                       : !GetFlashback2Completed() ? GOO_DELTA_REQUIREMENT_FLASHBACK_2
                                                   : GOO_DELTA_REQUIREMENT_FLASHBACK_3;
  // With flashback 1 done, a baseline of 130 and 205 collected, this gives 75 / 150 = 0.5. The
  // clamp holds it at 0 below the baseline and at 1 once the need is exceeded.
  return Math::Clamp01((currentGooCount() - GetTotalGooCollectedWhenLastFlashbackCompleted()) /
                       needed);
}

// --- Deadlines ---

bool InteriorQuestManager::PlayerBeforeGooStealingDeadline() {
  return IsAtOrBefore(Milestone::_070_Upload_Rezovudov);
}

bool InteriorQuestManager::PlayerBeforeGooGrindingAndHeadsetDeadline() {
  return IsAtOrBefore(Milestone::_220_Upload_Zodida);
}

bool InteriorQuestManager::PlayerBeforeRezovudovQuestboardDeadline() {
  return IsAtOrBefore(Milestone::_220_Upload_Zodida);
}

bool InteriorQuestManager::PlayerAtGooGrindingSequence1Deadline() {
  // An exact match, unlike the deadlines around it: grinding section 1 is forced only while this
  // very milestone is current, not after it.
  return VPGlobals::I->milestones->GetCurrentMilestone() == Milestone::_105_Lab_PreUpload;
}

bool InteriorQuestManager::ShouldForceGooGrindingSequence1() const {
  return !GetGooGrindingSection1Completed() && PlayerAtGooGrindingSequence1Deadline();
}

bool InteriorQuestManager::PlayerCompletedHotYogaMainSequence() {
  // The milestone settles both ends: false up to _050_QuietPlace, true past
  // _060_RezovudovWellness. Only the stretch between them needs the spa's own record.
  if (IsAtOrBefore(Milestone::_050_QuietPlace)) return false;
  if (!IsAtOrBefore(Milestone::_060_RezovudovWellness)) return true;
  // The spa's hub registers as it wakes, which a load may not have reached yet: its record is
  // restored before that.
  Ref<SpaLevelController> spa = SpaLevelController::i;
  if (!spa) spa = FindInScenes<SpaLevelController>(Search::IncludeInactive);
  // With no spa found the answer is false, and ValidateSaveData then takes back a completed second
  // intro part.
  return spa && spa->HotYogaMainSequenceCompleted();
}

// --- Music ---

void InteriorQuestManager::SwitchToMusic(Ref<VPAudioEvent> music) {
  const Ref<VPMusicManager> manager = VPMusicManager::Find();
  // Asking for the track that already plays must return before the next statement, or that track
  // would be remembered as the one to go back to. Going straight from Zozivo's music to Daverud's
  // does remember Zozivo's.
  if (!manager || manager->GetCurrentMusicEvent() == music) return;
  // Silence is remembered as an empty reference, which makes the switch back stop the music
  // instead of starting a track.
  _currentBackgroundMusicAudioEvent =
      manager->IsPlayingMusic() ? manager->GetCurrentMusicEvent() : Ref<VPAudioEvent>();
  manager->PlayMusic(music, kMusicCrossfade);
}

void InteriorQuestManager::SwitchToZozivoMusic() {
  Log::Info("Switching to Zozivo music");
  SwitchToMusic(_zozivoBackgroundMusic);
}

void InteriorQuestManager::SwitchToDaverudMusic() {
  Log::Info("Switching to Daverud Music");
  SwitchToMusic(_daverudBackgroundMusic);
}

void InteriorQuestManager::SwitchFromInteriorSequenceMusicToPreviousMusic() {
  Log::Info("Switching back to old music");
  const Ref<VPMusicManager> manager = VPMusicManager::Find();
  if (!manager) return;
  // What was playing before stays remembered for the next switch back.
  if (_currentBackgroundMusicAudioEvent) {
    manager->PlayMusic(_currentBackgroundMusicAudioEvent, kMusicCrossfade);
  } else {
    manager->StopMusic(kMusicStopFade);
  }
}

// --- Flashbacks ---

void InteriorQuestManager::SetSequenceRequestInQueue(
    std::shared_ptr<InteriorSequenceRequest> request) {
  // Takes the place of any request held before, without ending that one; null simply reopens the
  // choice.
  _requestInQueueOrPlaying = std::move(request);
}

void InteriorQuestManager::SetPlayingSequenceEnded() {
  // The member is emptied before the request is told, so a call that comes back here during
  // SetSequenceEnded finds nothing to end, and a second call does nothing. The local keeps the
  // request alive until it has been told.
  if (const auto request = std::exchange(_requestInQueueOrPlaying, nullptr)) {
    request->SetSequenceEnded();
  }
}

void InteriorQuestManager::ReleaseLapsedRequest() {
  // A queue emptied without callbacks would otherwise freeze the choice for the rest of the run.
  const auto scheduler = InteriorSequenceScheduler::Find();
  // The request is matched by name and dropped without SetSequenceEnded. While there is no
  // scheduler to ask, it is kept.
  if (_requestInQueueOrPlaying && scheduler &&
      !scheduler->SequenceWithNameExists(_requestInQueueOrPlaying->Name)) {
    _requestInQueueOrPlaying = nullptr;
  }
}

void InteriorQuestManager::TryStartZozivoFlashback4() {
  if (GetFlashback4Completed()) {
    Log::Info("Not starting Flashback 4 because we have already completed it");
    return;
  }
  Log::Info("Starting the Zozivo flashback sequence 4");
  // EveryFrame recognises flashback 4 by this very reference and holds the choice until it has
  // played. Setting the second field too keeps both in step, as SetSequenceByGameProgress compares
  // them to notice a change.
  _enabledSequenceScript = _sequence4;
  _currentEnabledSequenceScript = _sequence4;
  _enabledSequence = CurrentFlashback::Automatic;
  // Runs at each call, without the IsInitialized test that SetSequenceByGameProgress makes, so
  // calling again sets the flashback up again.
  if (_sequence4) _sequence4->Initialize(this);
  SetFirstHeadsetVisible(false);
}

Ref<BaseZozivoFlashbackSequence> InteriorQuestManager::ChooseFlashback() const {
  // Daverud's first grinding section comes before any of the three flashbacks chosen here. The
  // collected goo plays no part in this choice.
  if (!GetGooGrindingSection1Completed()) return nullptr;
  // The windows open one after another but all close at _220_Upload_Zodida, so a late player
  // catches up in order: at _150_PlazaDestroyed_RedLightDistrict with only flashback 1 done, the
  // answer is still _sequence2. Past the last milestone none is chosen.
  if (IsCurrentMilestoneInRange(Milestone::_050_QuietPlace, Milestone::_220_Upload_Zodida) &&
      !GetFlashback1Completed()) {
    return _sequence1;
  }
  if (IsCurrentMilestoneInRange(Milestone::_075_RezovudovWellness_PostUpload,
                                Milestone::_220_Upload_Zodida) &&
      GetFlashback1Completed() && !GetFlashback2Completed()) {
    return _sequence2;
  }
  if (IsCurrentMilestoneInRange(Milestone::_150_PlazaDestroyed_RedLightDistrict,
                                Milestone::_220_Upload_Zodida) &&
      GetFlashback1Completed() && GetFlashback2Completed() && !GetFlashback3Completed()) {
    return _sequence3;
  }
  return nullptr;
}

void InteriorQuestManager::SetSequenceByGameProgress() {
  _enabledSequence = CurrentFlashback::Automatic;
  // May be null, which takes the enabled flashback away; this is also how flashback 4 is replaced
  // once it has been played.
  _enabledSequenceScript = ChooseFlashback();
  if (_enabledSequenceScript != _currentEnabledSequenceScript) {
    _currentEnabledSequenceScript = _enabledSequenceScript;
    VerboseLog("The enabled flashback changed");
  }
  // Kept outside the change test above, so a chosen flashback that is not initialized yet gets
  // another try at the next choice.
  if (_enabledSequenceScript && !_enabledSequenceScript->IsInitialized()) {
    _enabledSequenceScript->Initialize(this);
  }
}

// --- The room controllers' ---

bool InteriorQuestManager::PlayerHasBeenInsideBatteryRoomForShortPeriod() const {
  // Without a battery room controller this and the methods below answer false or null or do
  // nothing, so callers need not check for one.
  return _batteryRoomController &&
         _batteryRoomController->PlayerHasBeenInsideBatteryRoomForShortPeriod();
}

Ref<SceneObject> InteriorQuestManager::VacuumHologramObject() const {
  return _batteryRoomController ? _batteryRoomController->VacuumHologram() : nullptr;
}

void InteriorQuestManager::ForceMovePlayerToBatteryRoom() {
  if (_batteryRoomController) _batteryRoomController->ForceMovePlayerToBatteryRoom();
}

Routine InteriorQuestManager::ForceHeadsetOn() {
  if (!_batteryRoomController) co_return;
  // Handed over with the battery room's controller as the second argument, not this component, as
  // the routine is the controller's own.
  co_yield GlobalCoroutineContainer::AddThread(_batteryRoomController->ForceHeadsetOn(),
                                               _batteryRoomController);
}

void InteriorQuestManager::SetFirstHeadsetScene(const VPScene& scene) {
  if (_batteryRoomController) _batteryRoomController->SetFirstVPHeadsetScene(scene);
}

void InteriorQuestManager::SetFirstHeadsetVisible(bool visible) {
  if (_batteryRoomController) _batteryRoomController->SetFirstHeadsetVisible(visible);
}

void InteriorQuestManager::SetFirstHeadsetInteractable(bool interactable) {
  if (_batteryRoomController) _batteryRoomController->SetFirstHeadsetInteractable(interactable);
}

void InteriorQuestManager::SetBatteryRoomLocked(bool locked) {
  if (_batteryRoomController) _batteryRoomController->KeepPlayerInsideBatteryRoom(locked);
}

void InteriorQuestManager::LogError(std::string_view message) const {
  Log::Error("ZozivoFlashback.{}: {}", GetSceneObject()->GetName(), message);
}

void InteriorQuestManager::LogWarning(std::string_view message) const {
  Log::Warning("ZozivoFlashback.{}: {}", GetSceneObject()->GetName(), message);
}

// --- Life ---

void InteriorQuestManager::WhenStarted() { GlobalCoroutineContainer::AddThread(C_Start(), this); }

Routine InteriorQuestManager::C_Start() {
  // The first manager to start keeps the place. A later one leaves here with isInitialized still
  // false, so its EveryFrame returns at once for good.
  if (VPGlobals::I->interiorQuestManager && VPGlobals::I->interiorQuestManager != this) {
    LogError(fmt::format("Singleton {0} is not single!", GetClassName()));
    co_return;
  }
  VPGlobals::I->interiorQuestManager = this;
  Instance = this;
  startTime = VPTimeInfo::Now();
  if (_gooStealingSequence) _gooStealingSequence->Initialize(this);
  SetFirstHeadsetVisible(false);
  const Ref<SceneObject> zodidaGoo =
      _batteryRoomController ? _batteryRoomController->ZodidaGoo() : nullptr;
  if (zodidaGoo) zodidaGoo->SetActive(true);
  // The rest of the setup runs a frame later, and zodidaGoo stays active until then. EveryFrame is
  // held back meanwhile by isInitialized.
  co_yield Wait::NextFrame();
  if (zodidaGoo) zodidaGoo->SetActive(false);
  if (_serverRoomController) _serverRoomController->InitializeFromInteriorQuestManager(this);
  if (_mainRoomController) _mainRoomController->InitializeFromInteriorQuestManager(this);
  // After the controllers have been initialized, because a repair goes through setters that may
  // refresh the server room, and before isInitialized, so that EveryFrame never chooses from an
  // unchecked record.
  ValidateSaveData();
  isInitialized = true;
}

void InteriorQuestManager::EveryFrame() {
  if (!isInitialized || VPTimeInfo::Now() - startTime < kChoiceDelay) return;
  // Comes first, so a request that has lapsed frees the choice within the same frame.
  ReleaseLapsedRequest();
  ListGooForZozivo();
  // Flashback 4 is the endgame's to enable, and it makes its request only once the player is in
  // the mech's interior: until it has played, the choice waits for it instead of dropping it,
  // which would leave its headset with no memory to play.
  const bool isFlashback4Enabled = _sequence4 && _enabledSequenceScript == _sequence4;
  if (isFlashback4Enabled && !_sequence4->EntireSequenceCompleted) return;
  // Section 3 has no deadline, so it may still be open when flashback 4 has played; the second
  // condition lets the choice move on from flashback 4 even then.
  if (!_requestInQueueOrPlaying && (GetGooStealingSection3Completed() || isFlashback4Enabled)) {
    SetSequenceByGameProgress();
  }
}

void InteriorQuestManager::ListGooForZozivo() {
  // While Zozivo's goo bar shows, the to-do list asks for what fills it; the task is done once the
  // bar is full and his memory is on offer.
  const float progress = GetNormalizedProgressToNextHeadset();
  // With no bar on offer the list is left as it stands: nothing is added or ticked off.
  if (progress < 0.0f) return;
  // Follows the same order as the need in GetNormalizedProgressToNextHeadset, so the task named
  // belongs to the flashback whose goo is being counted.
  const AllTaksEnum task =
      !GetFlashback1Completed()   ? AllTaksEnum::Zozivo_Zozivo_Demands_gooey_tribue
      : !GetFlashback2Completed() ? AllTaksEnum::Zozivo_Collect_More_Goo_for_Zozivo
                                  : AllTaksEnum::Zozivo_Collect_Even_More_Goo_for_Zozivo;
  // Runs every frame while the bar shows, so both calls are repeated and must allow for it. For
  // the first flashback 124 goo past the baseline still adds the task, and 125 completes it.
  if (progress < 1.0f) {
    TaskSystem::AddTask(task, VPTimeInfo::Now(), TaskSystem::kAppend);
  } else {
    TaskSystem::TaskWasCompleted(task, VPTimeInfo::Now());
  }
}

void InteriorQuestManager::WhenDestroyed() {
  // Only the registered manager clears the entry; a second one turned away in C_Start must not
  // unregister the first when it is destroyed.
  if (VPGlobals::I && VPGlobals::I->interiorQuestManager == this) {
    VPGlobals::I->interiorQuestManager = nullptr;
  }
}

// Works through the getters, so a quest past its deadline counts as completed here too. The first
// three checks take something back and save at once; the later ones fill in a missing earlier
// quest and only mark the record dirty.
void InteriorQuestManager::ValidateSaveData() {
  bool mustResave = false;
  bool repaired = false;
  // Logs each message as an error and raises two flags: the group's, which decides about saving,
  // and repaired, which brings the closing message.
  const auto invalid = [&](bool& group, std::initializer_list<std::string_view> messages) {
    for (const std::string_view message : messages) Log::Error("{}", message);
    group = true;
    repaired = true;
  };

  // A baseline above the count would hold the bar at 0 until the count caught up: with 300 noted
  // and 250 collected, the first 50 goo would not show. Lowering it to 250 lets progress start at
  // once.
  if (GetTotalGooCollectedWhenLastFlashbackCompleted() > currentGooCount()) {
    invalid(mustResave,
            {"INVALID: TotalGooCollectedSinceLastFlashbackCompleted > Duzu9000.i.collectedGoo",
             "Forcing TotalGooCollectedSinceLastFlashbackCompleted to equal Total Goo Collected "
             "ever"});
    SetTotalGooCollectedWhenLastFlashbackCompleted(currentGooCount());
  }
  // Cannot apply past _070_Upload_Rezovudov: the intro part counts as completed there, but so does
  // hot yoga. Before that deadline, setting false really does clear the getter.
  if (GetGooStealingIntroAPt2Completed() && !PlayerCompletedHotYogaMainSequence()) {
    invalid(mustResave, {"INVALID: Goo Stealing Intro A Pt 2 marked completed although it cannot "
                         "occur before HotYoga",
                         "Forcing GooStealingIntroAPt2Completed to false"});
    SetGooStealingIntroAPt2Completed(false);
  }
  // Here the later quest is taken back instead of the earlier one being... filled in, unlike the
  // pairs below: the intro part does not stand at the start of a session without section 2.
  if (GetGooStealingIntroAPt2Completed() && !GetGooStealingSection2Completed()) {
    invalid(mustResave, {"INVALID: Goo Stealing Intro A Pt 2 marked completed and "
                         "GooStealingSection2 marked incompleted at the start of a session",
                         "Forcing GooStealingIntroAPt2Completed to false"});
    SetGooStealingIntroAPt2Completed(false);
  }
  // Only the repairs so far are written to the file here; those that follow wait for a later save.
  if (mustResave) {
    Log::Error("Resaving save data...");
    VPGameData::SaveToFile();
  }

  // Fills the group parameter for the remaining checks, whose result nobody reads because they do
  // not force a save.
  bool unused = false;
  // Comes after the checks that may take the second part back, so the first part is filled in only
  // for a second part that still stands.
  if (GetGooStealingIntroAPt2Completed() && !GetGooStealingIntroAPt1Completed()) {
    invalid(unused, {"INVALID: Goo Stealing Section IA2 marked completed when Goo Stealing Section "
                     "IA1 marked incomplete.",
                     "Forcing GooStealingIntroAPt1Completed to true"});
    SetGooStealingIntroAPt1Completed(true);
  }
  if (GetGooStealingSection2Completed() && !GetGooStealingSection1Completed()) {
    invalid(unused, {"INVALID: Goo Stealing Section 2 marked completed when Goo Stealing Section 1 "
                     "marked incomplete"});
    SetGooStealingSection1Completed(true);
  }
  if (GetGooStealingSection3Completed() && !GetGooStealingSection2Completed()) {
    invalid(unused, {"INVALID: Goo Stealing Section 3 marked completed when Goo Stealing Section 2 "
                     "marked incomplete",
                     "Forcing GooStealingSection2Completed to true"});
    SetGooStealingSection2Completed(true);
  }
  if (GetGooGrindingSection1Completed() && !GetGooStealingSection2Completed()) {
    invalid(unused, {"Forcing GooStealingSection2Completed to true"});
    SetGooStealingSection2Completed(true);
  }
  if (GetGooGrindingSection2Completed() && !GetGooGrindingSection1Completed()) {
    invalid(unused, {"INVALID: Goo Grinding Section 2 marked completed when Goo Grinding Section 1 "
                     "marked incomplete",
                     "Forcing GooGrindingSection1Completed to true"});
    SetGooGrindingSection1Completed(true);
  }
  if (GetFlashback1Completed() && !GetGooStealingSection2Completed()) {
    invalid(unused, {"INVALID: Flashback 1 marked completed when Goo Stealing Section 2 marked "
                     "incomplete",
                     "Forcing GooStealingSection2Completed to true"});
    SetGooStealingSection2Completed(true);
    // Needed on its own: section 2's setter records section 1 only if that already counts as done,
    // and the check of this pair further up has already run.
    if (!GetGooStealingSection1Completed()) SetGooStealingSection1Completed(true);
  }
  if (GetFlashback2Completed() && !GetFlashback1Completed()) {
    invalid(unused, {"INVALID: Flashback 2 marked completed when Flashback 1 marked incomplete",
                     "Forcing Flashback1Completed to true"});
    SetFlashback1Completed(true);
  }
  if (GetFlashback3Completed() && !GetFlashback2Completed()) {
    invalid(unused, {"INVALID: Flashback 3 marked completed when Flashback 2 marked incomplete",
                     "Forcing Flashback2Completed to true"});
    SetFlashback2Completed(true);
  }
  // One closing message however many repairs were made, from either group.
  if (repaired) {
    Log::Error(
        "Interior Sequence Saves are in an invalid state! Attempted to modify save state to a "
        "valid state. Weird things may still occur.");
  }
}

}  // namespace vp
