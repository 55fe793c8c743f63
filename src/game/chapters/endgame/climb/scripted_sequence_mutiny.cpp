/*
 * Plays the mutiny as one long coroutine: it brings the mech to the table, locks the interior,
 * puts decoys in place of the real characters, runs two timelines and then waits frame by frame
 * for the player to enter the headset. The public operations can be called while that body is
 * suspended, and the slower ones run on threads of their own. Two flags link these paths: onTable
 * reports the end of a jump to the waiting routine, and finishedTimeline opens the hit reactions.
 * The doors and the ability restriction are held until clean-up.
 */
#include "game/chapters/endgame/climb/scripted_sequence_mutiny.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/climb/climb_crew.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

using Climb::CutToDataBody;
using Climb::RoommateNpc;
using Climb::SetInteriorInvasion;

using Task = TaskSystem::AllTaksEnum;

constexpr float kTurnToTable = 0.4f;  // seconds
constexpr float kTurnAfterLaser = 1.0f;
constexpr float kLaserTime = 1.0f;
constexpr float kAfterLaser = 0.5f;
constexpr float kMusicFadeOut = 1.0f;
constexpr float kMutinyMusicFade = 0.2f;
constexpr float kLaserMusicFade = 0.5f;
constexpr float kEjectGap = 0.15f;
constexpr float kReminderPeriod = 7.0f;
// The rolls that miss this chance go to Daverud's curses instead.
constexpr float kReminderChance = 0.75f;
constexpr float kHitReactionGap = 2.0f;  // pause-friendly seconds

Ref<VPMech> Mech() { return VPPlayerGlobals::Mech; }

Ref<PilotableHeadset> Headset() {
  // Null until the player globals exist, so callers test the result.
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
}

Ref<InteriorElevator> HangarElevator() {
  Ref<InteriorElevator> elevator;
  VPDirectory::GetReference(InteriorElevatorId::MainRoomHangar, elevator);
  return elevator;
}

}  // namespace

const VPCustomDialogueActionHandle ScriptedSequenceMutiny::cda_FireLaserAtArchie(
    "Daverud_FireLaserAtArchie", "Daverud charges up archie");

VP_DESCRIBE(ScriptedSequenceMutiny, VPSequenceBigCoroutine) {
  VP_FIELDS(zoruTarget, bushTarget, zodidaTarget, boardTarget, _goalToLook, _goalOnTable, playerSet,
            _autoMech, doorAnimators, fakeDaverud, fakeZozivo, fakeDaverudAnimator,
            interiorTimeline, exteriorTimeline, archie, popSFX, zapSfx, musicMutiny1, musicMutiny2,
            inHeadsetConversation, headsetOnConversation, getToHeadsetReminderBarks, hitVudavBarks,
            daverudCurseZozivoBarks, loadAction, loadTrigger, objectsOffDuringLaser,
            objectsOnDuringLaser);
  VP_OPERATIONS(LoadIntoTrench, HitGavenWhileHesDown, LaserArchie, SetArchieShocked,
                SendBushToAttackDaverud, EjectRoommates, StartJumpOnTable, OpenDoors, CloseDoors,
                OpenControlsVent, CloseControlsVent, PlayHeadsetOnConversation);
  VP_READOUT("onTable", self.onTable);
  VP_READOUT("finishedTimeline", self.finishedTimeline);
}

bool ScriptedSequenceMutiny::IsPermitted(VPRestrictableAbility ability) const {
  // While this object is registered as a restricter, refusing TakeMechDamage protects the mech in
  // the same way that refusing tools and movement holds it still.
  return ability != VPRestrictableAbility::TakeMechDamage && !IsToolOrMechMovement(ability);
}

void ScriptedSequenceMutiny::AddRestricter() {
  VPAbilityPermission::Instance().AddRestricter(this);
}

void ScriptedSequenceMutiny::RemoveRestricter() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

// --- The body ---

