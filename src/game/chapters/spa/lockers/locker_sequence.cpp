/*
 * Runs two locker rooms and a vacuum lesson as coroutine sequences. LockerSequence wires up
 * lockers, larva groups and force fields before its base starts the body; from then on two things
 * run side by side: the body, which plays one conversation per room and starts a timer for each
 * field, and the event handlers, which react to defeats and opened lockers. They meet in the force
 * fields and in LockerRoomCB, which the body replaces and the larva reaction pauses. MarkFinished
 * tears down the wiring and the speech. VacuumLockerSequence is separate and polls the vacuum's
 * bag each frame.
 */
#include "game/chapters/spa/lockers/locker_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/force_field.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/robots/spa/locker_larvae_spawner.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(LockerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(lockerRoom1Time, lockerRoom2Time, cb_HSWW_LockerRoom_1, cb_HSWW_LockerRoom_2, locker2,
            dg_Zrv_OpenLarvaeLocker, dg_prp_OpenLarvaeLocker, DG_ZeravadezReactNonLarvaeLocker,
            bc_OpenedLarvaeLocker, bc_OpenedNonLarvaeLocker);
  VP_FIELDS(NonLarvaeLockers, LarvaeLockers, lockerRoom1, lockerRoom2, forceFields, spaSave);
  VP_OPERATIONS(PlayerEnteredRoom2, LeaveLockers);
  VP_READOUT("larvaeLockersOpened", self.GetLarvaeLockersOpened());
  VP_READOUT("normalLockersOpened", self.GetNormalLockersOpened());
}

VP_DESCRIBE(VacuumLockerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(vacuumHurryUp);
  VP_OPERATIONS(CompleteSequence);
  VP_READOUT("vacSequenceComplete", self.IsComplete());
  VP_READOUT("objectsVacuumed", self.GetObjectsVacuumed());
}

// --- The two locker rooms ---

Ref<ForceField> LockerSequence::Field(size_t index) const {
  // A short list and an empty slot are treated alike: a warning and null, which the callers have
  // to check.
  if (index < forceFields.size() && forceFields[index]) return forceFields[index];
  Log::Warning("{}: forceFields has no field {}", GetSceneObject()->GetPath(), index);
  return nullptr;
}

// The base start comes last, so the hooks, the raised fields and the ASMR speaker are in place
// before the base takes over.
Ref<VPScriptedSequence> LockerSequence::ExecuteSequenceStart() {
  if (locker2) locker2->OnPlayerEnter.AddUnique(*this, &LockerSequence::PlayerEnteredRoom2);
  // Clears both lists first, so a missing room leaves them empty instead of keeping what an
  // earlier play collected.
  const auto collect = [](const Ref<SceneObject>& room, auto& spawners, auto& groups) {
    spawners.clear();
    groups.clear();
    if (!room) return;
    spawners = room->FindAllInChildren<LockerLarvaeSpawner>();
    groups = room->FindAllInChildren<EnemyEncounterGroup>();
  };
  collect(lockerRoom1, lockerRooom1LarvaesSpanwers, larvaeEncounterGroups_Room1);
  collect(lockerRoom2, lockerRooom2LarvaesSpanwers, larvaeEncounterGroups_Room2);
  for (const Ref<EnemyEncounterGroup>& group : larvaeEncounterGroups_Room1) {
    if (group) group->onDefeated.AddUnique(*this, &LockerSequence::LarvaeInRoom1Defeated);
  }
  for (const Ref<EnemyEncounterGroup>& group : larvaeEncounterGroups_Room2) {
    if (group) group->onDefeated.AddUnique(*this, &LockerSequence::LarvaeInRoom2Defeated);
  }
  larvaeEncountersRoom1 = static_cast<int>(larvaeEncounterGroups_Room1.size()) - 1;
  larvaeEncountersRoom2 = static_cast<int>(larvaeEncounterGroups_Room2.size()) - 1;
  for (const Ref<ForceField>& field : forceFields) {
    if (field) field->SetForceFieldState(true);
  }
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::RezovudovASMR, found);
  RezovudovASMR = found;
  AttachBarks();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void LockerSequence::LarvaeInRoom1Defeated() {
  if (--larvaeEncountersRoom1 > 1) return;
  // The order of forceFields matters: slot 0 belongs to the first room and slot 1 to the second,
  // here and in SequenceBody.
  if (const Ref<ForceField> field = Field(0)) field->SetForceFieldState(false);
}

void LockerSequence::LarvaeInRoom2Defeated() {
  if (--larvaeEncountersRoom2 > 1) return;
  if (const Ref<ForceField> field = Field(1)) field->SetForceFieldState(false);
}

Routine LockerSequence::SequenceBody() {
  // Started without waiting, so the conversation plays while the timer counts. The second timer
  // starts only after the loop below ends: if the player enters room 2 at 40 s, its default 90 s
  // run out at about 130 s.
  Run(OpenForcefield(Field(0), lockerRoom1Time));
  if (cb_HSWW_LockerRoom_1) LockerRoomCB = cb_HSWW_LockerRoom_1->Play(this);
  while (!isInRoom2 && LockerRoomCB && LockerRoomCB->IsActive()) co_yield Wait::NextFrame();
  Run(OpenForcefield(Field(1), lockerRoom2Time));
  // The loop can end because the player moved on while the first conversation was still active. It
  // is stopped here so that it doesn't overlap the second one.
  if (LockerRoomCB && LockerRoomCB->IsActive()) LockerRoomCB->Stop();
  if (cb_HSWW_LockerRoom_2) LockerRoomCB = cb_HSWW_LockerRoom_2->Play(this);
  while (LockerRoomCB && LockerRoomCB->IsActive()) co_yield Wait::NextFrame();
}

