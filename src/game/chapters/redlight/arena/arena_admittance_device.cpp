// The admittance's body up to the capture device: the first visit to the bouncer, the hunt for a
// loose larva that he refuses, Vuzi's idea and her building the device, and the two worminals.

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/batteries/worminal_assembly.h"
#include "game/tools/claw/claw_manipulator.h"

namespace vp {
namespace {

using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;
using Progress = ArenaAdmittanceSequence::SequenceProgressState;
using Flags = LarvaArenaQuestDiagram;
using Tasks = AllTaksEnum;

// For this moment progress still says AwaitInitialRejection, and OnApproachBouncer does not react
// to that state.
constexpr float kRejectionToGathering = 0.1f;
// How long the spawners stay off after the talk about finding a larva has begun.
constexpr float kSpawnersRestSeconds = 15.0f;

// A beat that is null counts as over, so callers can go on to nudge the player or skip the stop.
bool IsActive(const BeatInstancePtr& beat) { return beat && beat->IsActive(); }

Ref<LarvaeCaptureDevice> CaptureDevice() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->larvaeCaptureDevice : nullptr;
}

void SetSpawnersEnabled(bool enabled) {
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->SetLarvaeSpawnersEnabled(enabled);
  }
}

void SetAllMechDoorsLocked(bool locked) {
  for (const Ref<MechSlidingDoor>& door : MechSlidingDoor::GetAllDoors()) {
    if (door) door->SetLocked(locked);
  }
}

Ref<VPDialogueSource> SourceOf(const Ref<VPNpc>& npc) {
  return npc ? npc->dialogueSource : nullptr;
}

}  // namespace

// With nothing saved, all stages run in turn, and the last one finds the DeviceBuilt that the
// stage before it has saved. With DeviceBuilt loaded, only the last stage runs.
Routine ArenaAdmittanceSequence::AdmittanceSequenceBody() {
  Questboard::SetFlag(Flags::PlayerApproachTinas);
  if (GetSavedProgress() == Saved::NotStarted) {
    progress = Progress::AwaitInitialRejection;
    TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Go_to_Vude, Time::Now());
    if (const Ref<LarvaeManager> larvae = LarvaeManager::I(); larvae && larvae->invasionManager) {
      // Stays off through the hunt and the building; C_DeviceBuiltAndAdmission turns it on again.
      larvae->invasionManager->DisableInteriorInvasion(true);
    }
    co_yield cb_ObserveRuins->PlayAndAwait(this);
    co_yield C_FirstVisitAndLooseLarvae();
    co_yield C_BushsIdeaAndWorminals();
  }
  co_yield C_DeviceBuiltAndAdmission();
}