Routine ScriptedSequenceMutiny::SequenceBody() {
  const Ref<VPMech> mech = Mech();
  if (mech && mech->locomotion) {
    // A scrunch may be under way when the sequence starts. The body waits for its routine to end,
    // or the scrunch and the turn to the table would run at the same time.
    mech->locomotion->ForceStop();
    while (mech->locomotion->IsScrunchRoutineActive()) co_yield Wait::NextFrame();
  }
  // The body is held until the mech has landed and turned. The ability restriction begins inside
  // this routine, at its first step.
  co_yield Run(ToTheTable(_goalToLook, boardTarget));

  SetInteriorInvasion(false);
  // Kept in a member because CleanUpSequence has to unlock these same doors, however the sequence
  // ends.
  mechDoors = MechSlidingDoor::GetAllDoors();
  for (const Ref<MechSlidingDoor>& door : mechDoors) {
    if (door) door->SetLocked(true);
  }
  const Ref<InteriorElevator> elevator = HangarElevator();
  // Unlike the doors, the elevator is released by the body itself, once the interior timeline has
  // ended.
  if (elevator) elevator->isLocked = true;
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (music) music->SetCombatMusicAllowed(false);
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, ControlsVent);

  // Subscribed before the timelines start, so that a dialogue line which raises the action during
  // them reaches LaserArchie.
  dgSubscriptions.AddGlobalSubscription(cda_FireLaserAtArchie, false,
                                        [this](const VPDialogueAction&) { LaserArchie(); });
  if (music) {
    // The stop comes before the mutiny's music is requested; the other way round, it would follow
    // the new request.
    music->StopMusic(kMusicFadeOut);
    if (musicMutiny1) music->PlayMusic(musicMutiny1, kMutinyMusicFade);
  }
  CloseDoors();

  Climb::SendRoommate(Roommate::Rezovudov, zoruTarget);
  Climb::SendRoommate(Roommate::Vuzi, bushTarget);
  Climb::SendRoommate(Roommate::Zodida, zodidaTarget);

  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  if (const Ref<VPNpc> vudav = RoommateNpc(Roommate::Daverud)) {
    // The real character gives up its ident before the decoy registers below, so the two are not
    // registered together.
    vudav->DeregisterIdent();
  }
  if (roommates) roommates->SetRoommateMutinied(Roommate::Daverud, true);
  if (roommates && roommates->zozivo) roommates->zozivo->DeregisterIdent();
  if (fakeDaverud) {
    fakeDaverud->GetSceneObject()->SetActive(true);
    fakeDaverud->RegisterIdent(false);
  }
  if (fakeZozivo) fakeZozivo->RegisterIdent(false);

  if (exteriorTimeline) {
    exteriorTimeline->GetSceneObject()->SetActive(true);
    // Started without waiting, so that it runs beside the interior timeline. The body's pace is
    // set by the interior one, which is awaited below.
    exteriorTimeline->RunTimeline();
  }
  if (archie) archie->SetActive(true);
  if (interiorTimeline) {
    interiorTimeline->GetSceneObject()->SetActive(true);
    co_yield interiorTimeline->RunTimeline();
  }

  // From here on HitGavenWhileHesDown answers hits; during the timeline it returns at once.
  finishedTimeline = true;
  if (fakeDaverudAnimator) fakeDaverudAnimator->Play("Vudav_ZozivoedIdle");
  // One instance is made and kept for each bark container, since later code asks the hit instance
  // whether it is still playing.
  if (hitVudavBarks) hitVudavBarkInstance = hitVudavBarks->MakeInstance();
  if (getToHeadsetReminderBarks) {
    getToHeadsetReminderBarkInstance = getToHeadsetReminderBarks->MakeInstance();
  }
  if (daverudCurseZozivoBarks)
    daverudCurseZozivoBarkInstance = daverudCurseZozivoBarks->MakeInstance();
  // The walks ordered before the timelines, or by SendBushToAttackDaverud, may still be pending
  // and would carry the roommates away from where they now stand.
  CancelRoommateMovement(Roommate::Rezovudov);
  CancelRoommateMovement(Roommate::Vuzi);
  CancelRoommateMovement(Roommate::Zodida);
  if (loadTrigger) loadTrigger->SetActive(true);

  // Records that there is a subscription to take back. WhenDisabled reads this flag, and
  // PlayHeadsetOnConversation clears it once the conversation has been triggered.
  hasRegisteredTurnOnConvo = true;
  if (elevator) elevator->isLocked = false;
  const Ref<PilotableHeadset> headset = Headset();
  if (headset) headset->OnTurnOn.Add(*this, &ScriptedSequenceMutiny::PlayHeadsetOnConversation);

  const float now = Time::Now();
  TaskSystem::TaskWasCompleted(Task::Climb_Climb, now);
  TaskSystem::TaskWasCompleted(Task::Climb_Climb_faster, now);
  TaskSystem::TaskWasCompleted(Task::Climb_Find_the_Board_Room, now);
  TaskSystem::AddTask(Task::Climb_Use_Headset_to_Escape, now, TaskSystem::kAppend);

  // Zozivo's own ident stays off while the player is on the way to the headset; it is registered
  // again below as soon as the player is inside.
  if (roommates && roommates->zozivo) roommates->zozivo->DeregisterIdent();
  if (headset) headset->AddCoPilot(PilotableHeadset::HeadsetPassengers::Zozivo, true);

  float reminderTimer = 0.0f;
  while (true) {
    // Tested ahead of the reminder timer, so a player who is already inside ends the sequence on
    // the first pass without hearing a reminder.
    if (headset && headset->IsPlayerInside()) {
      if (inHeadsetConversation)
        insideHeadsetConversationBeatInstance = inHeadsetConversation->Play(this);
      TaskSystem::TaskWasCompleted(Task::Climb_Use_Headset_to_Escape, Time::Now());
      if (roommates && roommates->zozivo) roommates->zozivo->RegisterIdent(false);
      MarkFinished();
      co_return;
    }
    reminderTimer += Time::Delta();
    if (reminderTimer > kReminderPeriod) {
      // After more than seven seconds one roll picks the bark: 0.5 gives the headset reminder, 0.8
      // gives the curse. If a hit reaction is playing, the curse is dropped and not postponed,
      // because the timer restarts either way.
      if (Random::Value() < kReminderChance) {
        TryBark(getToHeadsetReminderBarkInstance);
      } else if (!(hitVudavBarkInstance && hitVudavBarkInstance->IsPlaying())) {
        TryBark(daverudCurseZozivoBarkInstance);
      }
      reminderTimer = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
}

void ScriptedSequenceMutiny::TryBark(const BarkInstancePtr& bark) const {
  // The instance is null when its container was not set, and then nothing is said.
  if (bark) bark->TryInterrupt(false, false, false);
}

void ScriptedSequenceMutiny::CancelRoommateMovement(Roommate roommate) const {
  const Ref<VPNpc> npc = RoommateNpc(roommate);
  if (npc && npc->locomotion) npc->locomotion->CancelTask();
}

// --- The approach ---

Routine ScriptedSequenceMutiny::ToTheTable(Ref<Transform> lookAt, Ref<Transform> jumpGoal) {
  // Comes before the checks below, so the restriction holds even if the routine leaves early for
  // want of a mech or a goal. CleanUpSequence or WhenDestroyed lifts it.
  AddRestricter();
  const Ref<VPMech> mech = Mech();
  if (!mech || !jumpGoal) co_return;
  if (mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(true);
  CutToDataBody();
  co_yield Run(MechRotation(jumpGoal, kTurnToTable));

  // Cleared before the jump because this routine can run more than once, through StartJumpOnTable;
  // a flag left over from an earlier jump would end the wait below at once.
  onTable = false;
  if (_autoMech) {
    _autoMech->SetJump(mech->GetRootPosition(), jumpGoal->GetPosition(),
                       [this] { onTable = true; });
  } else {
    // With no controller there is no landing callback, so the flag is set here or the wait would
    // not end.
    onTable = true;
  }
  while (!onTable) co_yield Wait::NextFrame();
  if (lookAt) co_yield Run(MechRotation(lookAt, kTurnToTable));

  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  // The player is placed last, after the mech has stopped turning.
  if (player && playerSet) {
    player->SetPlayerTransform(playerSet->GetPosition(), playerSet->GetRotation(), false, false);
  }
}

Routine ScriptedSequenceMutiny::MechRotation(Ref<Transform> goal, float seconds) {
  const Ref<VPMech> mech = Mech();
  if (!mech || !goal) co_return;
  // Any movement still under way would work against the rotation written each frame below.
  if (mech->locomotion) mech->locomotion->ForceStop();
  CutToDataBody();
  AddRestricter();
  const Ref<Transform> root = mech->motionRoot;
  const Quat from = root->GetRotation();
  Vec3 toGoal = goal->GetPosition() - root->GetPosition();
  // Dropping the height keeps the mech upright: an offset of (3, 5, 4) becomes (3, 0, 4). A goal
  // straight above or below leaves no direction to look in, and then the present rotation is kept.
  toGoal.y = 0.0f;
  const Quat to = toGoal.LengthSquared() > 0.0f ? Quat::LookRotation(toGoal, Vec3::Up()) : from;
  // The first frame shows the starting rotation. A turn of 0.4 seconds at 0.1 seconds a frame
  // passes through about 0, 0.25, 0.5 and 0.75 of the way. With zero seconds the loop is skipped,
  // so nothing is divided by zero.
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += Time::Delta()) {
    root->SetRotation(Slerp(from, to, elapsed / seconds));
    co_yield Wait::NextFrame();
  }
  // The loop stops short of the full turn, so the exact end rotation is set here.
  root->SetRotation(to);
}

void ScriptedSequenceMutiny::StartJumpOnTable() {
  // Uses the same approach as the body but with the goal on the table, on a separate thread, so
  // the caller does not wait for the landing; IsOnTable tells when it is over.
  GlobalCoroutineContainer::AddThread(ToTheTable(_goalToLook, _goalOnTable), this);
}

// --- What content calls ---

void ScriptedSequenceMutiny::LoadIntoTrench() {
  // Set before the load is started, so that the flag is already in place for whatever the load
  // brings up.
  if (const Ref<PilotableHeadset> headset = Headset()) headset->SetLoadingFromMutiny(true);
  if (loadAction) loadAction->LoadMilestone();
}

void ScriptedSequenceMutiny::HitGavenWhileHesDown() {
  if (!finishedTimeline) return;
  if (hitVudavBarkInstance && hitVudavBarkInstance->IsPlaying()) return;
  const float now = VPTimeInfo::Now();
  // The time is stored only for a hit that got a reaction, so ignored hits do not lengthen the
  // gap. If no bark is playing, hits at 10, 11.5 and 12.5 seconds give a reaction, nothing, and a
  // reaction. The starting value of -1000 lets the first hit through.
  if (now - timeLastHitVudav <= kHitReactionGap) return;
  // The bark and the animation do not depend on each other; without a bark container the decoy
  // still flinches.
  TryBark(hitVudavBarkInstance);
  if (fakeDaverudAnimator)
    fakeDaverudAnimator->SetTrigger(Random::Value() < 0.5f ? "HitVudav" : "HitVudav2");
  timeLastHitVudav = now;
}

void ScriptedSequenceMutiny::LaserArchie() { GlobalCoroutineContainer::AddThread(C_Laser(), this); }

Routine ScriptedSequenceMutiny::C_Laser() {
  const Ref<VPMech> mech = Mech();
  if (mech && mech->iris && archie) {
    // The body of this routine resumes when the laser is done, while the zap sound comes from the
    // callback. If the mech, its iris or the target is missing, the shot is skipped, but the music
    // and the turn below still happen.
    co_yield mech->iris->LazerTarget(archie->GetTransform()->GetPosition(), kLaserTime, [this] {
      if (zapSfx) zapSfx->PlayOnSelf();
    });
  }
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && musicMutiny2) {
    music->PlayMusic(musicMutiny2, kLaserMusicFade);
  }
  co_yield Delay(kAfterLaser);
  co_yield Run(MechRotation(_goalToLook, kTurnAfterLaser));
  // MechRotation asks for the restriction too, but leaves before doing so if it has no mech or
  // goal, so it is asked for here as well.
  AddRestricter();
}

