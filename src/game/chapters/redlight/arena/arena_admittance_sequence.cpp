/*
 * Carries the quest for entry to the arena from load to win: it turns the saved state into a
 * progress value, starts the body, answers visits to the bouncer and handles the contest's start,
 * win and loss. The body runs only up to the first admission; after that, visits to the bouncer
 * start each repeat. Body, admission and arena each have a routine handle, so that clean-up can
 * stop the body without cutting the passage into the arena. The disarmed flag and the ability
 * restricter work as a pair and hold the tools until the arena is entered.
 */
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"

#include "game/chapters/redlight/arena/larva_remarks.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/compound/bouncer_brain.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/roro/roro_npc_laser_controller.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room_restriction.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/disarmed/disarmed_tool.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(ArenaAdmittanceSequence, VPScriptedSequence) {
  VP_FIELDS(onProgress, larvaeArenaSequence, _rldRoomRestriction, bouncerNpc, disableOnWinObjs,
            enableOnWinObjs, approachBouncerTrigger, walkAwayFromBouncerTrigger, larvaeZapper,
            loseArenaRespawnPoint, winArenaRespawnPoint, bouncerArtController,
            sfx_bushWorkingSounds, bushDemonstrationLabMoveTarget, bushLabMoveTarget,
            daverudLabMoveTarget, rezovudovLabMoveTarget, playerInLabTrigger,
            playerInBasementTrigger, playerInBatteryRoomTrigger, playerAtBatteryWorminalTrigger,
            playerAtBasementWorminalTrigger, rejectDgLimiterInterval, objectToactivateFirstConvo,
            cb_ObserveRuins, cb_InitialRejectionNoLarvae, cb_InitialRejectionWithLooseLarvae,
            cb_DiscussLarvaeAcquisition, cb_SeeLooseLarvae, cb_FirstLooseLarvaeRejection,
            cb_IntroduceCaptureDevice, cb_BuildCaptureDevice, cb_AssignWorminals,
            bc_GrabLooseLarvae, bc_CharmLooseLarvae, bc_AtBatteryWorminals, bc_AtBasementWorminals,
            bc_BatteryWorminalConnected, bc_BasementWorminalConnected, bc_BothWorminalsConnected,
            hu_PlayerDawdles, hu_LooseLarvaeDawdling, hu_upstairsWorminalDawdling,
            cb_WorminalsFinished, cb_FirstCapturableSighted, cb_FirstCapturableInvades,
            cb_FirstWeakLarvaeCaptured, cb_BouncerAdmitsRoro, bc_LoadsWithLarvaeCaptured,
            bc_InfestedObjectGrabbed, bc_InteriorLarvaeEvicted, bc_InteriorLarvaeGrabbed,
            bc_OnFingerBitten, bc_RemarkBadLarvae, bc_RemarkMediocreLarvae, bc_RemarkGoodLarvae,
            cb_BouncerRepeatAdmittance, cb_PostWinConvo, cb_LoseWithBadLarvaeFirstTime,
            bc_LooseLarvaeRejection, bc_NoLarvaeRejection, bc_LoseWithBadLarvae,
            bc_LoseWithGoodLarvae);
  VP_OPERATIONS(StartArenaContest, HandleArenaWin, OnApproachBouncer, DisarmMech, ReturnPuppet,
                ForcePuppetForRepeatAdmittance, OvelEventBouncerShovePlayer);
  VP_READOUT("progress", self.GetProgress());
  VP_READOUT("savedProgress", self.GetSavedProgress());
  VP_READOUT("hasDisarmedPlayer", self.IsDisarmed());
  VP_READOUT("enableRoommatesFollowPlayer", self.AreRoommatesFollowing());
  VP_READOUT("numArenaLosses", self.GetNumArenaLosses());
}

// The body subscribes to this action itself, just before the talk about the device.
// SubscribeAdmittanceActions handles the other four.
const VPCustomDialogueActionHandle ArenaAdmittanceSequence::cda_BushGoAndBuild(
    "LAAR_BushGoAndBuild", "Vuzi goes to her room, locks the doors, and builds her larvae device");
const VPCustomDialogueActionHandle ArenaAdmittanceSequence::cda_ConfiscateTools(
    "LAAR_ConfiscateTools", "Bouncer takes away mech tools");
