/*
 * Ties the saved progress of the spa chapter to its scene. LoadFromSave sets up triggers and the
 * spawn point from a record, and later calls to SetNewActiveSequence advance that record and write
 * it out. Separately, EveryFrame keeps trying Initialize until the objects it depends on exist,
 * and then subscribes to the level's resets, the steam and the vacuum. Sequences elsewhere reach
 * the shared state through the static instance, which is set on waking and cleared on destruction.
 */
#include "game/chapters/spa/hub/spa_level_controller.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/chapters/spa/steam/steam_room_sequences.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(SpaLevelController, Component) {
  VP_FIELDS(saveManager, dieBarks, respawnBarks, _derudSpaBrain, rezovudovASMR);
  VP_FIELDS(_asmrSpawnPoint, _steamroomSpawnPoint, _lockersSpawnPoint, _derudSpawnPoint,
            _scrunchSpawnPoint, _climbingSpawnPoint, _yogaSpawnPoint, _meditationSpawnPoint,
            _stadiumSpawnPoint, _batteryHallwaySpawnPoint, _bossSpawnPoint, _uploadSpawnPoint);
  VP_FIELDS(_steamroomASMRTriggerRoot, _bossFightTrigger, _uploadTrigger, fightSequenceTriggers,
            escapeSequenceTrigger, steamroomStartSequence);
  VP_FIELDS(OnGrabScoop, OnDropScoop, OnStackScoop, OnGrabCone, OnScoopMelt, OnLarvaeSpawn,
            OnLarvaeDie);
  VP_OPERATIONS(SetHotYogaMainSequenceCompleted, SteamHitMech, OnResetStart, OnReset);
  VP_OPERATION_AS("SetNewActiveSequence",
                  [](SpaLevelController& spa, SpaSaveData::Sequence sequence) {
                    spa.SetNewActiveSequence(sequence);
                  });
  VP_READOUT("activeSequence", EnumName(self.CurrentSaveDataSequence()));
  VP_READOUT("hotYogaMainSequenceCompleted", self.HotYogaMainSequenceCompleted());
  VP_READOUT("steamHitMech", self.GetSteamHitMech());
}

namespace {

// Their names stay off the subtitles: the ASMR voice is a secret, the other a stranger.
constexpr NpcIdentity kUnnamedSpeakers[] = {NpcIdentity::RezovudovASMR, NpcIdentity::Diravadi};

}  // namespace

// Null without a save manager, and possibly with one. The getters fall back to a default in that
// case, while the setters log an error and change nothing.
std::shared_ptr<SpaSaveData> SpaLevelController::Record() const {
  return saveManager ? saveManager->GetData() : nullptr;
}

SpaLevelController::Sequence SpaLevelController::CurrentSaveDataSequence() const {
  const std::shared_ptr<SpaSaveData> data = Record();
  return data ? data->activeSequence : Sequence::asmr;
}

bool SpaLevelController::HotYogaMainSequenceCompleted() const {
  const std::shared_ptr<SpaSaveData> data = Record();
  return data && data->hotYogaMainSequenceCompleted;
}

// There is no default case on purpose of the fallback: a stored number that matches no case drops
// out of the switch and is handled below it.
Ref<VPSpawnPoint> SpaLevelController::SpawnPointFor(Sequence sequence) const {
  switch (sequence) {
    case Sequence::asmr:
      return _asmrSpawnPoint;
    case Sequence::steamroom:
      return _steamroomSpawnPoint;
    case Sequence::lockers:
      return _lockersSpawnPoint;
    case Sequence::derud:
      return _derudSpawnPoint;
    case Sequence::scrunch:
      return _scrunchSpawnPoint;
    case Sequence::climbing:
      return _climbingSpawnPoint;
    case Sequence::yoga:
      return _yogaSpawnPoint;
    case Sequence::meditation:
      return _meditationSpawnPoint;
    case Sequence::batteryHallway:
      return _batteryHallwaySpawnPoint;
    case Sequence::stadium:
      return _stadiumSpawnPoint;
    case Sequence::boss:
      return _bossSpawnPoint;
    case Sequence::upload:
      return _uploadSpawnPoint;
  }
  // A damaged record: the highest checkpoint below the stored number, `asmr` below them all.
  Sequence below = Sequence::asmr;
  // Finds the closest named member under the stored number. If the members were 0, 10 and 20, a
  // stored 15 would give 10.
  for (const Sequence member : EnumValues<Sequence>()) {
    if (member < sequence && member > below) below = member;
  }
  Log::Error("The spa record holds checkpoint {}, which is none; spawning at {}",
             static_cast<int>(sequence), EnumName(below));
  // The recursion ends because the value passed on is either asmr, which has a case of its own, or
  // a member lower than the one received.
  return SpawnPointFor(below);
}