Routine LockerSequence::OpenForcefield(Ref<ForceField> field, float secs) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secs, this);
  // The timer only repeats what the fight decided: a field still engaged stays up.
  if (field && !field->IsEngaged()) field->SetForceFieldState(false);
}

void LockerSequence::AttachBarks() {
  for (const Ref<LockerBehaviour>& locker : LarvaeLockers) {
    if (locker) locker->OnOpenLocker.AddUnique(*this, &LockerSequence::OpenedLarvaeLocker);
  }
  for (const Ref<LockerBehaviour>& locker : NonLarvaeLockers) {
    if (locker) locker->OnOpenLocker.AddUnique(*this, &LockerSequence::OpenedNonLarvaeLocker);
  }
}

// Mirrors AttachBarks pair by pair; a hook added there needs its removal here, or a locker opened
// after the end would still set off a reaction.
void LockerSequence::DetachBarks() {
  for (const Ref<LockerBehaviour>& locker : LarvaeLockers) {
    if (locker) locker->OnOpenLocker.Remove(*this, &LockerSequence::OpenedLarvaeLocker);
  }
  for (const Ref<LockerBehaviour>& locker : NonLarvaeLockers) {
    if (locker) locker->OnOpenLocker.Remove(*this, &LockerSequence::OpenedNonLarvaeLocker);
  }
}

void LockerSequence::OpenedLarvaeLocker() {
  // The count goes on rising for the readout, but only the first opening starts the reaction: a
  // third one makes it 3 and returns here.
  if (++larvaeLockersOpened != 1) return;
  // The handle is kept so that MarkFinished can stop the reaction halfway.
  larvaeLockerRoutine = GlobalCoroutineContainer::AddThread(C_LarvaeLockerReaction(), this);
}

// Holds the room's conversation while the two speakers react one after the other. A missing
// speaker or line is skipped, and the conversation still resumes. LockerRoomCB is read again at
// the end, so if the body has moved on to room 2 meanwhile, the newer conversation gets the
// unpause.
Routine LockerSequence::C_LarvaeLockerReaction() {
  if (LockerRoomCB) LockerRoomCB->SetPaused(true);
  if (RezovudovASMR && RezovudovASMR->dialogueSource && dg_Zrv_OpenLarvaeLocker) {
    co_yield RezovudovASMR->dialogueSource->PlayAndAwaitDialogue(dg_Zrv_OpenLarvaeLocker);
  }
  const Ref<VPNpc> daverud = SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
  if (daverud && daverud->dialogueSource && dg_prp_OpenLarvaeLocker) {
    co_yield daverud->dialogueSource->PlayAndAwaitDialogue(dg_prp_OpenLarvaeLocker);
  }
  if (LockerRoomCB) LockerRoomCB->SetPaused(false);
}

void LockerSequence::OpenedNonLarvaeLocker() {
  if (++normalLockersOpened != 1) return;
  if (RezovudovASMR && RezovudovASMR->dialogueSource && DG_ZeravadezReactNonLarvaeLocker) {
    RezovudovASMR->dialogueSource->TryInterruptWith(DG_ZeravadezReactNonLarvaeLocker, true, false);
  }
}

void LockerSequence::Silence(const Ref<VPNpc>& speaker) {
  if (!speaker || !speaker->dialogueSource) return;
  // Stopping the current line alone would leave the queued ones to play, so the queue is emptied
  // too.
  speaker->dialogueSource->StopCurrent();
  speaker->dialogueSource->StopAndRemoveAllDialogueFromQueue();
}

void LockerSequence::MarkFinished() {
  DetachBarks();
  if (LockerRoomCB && LockerRoomCB->IsActive()) LockerRoomCB->Stop();
  // The reaction has to stop before the speakers are silenced; otherwise it could carry on and
  // start Daverud's line after the silence.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(larvaeLockerRoutine)) larvaeLockerRoutine.Stop();
  Silence(RezovudovASMR);
  Silence(SpaLevelController::i ? SpaLevelController::i->daverud : nullptr);
  VPSequenceBigCoroutine::MarkFinished();
}

void LockerSequence::CleanUpSequence() {
  // An aborted beat, or one cut short by leaving the scene, has not reached the next section.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- The vacuum lesson ---

Ref<VPNpc> VacuumLockerSequence::daverud() {
  return SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
}

Ref<ShopVacTool> VacuumLockerSequence::vac() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->vacuumTool : nullptr;
}

// Ends when the bag is full enough or when CompleteSequence sets the flag from outside. A bag that
// already holds six objects ends it on the first pass, without waiting a frame.
Routine VacuumLockerSequence::SequenceBody() {
  if (vacuumHurryUp) vacuumHurryInstance = vacuumHurryUp->MakeInstance();
  size_t lastCount = 0;
  objectsVacuumed = 0;
  while (!vacSequenceComplete) {
    const Ref<ShopVacTool> shopVac = vac();
    // The reminder's clock gets time only while the vacuum is off, so vacuuming holds it back.
    if (shopVac && !shopVac->isVacuuming && vacuumHurryInstance) {
      const Ref<VPNpc> speaker = daverud();
      vacuumHurryInstance->Tick(Time::Delta(), speaker ? speaker->dialogueSource : nullptr);
    }
    const size_t count = shopVac ? shopVac->inBag.size() : 0;
    // lastCount only goes up. If a bag of 3 is emptied and refilled to 3, nothing is counted until
    // it holds 4.
    if (count > lastCount) {
      if (count >= k_bagObjectsToFinish) {
        vacSequenceComplete = true;
      } else {
        lastCount = count;
        ++objectsVacuumed;
      }
    }
    if (!vacSequenceComplete) co_yield Wait::NextFrame();
  }
}

}  // namespace vp