const VPCustomDialogueActionHandle ArenaAdmittanceSequence::cda_ReturnPuppet(
    "LAAR_ReturnPuppet", "Bouncer returns puppet");
const VPCustomDialogueActionHandle ArenaAdmittanceSequence::cda_BouncerShove(
    "LAAR_BouncerShove", "Bouncer shoves player");
const VPCustomDialogueActionHandle ArenaAdmittanceSequence::cda_ForcePuppetOnRepeat(
    "LAAR_ForcePuppetOnRepeat", "Bouncer forces tools to puppet on repeat admittance");

namespace {

using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;
using Progress = ArenaAdmittanceSequence::SequenceProgressState;
using Tasks = AllTaksEnum;
using Vennport::Transitions::BaseTransition;
using Vennport::Transitions::TransitionArgs;
using Vennport::Transitions::TransitionController;

// With out set the view is covered, without it uncovered again. Callers wait on the handle, so
// when there is no controller they get an empty routine and simply go on.
RoutineHandle RunCircleTransition(bool out, float duration) {
  const Ref<TransitionController> transitions =
      VPGlobals::I ? VPGlobals::I->transitionController : nullptr;
  if (!transitions) return GlobalCoroutineContainer::EmptyCoroutine();
  std::shared_ptr<TransitionArgs> args = TransitionArgs::Default();
  args->Duration = duration;
  return transitions->RunTransition(BaseTransition::Style::Circle, args, out);
}

Ref<LarvaeCaptureDevice> CaptureDevice() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->larvaeCaptureDevice : nullptr;
}

void SendAllToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

void EnableInvasionAndSpawners() {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (!larvae) return;
  if (larvae->invasionManager) larvae->invasionManager->EnableInteriorInvasion();
  larvae->SetLarvaeSpawnersEnabled(true);
}

}  // namespace

// Reads as NotStarted when the save manager, its data or the admittance's own part of the data is
// lacking.
ArenaAdmittanceSequence::SaveableProgressState ArenaAdmittanceSequence::GetSavedProgress() const {
  const auto data = pdSaveManager ? pdSaveManager->GetData() : nullptr;
  return data && data->ArenaAdmittanceSaveData ? data->ArenaAdmittanceSaveData->savedProgress
                                               : Saved::NotStarted;
}

void ArenaAdmittanceSequence::SaveProgress(SaveableProgressState saved) {
  if (pdSaveManager) pdSaveManager->SetTucsonAdmittanceState(saved);
}

// Only the loaded larva counts, not those in the storage pots. Null stands for a missing mech, a
// missing device and an empty one alike.
Ref<LarvaeBody> ArenaAdmittanceSequence::GetDeviceLarvae() const {
  const Ref<LarvaeCaptureDevice> device = CaptureDevice();
  return device ? device->GetActiveLarvae() : nullptr;
}

void ArenaAdmittanceSequence::WhenStarted() {
  VPScriptedSequence::WhenStarted();
  pdSaveManager = GetSaveManager().As<PlazaDestroyedSaveManager>();
  // The manager must be the destroyed plaza's own. Without it nothing below happens: no state is
  // loaded and the bouncer's trigger stays unbound.
  if (!pdSaveManager) {
    Log::Warning("{}: the arena admittance needs the destroyed plaza's save manager",
                 GetSceneObject()->GetPath());
    return;
  }
  LoadIntoSavedState(GetSavedProgress());
  if (approachBouncerTrigger) {
    approachBouncerTrigger->OnPlayerEnter.Add(*this, &ArenaAdmittanceSequence::OnApproachBouncer);
  }
  // The contest's object stays off until C_TransitionToArena or C_StartArena turns it on.
  if (larvaeArenaSequence) larvaeArenaSequence->GetSceneObject()->SetActive(false);
}

