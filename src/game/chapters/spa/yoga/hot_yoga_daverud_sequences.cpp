/*
 * Plays two scripted scenes as coroutines, one in which Daverud leaves and one in which he
 * returns. They are tied together by the idle restriction: the first scene adds itself as
 * restricter, and the second lifts it through the first one's static instance. Missing characters,
 * places or lines are skipped rather than waited for, so a scene still runs to its end. The drone
 * and larvae triggers work beside the second scene's coroutine, from the moment the component
 * starts.
 */
#include "game/chapters/spa/yoga/hot_yoga_daverud_sequences.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/spa/yoga/hot_yoga_room_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"

namespace vp {

VP_DESCRIBE(HotYogaDaverudCriesSequence, VPSequenceBigCoroutine) { VP_FIELDS(dg_daverudCrying); }

VP_DESCRIBE(HotYogaDaverudReturnsSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(dg_daverudFeedYouToThoseCollectors, dg_moveOnBark, dg_hrnMonologue, DoreDO,
            _waitUntilPlayerIsAtControlsToPlayDialogue, _sequenceTrigger, droneTrigger,
            larvaeTrigger, _roroHello, _warningRoro, meditationMusic);
  VP_OPERATIONS(DroneStarted, LarvaeStarted);
}

namespace {

// Has to equal the object's name in the scene. If it does not, Initialize logs an error and the
// walk back is left out.
constexpr char kBackseatSpot[] = "Controls Right Outer Backseat Spot";

Ref<DaverudNpc> FindDaverud() {
  Ref<VPNpc> found;
  if (!VPDirectory::GetReference(NpcIdentity::Daverud, found)) return nullptr;
  return found.As<DaverudNpc>();
}

Ref<RoommateCoordinator> Roommates() { return RoommateCoordinator::Find(); }

/// Daverud's walk there, projected onto the navigation mesh; empty when he or the place is missing.
RoutineHandle WalkTo(const Ref<DaverudNpc>& daverud, const Ref<Transform>& place) {
  if (!daverud || !daverud->locomotion || !place) return GlobalCoroutineContainer::EmptyCoroutine();
  return daverud->locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(place), true);
}

// Starts the line and returns without waiting for it, unlike PlayAndAwaitDialogue. If the speaker,
// its source or the line is missing, nothing is said.
void SayNow(const Ref<VPNpc>& speaker, const Ref<VPDialogueData>& line) {
  if (speaker && speaker->dialogueSource && line) {
    speaker->dialogueSource->PlayDialogueImmediately(line);
  }
}

}  // namespace

// --- Crying ---

void HotYogaDaverudCriesSequence::Initialize(Ref<HotYogaRoomController> roomController) {
  if (_instance)
    Log::Error("Reinitializing what should be a singleton HotYogaDaverudCriesSequence");
  // The newest registration wins even after the error above, so Instance() refers to the sequence
  // initialized last.
  _instance = this;
  _roomController = roomController;
  HotYogaRoomController::Log("Room Controller is now registered on HotYogaDaverudCriesSequence");
  _daverudNpc = FindDaverud();
  if (!_daverudNpc) HotYogaRoomController::LogError("Cannot find daverud NPC!");
}

void HotYogaDaverudCriesSequence::WhenDestroyed() {
  // Clears only its own registration. If A was replaced by B, destroying A must leave B in place.
  if (_instance == this) _instance = nullptr;
  VPSequenceBigCoroutine::WhenDestroyed();
}

Routine HotYogaDaverudCriesSequence::SequenceBody() {
  // The restriction outlasts this coroutine on purpose of the later scene:
  // HotYogaDaverudReturnsSequence removes it at the end of its own body.
  if (const Ref<RoommateCoordinator> roommates = Roommates()) roommates->AddIdleRestricter(this);
  HotYogaRoomController::Log("Doing Daverud Cries sequence");
  SayNow(_daverudNpc, dg_daverudCrying);
  co_yield Wait::NextFrame();
  const Ref<InteriorQuestManager> quests =
      VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
  const Ref<InteriorSequenceVacuumRoomController> vacuumRoom =
      quests ? quests->VacuumRoomController() : nullptr;
  // When the quest manager or the vacuum room is missing, the place is null and WalkTo yields an
  // empty routine, so the room controller below is still told.
  co_yield WalkTo(_daverudNpc,
                  vacuumRoom ? vacuumRoom->GetNpcMoveTargetVacuumRoomCenter() : nullptr);
  co_yield Wait::NextFrame();
  if (_roomController) _roomController->OnDaverudCriesFinished();
}

// --- Coming back ---

void HotYogaDaverudReturnsSequence::WhenStarted() {
  Ref<VPNpc> found;
  if (VPDirectory::GetReference(NpcIdentity::Roro, found)) roro = found;
  // Subscribed here and not in SequenceBody, so the triggers respond even before this sequence has
  // been started.
  if (droneTrigger)
    droneTrigger->OnPlayerEnter.Add(*this, &HotYogaDaverudReturnsSequence::DroneStarted);
  if (larvaeTrigger) {
    larvaeTrigger->OnPlayerEnter.Add(*this, &HotYogaDaverudReturnsSequence::LarvaeStarted);
  }
  VPSequenceBigCoroutine::WhenStarted();
}