// Has two ways through. A player who holds a loose larva on the first visit sees it zapped, and
// the hunt is skipped. Otherwise the bouncer refuses, the player walks off to find a larva, and
// the stage ends when one is brought back.
Routine ArenaAdmittanceSequence::C_FirstVisitAndLooseLarvae() {
  while (!approachBouncerTrigger->IsMechInside()) co_yield Wait::NextFrame();
  SetObjectsActive(objectToactivateFirstConvo, false);
  Questboard::SetFlag(Flags::MetBouncer);
  // With true, a charmed larva counts only while the player holds it; one that merely follows does
  // not.
  if (PlayerHasLooseLarvae(true)) {
    // On its own thread, so that the laser fires while the bouncer is still talking.
    GlobalCoroutineContainer::AddThread(C_LaserLooseLarvae(), this);
    co_yield cb_InitialRejectionWithLooseLarvae->PlayAndAwait(this);
    EnemyLarvaeBrain::useReducedClawManipulatorSensitivity = false;
    SetSpawnersEnabled(false);
    co_return;
  }
  // Not awaited, since the player may walk off in the middle of it; it is stopped then.
  const BeatInstancePtr rejection = cb_InitialRejectionNoLarvae->Play(this);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRejectionToGathering, this);
  // From here on OnApproachBouncer answers to a larva being brought, and its change of progress is
  // what ends this stage.
  progress = Progress::GatherLooseLarvae;
  while (!walkAwayFromBouncerTrigger->IsMechInside()) {
    if (!IsActive(rejection))
      hurryUpPlayer.Tick(hu_PlayerDawdles, Time::Delta(), SourceOf(bouncerNpc));
    co_yield Wait::NextFrame();
  }
  if (IsActive(rejection)) rejection->Stop();
  Questboard::SetFlag(Flags::ClawGrabbedLarva);
  // A static flag, so it holds for all larvae and outlives this routine. It is put back when the
  // stage ends and again in WhenDestroyed.
  EnemyLarvaeBrain::useReducedClawManipulatorSensitivity = true;
  const BeatInstancePtr acquisition = cb_DiscussLarvaeAcquisition->Play(this);
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Bring_a_Larvae, Time::Now(), TaskSystem::kAppend);
  SetSpawnersEnabled(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSpawnersRestSeconds, this);

  // The listener is added only after the rest, so a larva roused during those seconds does not
  // count as seen.
  SetSpawnersEnabled(true);
  bool larvaSeen = false;
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  ListenerToken seen;
  if (larvae) {
    seen = larvae->onLarvaeAggroed.Add(ListenerOwner(*this),
                                       [&larvaSeen](EnemyLarvaeBrain&) { larvaSeen = true; });
  }
  while (!larvaSeen) {
    if (!IsActive(acquisition)) hurryUpPlayer.Tick(hu_LooseLarvaeDawdling, Time::Delta());
    co_yield Wait::NextFrame();
  }
  if (larvae) larvae->onLarvaeAggroed.Remove(seen);
  if (IsActive(acquisition)) acquisition->Stop();
  co_yield cb_SeeLooseLarvae->PlayAndAwait(this);

  // Either way of getting a larva ends the wait: charming comes as an event and brings its own
  // bark, while a grab with the claw is polled each frame.
  bool grabbedOrCharmed = false;
  ListenerToken charmed;
  if (larvae) {
    charmed = larvae->onLarvaeCharmed.Add(ListenerOwner(*this),
                                          [this, &grabbedOrCharmed](EnemyLarvaeBrain&) {
                                            grabbedOrCharmed = true;
                                            barkPlayer.TryInterrupt(bc_CharmLooseLarvae);
                                          });
  }
  while (!grabbedOrCharmed) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    const Ref<VPObject> held =
        mech && mech->clawManipulatorTool ? mech->clawManipulatorTool->GetGrabbedObject() : nullptr;
    if (held && VPEnemy::GetEnemyFromVPObject(held)) {
      barkPlayer.PlayImmediately(bc_GrabLooseLarvae);
      grabbedOrCharmed = true;
    }
    co_yield Wait::NextFrame();
  }
  if (larvae) larvae->onLarvaeCharmed.Remove(charmed);
  while (progress == Progress::GatherLooseLarvae) co_yield Wait::NextFrame();
  // OnApproachBouncer has found a loose larva and moved progress on to BuildDeviceForBush. It
  // plays no bark in that case, because this talk is the answer. The talk is not awaited, so the
  // next stage can already watch for the player leaving.
  cb_FirstLooseLarvaeRejection->Play(this);
  EnemyLarvaeBrain::useReducedClawManipulatorSensitivity = false;
  SetSpawnersEnabled(false);
}