// Progress has finer steps than the save, so a load goes back to the nearest saved one. A player
// who left during BringCapturedToBouncer loads DeviceBuilt and stands at CaptureFirstLarvae;
// C_DeviceBuiltAndAdmission then moves on at once if the device still holds a larva.
void ArenaAdmittanceSequence::LoadIntoSavedState(SaveableProgressState loaded) {
  enableRoommatesFollowPlayer = false;
  switch (loaded) {
    case Saved::NotStarted:
      progress = Progress::None;
      break;
    case Saved::DeviceBuilt:
      progress = Progress::CaptureFirstLarvae;
      Questboard::SetFlag(LarvaArenaQuestDiagram::VacuumLarva);
      SetObjectsActive(objectToactivateFirstConvo, false);
      break;
    case Saved::ArenaAdmittedHaventWon:
      progress = Progress::GotIntoArena;
      enableRoommatesFollowPlayer = true;
      Questboard::SetFlag(LarvaArenaQuestDiagram::LostLarvaBattle);
      SetObjectsActive(objectToactivateFirstConvo, false);
      break;
    case Saved::AdmittedToTucson:
      progress = Progress::AdmittedToTucson;
      // The scenery is put in its won state straight away, with none of the talk or the
      // transitions of C_HandleArenaWin.
      ConfigureForArenaWon();
      SetObjectsActive(objectToactivateFirstConvo, false);
      break;
  }
  // Raised after the switch, so that listeners find everything in place. The body's own steps
  // change progress without raising it; HandleArenaWin raises it again.
  onProgress.Raise(progress);
  GlobalCoroutineContainer::AddThread(ClearTaskDelay(loaded), this);
  // The two states in the middle resume by themselves. NotStarted is left for a later start, and
  // after the win ArePrerequisitesMet refuses one.
  if (loaded == Saved::DeviceBuilt || loaded == Saved::ArenaAdmittedHaventWon) {
    TryStartSequence(true);
  }
  // The building locks this elevator, and CleanUpSequence unlocks it.
  VPDirectory::GetReference(InteriorElevator::Id::MainRoomHangar, lowerLevelElevator);
  // The restriction holds until the win, when HandleArenaWin lifts it.
  if (_rldRoomRestriction) _rldRoomRestriction->SetIsActive(loaded != Saved::AdmittedToTucson);
}

// Puts back the tasks that belong to the loaded state after a short wait, marked as restored and
// not as given now. A quest that has not begun has none to put back.
Routine ArenaAdmittanceSequence::ClearTaskDelay(SaveableProgressState loaded) {
  if (loaded == Saved::NotStarted) co_return;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_taskDelay, this);
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Restore_Power, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  // Once she has been met, her task stays done, however often the district is come back to.
  const Ref<RLDQuestlineController> quests =
      pdSaveManager ? pdSaveManager->GetQuestlineController() : nullptr;
  // If the questline or its data is missing she counts as not met, so her task is given again.
  const bool metZodida = quests && quests->GetData() && quests->GetHasMetWithZodida();
  if (!metZodida) {
    TaskSystem::AddTask(Tasks::PlazaDestroyed_Speak_with_Zodida, TaskSystem::kRestored,
                        TaskSystem::kAppend);
  }
  // The win sent the mech on to her compound, and once its bouncers have turned it away, in past
  // them: that way is given again.
  if (loaded == Saved::AdmittedToTucson && !metZodida) {
    // With a count of 0 the task is to find the compound, with 1 or more to sneak into it.
    const bool turnedAway =
        quests && quests->GetData() && quests->GetData()->NumBouncerSequences > 0;
    TaskSystem::AddTask(
        turnedAway ? Tasks::RLD_Sneak_into_the_Compound : Tasks::RLD_Find_Zodidas_Compound,
        TaskSystem::kRestored, TaskSystem::kAppend);
  }
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Talk_to_beetle, TaskSystem::kRestored);
}

void ArenaAdmittanceSequence::SetObjectsActive(const std::vector<Ref<SceneObject>>& objects,
                                               bool active) {
  for (const Ref<SceneObject>& object : objects) {
    // Objects already in the wanted state are left alone, so the win's scenery can be set again
    // without switching anything.
    if (object && object->IsActiveSelf() != active) object->SetActive(active);
  }
}

void ArenaAdmittanceSequence::ConfigureForArenaWon() {
  SetObjectsActive(disableOnWinObjs, false);
  SetObjectsActive(enableOnWinObjs, true);
}

bool ArenaAdmittanceSequence::ArePrerequisitesMet() {
  // Once won, the sequence cannot start again, whatever the base class would allow.
  if (GetSavedProgress() == Saved::AdmittedToTucson) return false;
  return VPScriptedSequence::ArePrerequisitesMet();
}