void ScriptedSequenceMutiny::SetArchieShocked(bool shocked) {
  // The two lists are switched in opposite directions, so a call with false brings back what a
  // call with true had hidden and hides what it had shown.
  for (const Ref<SceneObject>& object : objectsOffDuringLaser) {
    if (object) object->SetActive(!shocked);
  }
  for (const Ref<SceneObject>& object : objectsOnDuringLaser) {
    if (object) object->SetActive(shocked);
  }
}

void ScriptedSequenceMutiny::SendBushToAttackDaverud() {
  const Ref<VPNpc> vuzi = RoommateNpc(Roommate::Vuzi);
  const Ref<VPNpc> vudav = RoommateNpc(Roommate::Daverud);
  if (vuzi && vuzi->locomotion && vudav) {
    // The target is the position at the moment of the call. Vuzi walks to that point and does not
    // follow if Vudav moves afterwards.
    vuzi->locomotion->AssignMovementTask(VPSpatialTarget(vudav->GetTransform()->GetPosition()));
  }
}

void ScriptedSequenceMutiny::EjectRoommates() {
  GlobalCoroutineContainer::AddThread(C_EjectRoommates(), this);
}

Routine ScriptedSequenceMutiny::C_EjectRoommates() {
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  if (!roommates) co_return;
  // The number serves as both the enum value and the coordinator's index, so the enum has to run
  // from zero to Count without gaps. A roommate with no NPC is still marked as mutinied and still
  // takes its 0.15 seconds; four roommates take about 0.6.
  for (int roommate = 0; roommate < static_cast<int>(Roommate::Count); ++roommate) {
    // The sound is placed before the roommate is marked, while the NPC is still where the player
    // last saw it.
    if (const Ref<VPNpc> npc = RoommateNpc(static_cast<Roommate>(roommate)); npc && popSFX) {
      popSFX->PlayEvent(npc->GetTransform()->GetPosition(), VPSpaces::MechInterior);
    }
    roommates->SetRoommateMutinied(roommate, true);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEjectGap, this);
  }
}