// Takes the quest from Vuzi's idea to the built device with both worminals connected. The building
// starts from an action inside her talk or, failing that, right after it.
Routine ArenaAdmittanceSequence::C_BushsIdeaAndWorminals() {
  while (!walkAwayFromBouncerTrigger->IsMechInside()) co_yield Wait::NextFrame();
  Questboard::SetFlag(Flags::BushHasIdea);
  // Cleared before subscribing, since it tells the code after the talk whether the action has
  // fired in this run.
  bushBuildStarted = false;
  dgSubscriptions.AddGlobalSubscription(cda_BushGoAndBuild, true, [this](const VPDialogueAction&) {
    bushBuildStarted = true;
    bushBuildRoutine = GlobalCoroutineContainer::AddThread(C_BushGoToRoomAndBuild(), this);
  });
  co_yield cb_IntroduceCaptureDevice->PlayAndAwait(this);
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Help_Bush_with_Capture_Device, Time::Now(),
                      TaskSystem::kAppend);
  // A talk that was cut, or that lacks the action, must not leave the device unbuilt.
  if (!bushBuildStarted) {
    bushBuildStarted = true;
    bushBuildRoutine = GlobalCoroutineContainer::AddThread(C_BushGoToRoomAndBuild(), this);
  }
  // Both ways of starting leave their handle here, so one wait serves for either. The building may
  // be well under way by now, as the action fires during the talk.
  co_yield bushBuildRoutine;
  Questboard::SetFlag(Flags::MeetBushInLab);

  while (!playerInLabTrigger->playerInside) co_yield Wait::NextFrame();
  co_yield cb_AssignWorminals->PlayAndAwait(this);
  Questboard::SetFlag(Flags::ConnectTheWorminals);
  while (!playerInBasementTrigger->playerInside && !playerInBatteryRoomTrigger->playerInside) {
    hurryUpPlayer.Tick(hu_upstairsWorminalDawdling, Time::Delta());
    co_yield Wait::NextFrame();
  }
  // Only now, so that the barks at the worminals do not play before the player has been given the
  // errand.
  WatchWorminalTriggers();
  const Ref<LarvaeCaptureDevice> device = CaptureDevice();
  const auto& hookups = device->GetWorminalHookups();
  // An index past the end or an empty slot reads as not connected. Slot 0 is the battery room's
  // worminal and slot 1 the basement's, as the barks below show.
  const auto connected = [&](size_t index) {
    return index < hookups.size() && hookups[index] && hookups[index]->IsConnected();
  };
  while (!connected(0) && !connected(1)) co_yield Wait::NextFrame();
  // When both turn up connected in the same frame, the battery room's bark is the one played.
  barkPlayer.PlayImmediately(connected(0) ? bc_BatteryWorminalConnected
                                          : bc_BasementWorminalConnected);
  while (!device->AreWorminalsConnected()) co_yield Wait::NextFrame();
  barkPlayer.TryInterrupt(bc_BothWorminalsConnected);
  while (!playerInLabTrigger->playerInside) co_yield Wait::NextFrame();
  // Waits for the return to the lab. Until this point the saved state is still NotStarted, so a
  // load begins the admittance anew. The next stage reads this state and would end at once without
  // it.
  SaveProgress(Saved::DeviceBuilt);
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Help_Bush_with_Capture_Device, Time::Now());
}

void ArenaAdmittanceSequence::WatchWorminalTriggers() {
  // For the rest of the component's life.
  playerAtBatteryWorminalTrigger->OnPlayerEnter.Add(
      *this, [this] { barkPlayer.PlayImmediately(bc_AtBatteryWorminals); });
  playerAtBasementWorminalTrigger->OnPlayerEnter.Add(
      *this, [this] { barkPlayer.PlayImmediately(bc_AtBasementWorminals); });
}

// A trigger that is not assigned counts as one the player is not in.
bool ArenaAdmittanceSequence::PlayerIsInAnyBushRoom() const {
  // Her rooms are the lab and the basement below it.
  return (playerInLabTrigger && playerInLabTrigger->playerInside) ||
         (playerInBasementTrigger && playerInBasementTrigger->playerInside);
}

// Sends Vuzi to the lab and shuts it, moves the player out, plays the building and only then opens
// up and unlocks the device. Without a body, a way to walk or a target, she starts where she is.
Routine ArenaAdmittanceSequence::C_BushGoToRoomAndBuild() {
  if (bush && bush->locomotion && bushDemonstrationLabMoveTarget) {
    co_yield bush->locomotion->AssignAndAwaitMovementTask(bushDemonstrationLabMoveTarget, true);
  }
  if (lowerLevelElevator) lowerLevelElevator->isLocked = true;
  SetAllMechDoorsLocked(true);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  // The player is put at the passenger place once the doors are locked, or they would be shut in
  // with her.
  if (PlayerIsInAnyBushRoom() && mech && player && mech->passengerParent) {
    player->SetPlayerTransform(*mech->passengerParent, true);
  }
  Ref<VPAudioEvent::Emitter> working;
  if (sfx_bushWorkingSounds) working = sfx_bushWorkingSounds->PlayOnSelf();
  // When she is at her bench already, the talk that sent her there still holds her for its last
  // words: she starts on the device once it lets her go.
  for (Ref<VPDialogueSource> source = SourceOf(bush);
       source && source->conversationBeatOwner && source->conversationBeatOwner->IsActive();
       source = SourceOf(bush)) {
    co_yield Wait::NextFrame();
  }
  co_yield cb_BuildCaptureDevice->PlayAndAwait(this);
  if (working) working->Stop();
  SetAllMechDoorsLocked(false);
  if (lowerLevelElevator) lowerLevelElevator->isLocked = false;
  // Comes after the building talk, so the device is not to be used while she is still at work on
  // it.
  if (const Ref<LarvaeCaptureDevice> device = CaptureDevice()) device->ApplyUnlockedState(true);
}

}  // namespace vp