// Gathers the roommates, adds the listeners and starts the body if there is still a body to run.
// What is added here CleanUpSequence takes off again, so the two have to be changed together.
Ref<VPScriptedSequence> ArenaAdmittanceSequence::ExecuteSequenceStart() {
  const Ref<VPScriptedSequence> started = VPScriptedSequence::ExecuteSequenceStart();
  SendAllToControlPanel();
  VPDirectory::GetReference(NpcIdentity::Daverud, daverud);
  VPDirectory::GetReference(NpcIdentity::Vuzi, bush);
  VPDirectory::GetReference(NpcIdentity::Diravadi, rezovudov);
  if (const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr) {
    // AddUnique keeps a second start from doubling the reactions.
    player->OnAnyDataHandGrab.AddUnique(*this, &ArenaAdmittanceSequence::ReactToDataGrab);
    player->OnAnyFingerBitten.AddUnique(*this, &ArenaAdmittanceSequence::ReactToPlayerFingerBitten);
  }
  if (const Ref<LarvaeCaptureDevice> device = CaptureDevice()) {
    device->onLarvaeLoaded.AddUnique(*this, &ArenaAdmittanceSequence::ReactToLarvaeLoaded);
  }
  // Also needed when no body runs: after a load as admitted, the bouncer's repeat talk fires these
  // actions while the sequence is playing.
  SubscribeAdmittanceActions();
  const Saved saved = GetSavedProgress();
  // An admitted player has no body left to run; OnApproachBouncer starts the repeats from there.
  if (saved == Saved::NotStarted || saved == Saved::DeviceBuilt) {
    bodyRoutine = GlobalCoroutineContainer::AddThread(AdmittanceSequenceBody(), this);
  }
  return started;
}

// Hands back the subscriptions for a caller that must drop them itself, as the repeat admittance
// does. ExecuteSequenceStart ignores them and leaves them to the sequence's own end.
std::vector<DialogueSubscriptionPtr> ArenaAdmittanceSequence::SubscribeAdmittanceActions() {
  return {dgSubscriptions.AddGlobalSubscription(cda_ConfiscateTools, false,
                                                [this](const VPDialogueAction&) { DisarmMech(); }),
          dgSubscriptions.AddGlobalSubscription(
              cda_ReturnPuppet, false, [this](const VPDialogueAction&) { ReturnPuppet(); }),
          dgSubscriptions.AddGlobalSubscription(
              cda_BouncerShove, false,
              [this](const VPDialogueAction&) { OvelEventBouncerShovePlayer(); }),
          dgSubscriptions.AddGlobalSubscription(
              cda_ForcePuppetOnRepeat, false,
              [this](const VPDialogueAction&) { ForcePuppetForRepeatAdmittance(); })};
}

void ArenaAdmittanceSequence::SetPaused(bool isPaused) {
  VPScriptedSequence::SetPaused(isPaused);
  if (isPaused && bodyRoutine.IsRunning()) {
    bodyRoutine.Pause();
  } else if (bodyRoutine.IsPaused()) {
    bodyRoutine.Resume();
  }
}

void ArenaAdmittanceSequence::MarkFinished() {
  // The admission and the win may both come to an end; the beat ends once.
  if (!IsPlayingOrPaused()) return;
  VPScriptedSequence::MarkFinished();
}

// Runs each time the player enters the bouncer's trigger. Before the first refusal and after the
// win the default case does nothing, since the body's talks or the open way take over. Between
// them, loose larvae are zapped, and a player with nothing in the device is turned away.
void ArenaAdmittanceSequence::OnApproachBouncer() {
  switch (progress) {
    case Progress::GatherLooseLarvae:
    case Progress::BuildDeviceForBush:
    case Progress::CaptureFirstLarvae:
    case Progress::BringCapturedToBouncer:
      // With false, any charmed larva counts, even one that only follows, because the laser will
      // take them all.
      if (PlayerHasLooseLarvae(false)) {
        if (progress == Progress::GatherLooseLarvae) {
          // The first larva brought gets no bark: this change ends the wait in
          // C_FirstVisitAndLooseLarvae, which plays a whole talk. Later ones get the bark.
          progress = Progress::BuildDeviceForBush;
        } else {
          barkPlayer.TryInterrupt(bc_LooseLarvaeRejection);
        }
        GlobalCoroutineContainer::AddThread(C_LaserLooseLarvae(), this);
        // Counts as a refusal too, so that the bark for coming without a larva does not follow
        // right behind.
        lastRejectionTimestamp = Time::Now();
      } else if (!GetDeviceLarvae()) {
        RejectionLimiter();
      }
      break;
    case Progress::GotIntoArena:
      // Entry takes a loaded larva, and walking in and out of the trigger must not start a second
      // admission beside the first.
      if (GetDeviceLarvae() && !IsAdmissionRunning()) {
        StartAdmissionRoutine(C_RepeatArenaAdmittance());
      } else {
        RejectionLimiter();
      }
      break;
    default:
      break;
  }
}