namespace {

// Taking a pointer to member lets one function serve both speakers. The hub and the character are
// read anew on each call, so a caller gets null before the hub has woken and a valid source later,
// without caching anything.
Ref<VPDialogueSource> SourceOf(Ref<VPNpc> SpaLevelController::* speaker) {
  const Ref<SpaLevelController> spa = SpaLevelController::i;
  if (!spa) return nullptr;
  const Ref<VPNpc> npc = (*spa).*speaker;
  return npc ? npc->dialogueSource : nullptr;
}

}  // namespace

Ref<VPDialogueSource> SpaLevelController::DaverudSource() {
  return SourceOf(&SpaLevelController::daverud);
}

Ref<VPDialogueSource> SpaLevelController::RezovudovASMRSource() {
  return SourceOf(&SpaLevelController::rezovudovASMR);
}

Ref<VPSpawnPoint> SpaLevelController::CurrentSpawnPoint() const { return SpawnPointFor(_sequence); }

// Progress is compared by the numeric order of the enum, so reordering its members would change
// what counts as a step back. A jump over several checkpoints is accepted, as only the direction
// is checked.
void SpaLevelController::SetNewActiveSequence(Sequence newSequence) {
  const std::shared_ptr<SpaSaveData> data = Record();
  if (!data) {
    Log::Error("The spa hub has no save record; the checkpoint {} is not kept",
               EnumName(newSequence));
    return;
  }
  const Sequence old = data->activeSequence;
  // Tested before the step back, so that re-entering the current checkpoint is silent and causes
  // no write.
  if (newSequence == old) return;
  if (newSequence < old) {
    Log::Warning("Should not regress save progress; did the player backtrack too much?");
    return;
  }
  Log::Info("Saving player progress: {0} -> {1}", EnumName(old), EnumName(newSequence));
  data->activeSequence = newSequence;
  // The record has to be changed first, since this call takes no argument and saves what the
  // manager holds.
  saveManager->SaveSpaData();
  // Entering the steam room live also starts its opening sequence. LoadFromSave only switches the
  // trigger root on for the same checkpoint.
  if (newSequence == Sequence::steamroom) {
    if (_steamroomASMRTriggerRoot) _steamroomASMRTriggerRoot->SetActive(true);
    if (steamroomStartSequence) steamroomStartSequence->TryStartSequence(true);
  }
}

void SpaLevelController::SetHotYogaMainSequenceCompleted(bool isCompleted) {
  const std::shared_ptr<SpaSaveData> data = Record();
  if (!data) {
    Log::Error("The spa hub has no save record; the hot yoga flag is not kept");
    return;
  }
  data->hotYogaMainSequenceCompleted = isCompleted;
  saveManager->SaveSpaData();
}