void HotYogaDaverudReturnsSequence::DroneStarted() {
  SayNow(roro, _roroHello);
  if (droneTrigger) {
    // Dropping the subscription after the first entry is what limits the greeting to one time. It
    // is dropped even when there was no speaker to say the line.
    droneTrigger->OnPlayerEnter.Remove(*this, &HotYogaDaverudReturnsSequence::DroneStarted);
  }
}

void HotYogaDaverudReturnsSequence::LarvaeStarted() {
  SayNow(roro, _warningRoro);
  if (larvaeTrigger) {
    larvaeTrigger->OnPlayerEnter.Remove(*this, &HotYogaDaverudReturnsSequence::LarvaeStarted);
  }
}

bool HotYogaDaverudReturnsSequence::IsPlayerAtControls() {
  return VPGlobals::GetBodyMode() == BodyMode::Mech || MechControlCenter::IsPlayerInControlArea;
}

// Runs at the top of each SequenceBody, before the walk needs its results. Both lookups may fail;
// that is logged, and WalkTo then has nothing to do.
void HotYogaDaverudReturnsSequence::Initialize() {
  _daverudNpc = FindDaverud();
  if (!_daverudNpc) HotYogaRoomController::LogError("Cannot find daverud NPC!");
  const Ref<SceneObject> spot = Scenes::FindObject(kBackseatSpot);
  _postBuildLocation = spot ? spot->GetTransform() : nullptr;
  if (!_postBuildLocation)
    HotYogaRoomController::LogError("Cannot find Controls Right Outer Backseat Spot");
}

Routine HotYogaDaverudReturnsSequence::SequenceBody() {
  Initialize();
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && meditationMusic) {
    music->PlayMusic(meditationMusic, k_musicFade);
  }
  HotYogaRoomController::Log("Doing Daverud Returns sequence");
  co_yield WalkTo(_daverudNpc, _postBuildLocation);
  // With this setting off, Daverud speaks as soon as his walk is over, wherever the player is.
  if (_waitUntilPlayerIsAtControlsToPlayDialogue) {
    while (!IsPlayerAtControls()) co_yield Wait::NextFrame();
  }
  if (_daverudNpc && _daverudNpc->dialogueSource && dg_daverudFeedYouToThoseCollectors) {
    co_yield _daverudNpc->dialogueSource->PlayAndAwaitDialogue(dg_daverudFeedYouToThoseCollectors);
  }
  // Counts only the time spent in this loop's frame waits. The bark is awaited, so its length
  // comes on top: with a 4 second bark, barks start about 19 seconds apart, not 15.
  float timer = 0.0f;
  // Checked between barks only, so leaving during a bark ends the loop after that bark has
  // finished. Without a trigger the loop is skipped.
  while (_sequenceTrigger && _sequenceTrigger->IsMechInside()) {
    timer += Time::Delta();
    if (timer > k_nagInterval) {
      timer = 0.0f;
      if (_daverudNpc && _daverudNpc->dialogueSource && dg_moveOnBark) {
        co_yield _daverudNpc->dialogueSource->PlayAndAwaitDialogue(dg_moveOnBark);
      }
    }
    co_yield Wait::NextFrame();
  }
  if (DoreDO && DoreDO->dialogueSource && dg_hrnMonologue) {
    // The instance is kept as a member so that CleanUpSequence can tell whether the monologue is
    // still running.
    asmrHendandez = DoreDO->dialogueSource->PlayDialogueImmediately(dg_hrnMonologue);
  }
  while (asmrHendandez && asmrHendandez->IsPlayingOrInterrupted()) co_yield Wait::NextFrame();
  if (const Ref<RoommateCoordinator> roommates = Roommates()) {
    // The restriction was added under the crying sequence, so that object has to be named here,
    // not this one.
    roommates->RemoveIdleRestricter(HotYogaDaverudCriesSequence::Instance());
  }
}

void HotYogaDaverudReturnsSequence::CleanUpSequence() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && meditationMusic) {
    // No fade at clean-up, in contrast to the fade when the music starts.
    music->StopMusic(meditationMusic, 0.0f);
  }
  // A trigger that has fired is already unsubscribed; this covers the ones the player never
  // entered.
  if (droneTrigger) {
    droneTrigger->OnPlayerEnter.Remove(*this, &HotYogaDaverudReturnsSequence::DroneStarted);
  }
  if (larvaeTrigger) {
    larvaeTrigger->OnPlayerEnter.Remove(*this, &HotYogaDaverudReturnsSequence::LarvaeStarted);
  }
  // The stop call below acts on whatever the source is playing, so the monologue's own instance is
  // checked first. Otherwise a later line from the same speaker could be stopped.
  if (asmrHendandez && asmrHendandez->IsPlayingOrInterrupted() && DoreDO &&
      DoreDO->dialogueSource) {
    DoreDO->dialogueSource->StopCurrentAtNextInterruptPoint();
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
