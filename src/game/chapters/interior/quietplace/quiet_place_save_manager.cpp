/*
 * Turns the saved step into a starting state for the scene and moves that step forward. Loading
 * picks the spawn points and hooks the scene root's activation; the first activation then starts
 * the step's sequence, if it has one. Completing a step writes its successor into the save data,
 * from which the next load reads it.
 */
#include "game/chapters/interior/quietplace/quiet_place_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(QuietPlaceSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(introSequence, batteryRoomSequence, vacuumTutorialSequence, dataBodySpawns,
            receptionSpawn);
  VP_OPERATION_AS("MarkSequenceCompleted",
                  [](QuietPlaceSaveManager& manager, QuietPlaceSaveManager::ActiveSequence step) {
                    manager.MarkSequenceCompleted(step);
                  });
  VP_READOUT("activeSequence", self.GetData()->activeSequence);
}

Routine QuietPlaceSaveManager::OnLoad() {
  const QuietPlaceSaveData& data = *GetData();
  GetMySceneRoot()->OnActivate.Add(*this, &QuietPlaceSaveManager::PlayFirstSequence);
  if (data.activeSequence > ActiveSequence::Intro) {
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::VoiceBox, false);
  }
  if (!dataBodySpawns.empty()) {
    const auto step = static_cast<size_t>(data.activeSequence);
    // The index is capped at the last spawn: with three spawns, a step of value 4 takes index 2.
    // The check for an empty list must come first, because size() - 1 would wrap around at zero.
    VPSpawnManager::SetOverrideInteriorSpawnPt(
        dataBodySpawns[std::min(step, dataBodySpawns.size() - 1)], false);
  }
  if (data.activeSequence == ActiveSequence::SpaReception) {
    VPSpawnManager::SetOverrideSpawnPoint(receptionSpawn, true);
  }
  co_return;
}

Ref<VPScriptedSequence> QuietPlaceSaveManager::SequenceFor(ActiveSequence step) const {
  switch (step) {
    case ActiveSequence::Intro:
      return introSequence;
    case ActiveSequence::BatteryRoom:
      return batteryRoomSequence;
    case ActiveSequence::VacuumTutorial:
      return vacuumTutorialSequence;
    case ActiveSequence::FinishedAll:
    case ActiveSequence::SpaReception:
      break;
  }
  return nullptr;
}

void QuietPlaceSaveManager::PlayFirstSequence() {
  // Unhooked before anything else, so that a later activation of the root does not start the
  // sequence again.
  GetMySceneRoot()->OnActivate.Remove(*this, &QuietPlaceSaveManager::PlayFirstSequence);
  const ActiveSequence step = GetData()->activeSequence;
  if (const Ref<VPScriptedSequence> sequence = SequenceFor(step)) {
    VPStageManager::Find()->TryStartSequence(sequence, false, GetMySceneRoot());
  }
  Ref<InteriorElevator> hangar;
  if (step == ActiveSequence::BatteryRoom &&
      VPDirectory::GetReference(InteriorElevatorId::MainRoomHangar, hangar)) {
    hangar->isLocked = true;
  }
}

void QuietPlaceSaveManager::MarkSequenceCompleted(ActiveSequence completedStep) {
  const std::shared_ptr<QuietPlaceSaveData> data = GetData();
  if (!data) return;
  // The sum is taken only for steps below SpaReception, so the cast cannot go past it; completing
  // SpaReception stores SpaReception again.
  data->activeSequence = completedStep >= ActiveSequence::SpaReception
                             ? ActiveSequence::SpaReception
                             : static_cast<ActiveSequence>(static_cast<int>(completedStep) + 1);
  SaveToFile();
}

}  // namespace vp