void SpaLevelController::LoadFromSave(const SpaSaveData& spaData) {
  // These two start from the same state for every checkpoint, whatever the scene was left with;
  // the switch below then adjusts what depends on the checkpoint.
  if (fightSequenceTriggers) fightSequenceTriggers->SetActive(true);
  if (escapeSequenceTrigger) escapeSequenceTrigger->SetActive(false);
  // A copy taken at load. SetNewActiveSequence advances the record but not this member, so
  // CurrentSpawnPoint keeps answering for the loaded checkpoint.
  _sequence = spaData.activeSequence;
  switch (_sequence) {
    case Sequence::asmr:
    case Sequence::lockers:
    case Sequence::derud:
      // At these three checkpoints Derud is still to be found, so he is set to hiding. The default
      // branch puts him at his end stage, while steamroom and upload leave his stage alone.
      if (_derudSpaBrain) _derudSpaBrain->stage = DerudSpaBrain::Stage::hiding;
      break;
    case Sequence::steamroom:
      if (_steamroomASMRTriggerRoot) _steamroomASMRTriggerRoot->SetActive(true);
      break;
    case Sequence::upload:
      // The boss trigger is switched off as the upload trigger comes on, so a player loading after
      // the fight does not set it off again.
      if (_bossFightTrigger) _bossFightTrigger->SetActive(false);
      if (_uploadTrigger) _uploadTrigger->SetActive(true);
      break;
    default:
      if (_derudSpaBrain) _derudSpaBrain->stage = DerudSpaBrain::Stage::end;
      break;
  }
  // Needs _sequence from above. If no spawn point is assigned for the checkpoint, the scene's
  // default spawn is left as it is.
  if (const Ref<VPSpawnPoint> spawn = CurrentSpawnPoint())
    VPSpawnManager::SetSceneDefaultSpawn(spawn);
}

void SpaLevelController::WhenEnabled() {
  if (const Ref<SubtitleDisplayController> subtitles = SubtitleDisplayController::I) {
    for (const NpcIdentity identity : kUnnamedSpeakers) subtitles->SuppressCharacterName(identity);
  }
}

void SpaLevelController::EveryFrame() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (rezovudovASMR && mech && mech->motionRoot) {
    rezovudovASMR->GetTransform()->SetPosition(mech->GetRootPosition());
  }
  // On a frame rather than on enabling: by then the scene's own characters have registered.
  if (!initialized) Initialize();
}

// Walks the same list as WhenEnabled, so each name that was hidden is shown again once the hub is
// disabled.
void SpaLevelController::WhenDisabled() {
  if (const Ref<SubtitleDisplayController> subtitles = SubtitleDisplayController::I) {
    for (const NpcIdentity identity : kUnnamedSpeakers) {
      subtitles->UnSuppressCharacterName(identity);
    }
  }
}

void SpaLevelController::Initialize() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Leaves before anything is subscribed, so EveryFrame can call again on the next frame without
  // doubling a handler. The flag is set only past this point, and from then on the function is not
  // called again.
  if (!SteamManager::i || !mech || !mech->vacuumTool) return;
  initialized = true;
  // The onboard AI is optional: the hub does not wait for it, and simply skips the lighting if it
  // is absent on this frame.
  if (Duzu9000::i) Duzu9000::i->AddSteamLighting();
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  daverud = found;
  // A death resets the level's own root, which is therefore the one whose resets the barks follow.
  resetRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  // Without a root neither handler is subscribed, and the rest of the setup carries on.
  if (resetRoot) {
    resetRoot->OnResetComplete.Add(*this, &SpaLevelController::OnReset);
    resetRoot->OnResetStart.Add(*this, &SpaLevelController::OnResetStart);
  }
  SteamManager::i->OnSteamHitMech.Add(*this, &SpaLevelController::SteamHitMech);
  // One instance of each bark container is made here and reused for every reset. A container that
  // is not assigned leaves a null instance, which the two reset handlers check for.
  if (dieBarks) dieBarkInstance = dieBarks->MakeInstance();
  if (respawnBarks) respawnBarkInstance = respawnBarks->MakeInstance();
  mech->vacuumTool->OnVacuumObject.Add(*this, &SpaLevelController::VacuumedObject);
  mech->vacuumTool->OnRegurgitateObject.Add(*this, &SpaLevelController::RegurgitatedObject);
}

void SpaLevelController::OnResetStart() {
  if (dieBarkInstance) dieBarkInstance->TryInterrupt(false, false, false);
}

void SpaLevelController::OnReset() {
  if (respawnBarkInstance) respawnBarkInstance->TryInterrupt(false, false, false);
}

void SpaLevelController::WhenDestroyed() {
  // Another controller may have woken and taken over the static reference before this one is
  // destroyed; the comparison keeps that newer reference intact.
  if (i == this) i = nullptr;
}

}  // namespace vp