void ArenaAdmittanceSequence::RejectionLimiter() {
  // Keeps the bouncer from repeating himself. Were the interval 10, a visit exactly 10 after the
  // last refusal would stay silent and one after 10.1 would be answered. The time is stamped
  // whether or not the bark gets to play.
  if (Time::Now() - lastRejectionTimestamp <= rejectDgLimiterInterval) return;
  barkPlayer.TryInterrupt(bc_NoLarvaeRejection);
  lastRejectionTimestamp = Time::Now();
}

bool ArenaAdmittanceSequence::IsAdmissionRunning() const {
  // A paused admission counts as running, or a pause would let another one in.
  return ZoExtensions::IsNonNullAndRunningOrPaused(admissionRoutine);
}

void ArenaAdmittanceSequence::StartAdmissionRoutine(Routine routine) {
  admissionRoutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

// The parameter measures no distance: true asks that a charmed larva be held by the player. For a
// charmed larva that only follows, true gives false and false gives true. One in the claw counts
// either way.
bool ArenaAdmittanceSequence::PlayerHasLooseLarvae(bool distanceCheckCharmedLarvae) const {
  if (GetCarriedLooseLarvae()) return true;
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (!larvae) return false;
  const auto& charmed = larvae->GetCharmManager().charmedLarvae;
  if (!distanceCheckCharmedLarvae) return !charmed.empty();
  for (const Ref<EnemyLarvaeBrain>& larva : charmed) {
    if (!larva) continue;
    const Ref<VPObject> object = larva->FindComponent<VPObject>();
    if (object && object->IsGrabbedByPlayer()) return true;
  }
  return false;
}

// Looks at the claw only; a larva in one of the player's own hands is not found here.
Ref<EnemyLarvaeBrain> ArenaAdmittanceSequence::GetCarriedLooseLarvae() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->clawManipulatorTool) return nullptr;
  return GetLarvaeFromObj(mech->clawManipulatorTool->GetGrabbedObject());
}

Ref<EnemyLarvaeBrain> ArenaAdmittanceSequence::GetLarvaeFromObj(Ref<VPObject> obj) {
  if (!obj || obj->colliders.empty()) return nullptr;
  // The enemy is looked up through the object's first collider, and one of another kind fails the
  // cast and gives null.
  return VPEnemy::GetEnemyFromCollider(obj->colliders.front()).As<EnemyLarvaeBrain>();
}

// Zaps the larva in the claw and all charmed ones, one after another. They are copied to a list of
// its own first, because the loop waits between kills and the charm manager's list may change
// meanwhile.
Routine ArenaAdmittanceSequence::C_LaserLooseLarvae() {
  Questboard::SetFlag(LarvaArenaQuestDiagram::LarvaZapped);
  std::vector<Ref<EnemyLarvaeBrain>> zapped;
  if (const Ref<EnemyLarvaeBrain> carried = GetCarriedLooseLarvae()) zapped.push_back(carried);
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    for (const Ref<EnemyLarvaeBrain>& larva : larvae->GetCharmManager().charmedLarvae) {
      zapped.push_back(larva);
    }
  }
  for (const Ref<EnemyLarvaeBrain>& larva : zapped) {
    // Checked anew at each turn, since a larva may have gone while those before it were being
    // zapped.
    if (!larva || !larva->body) continue;
    if (larvaeZapper)
      larvaeZapper->DoLaser(larva->body->GetHeadTrans(), k_laserSeconds, k_zapSeconds);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_killAfterLaser, this);
    // Checked again after the wait, for the same reason. The kill does not depend on the laser, so
    // larvae die even when no zapper is assigned.
    if (larva && larva->body) larva->body->Kill(true, false);
  }
}