// Raises an animation trigger and nothing more. The locks belong to mechDoors and are set
// separately, so closing these doors does not lock them.
void ScriptedSequenceMutiny::SetDoorTriggers(const char* trigger) const {
  for (const Ref<Animator>& door : doorAnimators) {
    if (door) door->SetTrigger(trigger);
  }
}

void ScriptedSequenceMutiny::OpenDoors() { SetDoorTriggers("Open"); }
void ScriptedSequenceMutiny::CloseDoors() { SetDoorTriggers("Close"); }

void ScriptedSequenceMutiny::OpenControlsVent() {
  // The vent is looked up by SequenceBody after the approach, so calls before that do nothing.
  if (ControlsVent) ControlsVent->OpenVent();
}

void ScriptedSequenceMutiny::CloseControlsVent() {
  if (ControlsVent) ControlsVent->CloseVent();
}

void ScriptedSequenceMutiny::PlayHeadsetOnConversation() {
  // A conversation from inside the headset that is still active is stopped first, so that the two
  // do not talk over each other.
  if (insideHeadsetConversationBeatInstance && insideHeadsetConversationBeatInstance->IsActive()) {
    insideHeadsetConversationBeatInstance->Stop();
  }
  hasRegisteredTurnOnConvo = false;
  // Taking the handler off makes this happen once: turning the headset on again does not replay
  // the conversation.
  if (const Ref<PilotableHeadset> headset = Headset()) headset->OnTurnOn.RemoveAll(*this);
  if (headsetOnConversation) headsetOnConversation->Play(this);
}

// --- Clean-up ---

void ScriptedSequenceMutiny::CleanUpSequence() {
  // The list is empty if the sequence ended before the approach was over, and then there is
  // nothing to unlock.
  for (const Ref<MechSlidingDoor>& door : mechDoors) {
    if (door) door->SetLocked(false);
  }
  RemoveRestricter();
  VPSequenceBigCoroutine::CleanUpSequence();
  SetInteriorInvasion(true);
}

void ScriptedSequenceMutiny::WhenDisabled() {
  // Without a live subscription there is nothing to take back, so the headset is not looked up.
  if (!hasRegisteredTurnOnConvo) return;
  if (const Ref<PilotableHeadset> headset = Headset()) headset->OnTurnOn.RemoveAll(*this);
  hasRegisteredTurnOnConvo = false;
}

void ScriptedSequenceMutiny::WhenDestroyed() {
  // Repeated here for an object destroyed without its sequence being cleaned up; the permission
  // system would otherwise keep a pointer to a dead restricter.
  RemoveRestricter();
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