// Empties both hands and bars changing tools. The restricter makes the permission system ask
// IsPermitted, and the flag makes that answer no, so it takes both.
void ArenaAdmittanceSequence::DisarmMech() {
  VPAbilityPermission::Instance().AddRestricter(this);
  hasDisarmedPlayer = true;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  using Mode = DisarmedTool::HandReplacementMode;
  // Set up before the swap, so that each tool is already in its empty state when it comes to the
  // hand.
  mech->leftDisarmedTool->ConfigureInState(Mode::Nothing);
  mech->rightDisarmedTool->ConfigureInState(Mode::Nothing);
  mech->handManager->SwapTool(mech->leftDisarmedTool, VPInput::Hand::left);
  mech->handManager->SwapTool(mech->rightDisarmedTool, VPInput::Hand::right);
}

// Gives back the right hand only. The flag and the restricter stay, so the player still cannot
// change tools.
void ArenaAdmittanceSequence::ReturnPuppet() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech) mech->handManager->SwapTool(mech->puppetTool, VPInput::Hand::right);
}

// Does for a repeat in one step what DisarmMech and ReturnPuppet do in two: the left hand is
// emptied and the right gets the puppet.
void ArenaAdmittanceSequence::ForcePuppetForRepeatAdmittance() {
  VPAbilityPermission::Instance().AddRestricter(this);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  using Mode = DisarmedTool::HandReplacementMode;
  mech->leftDisarmedTool->ConfigureInState(Mode::Nothing);
  mech->rightDisarmedTool->ConfigureInState(Mode::Nothing);
  hasDisarmedPlayer = true;
  // A puppet that is already equipped is not swapped in a second time.
  if (!mech->puppetTool->isEquipped) {
    mech->handManager->SwapTool(mech->puppetTool, VPInput::Hand::right);
  }
  mech->handManager->SwapTool(mech->leftDisarmedTool, VPInput::Hand::left);
}

// Refuses nothing but the two tool changes. With the flag set and ArenaAdmittedHaventWon saved
// they are barred; with AdmittedToTucson saved they are allowed, even if the flag is still set.
bool ArenaAdmittanceSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (ability != VPRestrictableAbility::ChangeToolLeft &&
      ability != VPRestrictableAbility::ChangeToolRight) {
    return true;
  }
  return !hasDisarmedPlayer || GetSavedProgress() == Saved::AdmittedToTucson;
}

void ArenaAdmittanceSequence::OvelEventBouncerShovePlayer() {
  if (bouncerArtController) bouncerArtController->DoShove();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !bouncerNpc) return;
  // The push goes the way the bouncer faces and weakens as he tilts: a forward of (0, 0.6, 0.8)
  // becomes (0, 0, 0.8), so the mech gets 0.8 of the shove speed.
  Vec3 push = bouncerNpc->GetTransform()->GetForward();
  push.y = 0.0f;  // flattened, not renormalised
  mech->locomotion->ApplyHit(bouncerNpc->GetSceneObject(), push * k_shoveSpeed, k_bouncerMass,
                             false);
  mech->locomotion->ForceStop(false);
}

// Swaps the admittance for the contest while the view is covered, and uncovers it only once the
// contest has been started.
Routine ArenaAdmittanceSequence::C_TransitionToArena() {
  co_yield RunCircleTransition(true, k_transitionSeconds);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_arenaEntryWait, this);
  // On a repeat after the sequence has ended this does nothing, which is why the tools are
  // released separately below.
  MarkFinished();
  hasDisarmedPlayer = false;
  VPAbilityPermission::Instance().RemoveRestricter(this);
  // The object has been off since WhenStarted or the last loss, so it is turned on before the
  // contest is told to start.
  larvaeArenaSequence->GetSceneObject()->SetActive(true);
  larvaeArenaSequence->TryStartSequence(true);
  co_yield RunCircleTransition(false, k_transitionSeconds);
}

// Lets an admitted player in again with a new larva: the bouncer's talk, a reset of the contest,
// then the same passage as the first time.
Routine ArenaAdmittanceSequence::C_RepeatArenaAdmittance() {
  enableRoommatesFollowPlayer = false;
  // The first entry's clean-up dropped the actions; the repeat's conversation fires them again,
  // and only it: they go with it, so that the next repeat after another loss finds none.
  std::vector<DialogueSubscriptionPtr> forThisRepeat;
  // After a load as admitted the sequence is still playing and has its subscriptions. A second set
  // would run each action twice, for instance shoving the mech two times.
  if (!IsPlayingOrPaused()) forThisRepeat = SubscribeAdmittanceActions();
  co_yield cb_BouncerRepeatAdmittance->PlayAndAwait(this);
  for (const DialogueSubscriptionPtr& subscription : forThisRepeat) {
    if (subscription) subscription->Unsubscribe();
  }
  // Comes before the passage, which starts the contest without resetting it.
  larvaeArenaSequence->DoReset();
  // Awaited, so that this routine, and with it IsAdmissionRunning, lasts until the player is in
  // the arena.
  co_yield GlobalCoroutineContainer::AddThread(C_TransitionToArena(), this);
}

// Does nothing while an arena routine still runs or the contest is already on, so a second call
// cannot reset a contest under way.
void ArenaAdmittanceSequence::StartArenaContest() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(arenaRoutine)) return;
  if (larvaeArenaSequence && larvaeArenaSequence->IsPlayingOrPaused()) return;
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_StartArena(), this);
}

// Goes into the contest directly. Unlike C_TransitionToArena it neither ends this sequence nor
// gives the tools back.
Routine ArenaAdmittanceSequence::C_StartArena() {
  co_yield RunCircleTransition(true, k_transitionSeconds);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_arenaEntryWait, this);
  // A repeat attempt finds the contest as its last attempt left it.
  larvaeArenaSequence->DoReset();
  larvaeArenaSequence->GetSceneObject()->SetActive(true);
  larvaeArenaSequence->TryStartSequence(true);
  co_yield RunCircleTransition(false, k_transitionSeconds);
}

// Does at once what must not wait for the view to be covered: the rooms open, the larva that won
// is used up and progress moves on, which makes OnApproachBouncer silent. The rest follows in the
// routine.
void ArenaAdmittanceSequence::HandleArenaWin() {
  if (_rldRoomRestriction) _rldRoomRestriction->SetIsActive(false);
  if (const Ref<LarvaeBody> larva = GetDeviceLarvae()) larva->Kill(false, false);
  progress = Progress::AdmittedToTucson;
  onProgress.Raise(progress);
  enableRoommatesFollowPlayer = false;
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_HandleArenaWin(), this);
}

// Moves the player and changes the scenery under cover, then plays the closing talk and hands out
// the next tasks.
Routine ArenaAdmittanceSequence::C_HandleArenaWin() {
  co_yield RunCircleTransition(true, k_transitionSeconds);
  larvaeArenaSequence->StopCeremonyMusic();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_winCoverSeconds, this);
  // The player leaves before the contest's object is switched off around them.
  if (winArenaRespawnPoint) winArenaRespawnPoint->TeleportPlayer();
  larvaeArenaSequence->GetSceneObject()->SetActive(false);
  ConfigureForArenaWon();
  co_yield RunCircleTransition(false, k_transitionSeconds);
  if (cb_PostWinConvo) co_yield cb_PostWinConvo->PlayAndAwait(this);
  // These are the same two tasks that ClearTaskDelay puts back after a load for a player who has
  // not yet met her.
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Speak_with_Zodida, Time::Now(), TaskSystem::kAppend);
  TaskSystem::AddTask(Tasks::RLD_Find_Zodidas_Compound, Time::Now(), TaskSystem::kAppend);
  larvaeArenaSequence->StopCeremonyMusic();
  // Needed when the contest was entered through C_StartArena, which leaves this sequence playing.
  // After C_TransitionToArena it has ended already and this does nothing.
  MarkFinished();
}

// Returns the handle so that the caller can wait until the loss has been played out.
RoutineHandle ArenaAdmittanceSequence::HandleArenaLoss() {
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_HandleArenaLoss(), this);
  return arenaRoutine;
}

// Runs only the uncovering half of the transition, so the view has to be covered before the call.
// Under that cover it uses up the larva, moves the player out and puts the scenery back.
Routine ArenaAdmittanceSequence::C_HandleArenaLoss() {
  ++numArenaLosses;
  Questboard::SetFlag(LarvaArenaQuestDiagram::LostLarvaBattle);
  // An empty device counts a stat sum of 0.
  int statSum = 0;
  // The sum is read before the kill, as it decides below what is said about the loss.
  if (const Ref<LarvaeBody> larva = GetDeviceLarvae()) {
    statSum = larva->arenaStats.GetStatSum();
    larva->Kill(false, false);
  }
  if (loseArenaRespawnPoint) loseArenaRespawnPoint->TeleportPlayer();
  larvaeArenaSequence->GetSceneObject()->SetActive(false);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->handManager && mech->boxingGloveToolLeft) {
    mech->handManager->SwapTool(mech->boxingGloveToolLeft, VPInput::Hand::left);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_restoreSceneryDelay, this);
  // The contest hid these for its ceremony; with its object now off they are shown again from
  // here.
  for (const Ref<Transform>& hidden : larvaeArenaSequence->objsToDisableDuringCeremony) {
    if (hidden) hidden->GetSceneObject()->SetActive(true);
  }
  // Not awaited, so that the talk can begin while the view opens.
  RunCircleTransition(false, k_transitionSeconds);
  // A sum equal to the limit counts as good. The first loss with a bad larva gets a whole talk and
  // later ones a bark. The mark is set even if no talk is assigned.
  if (statSum < k_goodLarvaeStatSum) {
    if (!hasLostWithBadLarvae) {
      hasLostWithBadLarvae = true;
      if (cb_LoseWithBadLarvaeFirstTime) co_yield cb_LoseWithBadLarvaeFirstTime->PlayAndAwait(this);
    } else {
      barkPlayer.TryInterrupt(bc_LoseWithBadLarvae);
    }
  } else {
    barkPlayer.TryInterrupt(bc_LoseWithGoodLarvae);
  }
  // Comes last, so that the roommates stay put while the first talk is going on.
  enableRoommatesFollowPlayer = true;
}

void ArenaAdmittanceSequence::EveryFrame() {
  // Once the sequence has ended the roommates no longer follow, whatever the flag says.
  if (playbackState == PlaybackState::NotPlaying || !enableRoommatesFollowPlayer) return;
  FollowPlayerWithRoommates();
}

void ArenaAdmittanceSequence::FollowPlayerWithRoommates() {
  // Pairs each roommate with their place in the lab. The roommates are looked up in
  // ExecuteSequenceStart.
  const LarvaRemarks::LabPlace places[] = {{bush, bushLabMoveTarget},
                                           {daverud, daverudLabMoveTarget},
                                           {rezovudov, rezovudovLabMoveTarget}};
  LarvaRemarks::FollowPlayerWithRoommates(wasPlayerInCockpitLastFrame,
                                          lastRoommateChangeFollowRoomTs, places);
}

// Takes back what ExecuteSequenceStart set up and what the body may have left half done, since the
// sequence can end at any point of it.
void ArenaAdmittanceSequence::CleanUpSequence() {
  if (const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr) {
    player->OnAnyDataHandGrab.Remove(*this, &ArenaAdmittanceSequence::ReactToDataGrab);
    player->OnAnyFingerBitten.Remove(*this, &ArenaAdmittanceSequence::ReactToPlayerFingerBitten);
  }
  if (const Ref<LarvaeCaptureDevice> device = CaptureDevice()) {
    device->onLarvaeLoaded.Remove(*this, &ArenaAdmittanceSequence::ReactToLarvaeLoaded);
  }
  // With the restricter gone, IsPermitted has no more say, even if the disarmed flag is still set.
  VPAbilityPermission::Instance().RemoveRestricter(this);
  for (const Ref<LarvaeBody>& larva : eventSubscribedLarvae) {
    // Larvae that have died since leave null entries, which are skipped.
    if (larva) larva->onExitInfest.Remove(*this, &ArenaAdmittanceSequence::OnLarvaeExitInfest);
  }
  eventSubscribedLarvae.clear();
  // The body turns both off for long stretches, and if it is stopped in one of them nothing else
  // here would turn them on again.
  EnableInvasionAndSpawners();
  bodyRoutine.StopIfActive();
  // The building locks the elevator and opens it only at its own end, so an early end of the
  // sequence has to open it too.
  if (lowerLevelElevator) lowerLevelElevator->isLocked = false;
  VPScriptedSequence::CleanUpSequence();
}

void ArenaAdmittanceSequence::WhenDestroyed() {
  // The permission system was handed a pointer to this component, which must not stay there once
  // it is gone.
  VPAbilityPermission::Instance().RemoveRestricter(this);
  // The flag is static and would otherwise stay set for larvae after this component.
  EnemyLarvaeBrain::useReducedClawManipulatorSensitivity = false;
  VPScriptedSequence::WhenDestroyed();
}

}  // namespace vp
