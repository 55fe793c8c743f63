/*
 * Runs Daverud's goo scenes as coroutines that the interior sequence scheduler starts and can cut
 * short. EveryFrame tests quest flags, milestones and the player's room, and holds at most one
 * request at a time in _requestInQueueOrPlaying. The scheduler's start callback replaces
 * sectionRoutine with section 1, the reminder or section 2; the first two end their own request
 * before they ask for section 2. A forced end goes through ForceAbortSequence, which stops the
 * routine and undoes the door lock, the restrictions and the button state.
 */
#include "game/chapters/interior/zozivo/daverud_goo_grind_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/doors/vp_door.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/tools/vacuum_room/tumbler_controls.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using Scheduler = InteriorSequenceScheduler;
using Milestone = VPMilestone;

// The argument picks which room field of VPMech to compare, so one test serves the server room and
// the vacuum room. The current room is tested for null first; without that, an empty field on the
// mech would match a player who is in no room.
bool InsideRoom(Ref<VPRoom> VPMech::* room) {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return rooms && mech && rooms->currentInsideRoom && rooms->currentInsideRoom == (*mech).*room;
}

bool Pressed(const Ref<ObjectButtonReal>& button) { return button && button->IsPressed(); }

// Does nothing when the player or the target is missing, so a caller can't assume that the player
// has moved.
void TeleportPlayer(const Ref<Transform>& target) {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && target) player->SetPlayerTransform(*target, true);
}

}  // namespace

VP_DESCRIBE(DaverudGooGrindSequence, Component) {
  VP_FIELDS(_verboseLogging, dg_GOOA_i_prp_WhereDidGooGo_pt1, dg_GOOA_i_prp_WhereDidGooGo_pt2,
            dg_GOOA_i_prp_WhereDidGooGo_pt3, dg_GOOA_i_prp_Bark1, dg_GOOA_i_prp_Bark2,
            dg_GOOA_j_prp_JustGreat, dg_GOOA_j_prp_VeryGood, dg_GOOA_j_prp_NowThatTheresEnough,
            dg_GOOA_j_prp_VADov_pt1, dg_GOOA_j_prp_VADov_pt2, dg_GOOA_j_prp_VADov_pt3,
            dg_GOOA_k_prp_Bark1EngageChildLocks, dg_GOOA_k_prp_Bark2FreakinButton,
            dg_GOOA_k_prp_Bark3WhereYouGoing, dg_GOOA_k_prp_Bark4MoveLeverFirst,
            dg_GOOA_k_prp_Bark5ThatsDangerous, dg_GOOA_k_prp_Bark7GooDripGoo,
            dg_GOOA_k_prp_IllBeTakingThat, dg_GOOA_k_prp_IsThatSoHard, dg_prp_serverRoomSummon1,
            dg_prp_serverRoomSummon2, dg_GOOA_i_prp_WhereDidGooGo, dg_GOOA_j_prp_VADov,
            dg_GOOA_k_prp_Bark6Illiterate);
  VP_OPERATIONS(ForceAbortSequence, LockRoom, UnlockRoom);
  VP_READOUT("isLocked", self.IsLocked());
  // The pointer is followed only when a request is held; otherwise the readout shows none.
  VP_READOUT("request", self.RequestInQueueOrPlaying() ? self.RequestInQueueOrPlaying()->Name
                                                       : std::string("none"));
}

// --- Start ---

void DaverudGooGrindSequence::WhenStarted() {
  // Before his upload he is not aboard yet, which is no fault; each section looks again.
  if (!FindDaverud() && RoommateCoordinator::IsRoommateMilestoneUnlocked(Roommate::Daverud)) {
    Log::Error("Cannot find daverud NPC!");
  }
  // Created before StoreDaverudsPose runs, because that method writes into it without a null test
  // once Daverud is found.
  _npcMoveTarget_StartPosition =
      SceneObject::Create("npcStartLocation", GetTransform())->GetTransform();
  StoreDaverudsPose();
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    playerHead = VPSpatialTarget(head);
  }
}

// Once he is found, later calls return at the first line. The sections call it again because he
// can come aboard after WhenStarted. The roommate brain that TeleportBehindClosestDoor needs is
// fetched in the same call that finds him.
bool DaverudGooGrindSequence::FindDaverud() {
  if (_daverudNpc) return true;
  Ref<VPNpc> daverud;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, daverud))
    _daverudNpc = daverud.As<DaverudNpc>();
  if (!_daverudNpc) return false;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    _daverudRoommate = roommates->GetRoommate(NpcIdentity::Daverud);
  }
  return true;
}

// Records where he stands now as the place he walks back to after a section or an abort. Section 1
// calls it again before he moves. Section 2 doesn't, and a call there would record the vacuum room
// whenever he has already been led to it.
void DaverudGooGrindSequence::StoreDaverudsPose() {
  if (!_daverudNpc || !_daverudNpc->locomotion) return;
  const Ref<Transform> root = _daverudNpc->locomotion->GetTransform();
  _npcMoveTarget_StartPosition->SetPosition(root->GetPosition());
  _npcMoveTarget_StartPosition->SetRotation(root->GetRotation());
}

void DaverudGooGrindSequence::WhenDestroyed() {
  // Both registries were handed this object, so it withdraws from them before it goes. Each call
  // tests its own flag and does nothing if there is nothing to withdraw.
  RemoveRestrictionsFromForcedMode();
  RemoveIdleRestricter();
}

// --- What it waits for ---

Ref<InteriorQuestManager> DaverudGooGrindSequence::Quests() {
  return InteriorQuestManager::Instance;
}

Ref<InteriorSequenceVacuumRoomController> DaverudGooGrindSequence::VacuumRoom() const {
  return Quests() ? Quests()->VacuumRoomController() : nullptr;
}

Ref<TumblerControls> DaverudGooGrindSequence::Panel() { return TumblerControls::Instance(); }

// Holds between two quest flags: the second goo-stealing section is done and the first grinding
// section is not. Whether the player is in the server room is left to EveryFrame, and the forced
// start does not depend on this test.
bool DaverudGooGrindSequence::CanScheduleSequenceSection1() const {
  const Ref<InteriorQuestManager> quests = Quests();
  return quests && quests->GetGooStealingSection2Completed() &&
         !quests->GetGooGrindingSection1Completed() &&
         VPGlobals::I->milestones->IsCurrentMilestoneInRange(Milestone::START,
                                                             Milestone::_110_Upload_Bush) &&
         !_requestInQueueOrPlaying;
}

// Section 1's completion flag opens this section and its own flag closes it. It does not ask where
// the player is, because EveryFrame uses that to choose between section 2 and the reminder.
bool DaverudGooGrindSequence::CanScheduleSequenceSection2() const {
  const Ref<InteriorQuestManager> quests = Quests();
  return quests && quests->GetGooGrindingSection1Completed() &&
         !quests->GetGooGrindingSection2Completed() && HasVacuumedEnoughStuff() &&
         VPGlobals::I->milestones->IsCurrentMilestoneInRange(Milestone::START,
                                                             Milestone::_110_Upload_Bush) &&
         !_requestInQueueOrPlaying;
}

// One of three signs is enough: the bag, the tumbler or the forced mode. The bag's count has to
// exceed kEnoughVacuumed, so 9 does not pass and 10 does. A forced section 1 makes the answer true
// whatever has been vacuumed.
bool DaverudGooGrindSequence::HasVacuumedEnoughStuff() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const bool bagFull =
      mech && mech->vacuumTool && mech->vacuumTool->GetShopVacCount() > kEnoughVacuumed;
  return bagFull || (Panel() && Panel()->IsEnoughInTumbler()) || isInForcedMode;
}

bool DaverudGooGrindSequence::IsInsideServerRoom() const { return InsideRoom(&VPMech::ServerRoom); }
bool DaverudGooGrindSequence::IsInsideGrinderRoom() const {
  return InsideRoom(&VPMech::VacuumRoom);
}

bool DaverudGooGrindSequence::LeverSelectionGoo() const { return Panel() && Panel()->setToGoo; }
// Also true when there is no panel, being the plain opposite of LeverSelectionGoo;
// HitButtonOnWrongSetting therefore checks for the panel itself.
bool DaverudGooGrindSequence::LeverSelectionBunny() const { return !LeverSelectionGoo(); }
bool DaverudGooGrindSequence::HitButtonOnWrongSetting() const {
  return Panel() && Pressed(Panel()->grinderButton) && LeverSelectionBunny();
}
// Also true when the room manager or the mech is missing, because InsideRoom answers false then.
bool DaverudGooGrindSequence::LeftRoomEarly() const { return !IsInsideGrinderRoom(); }
// C_PlayersTurn advances this timer and clears it whenever the switch is off goo. Exactly 10
// seconds is not yet too long.
bool DaverudGooGrindSequence::TakesTooLongToHitButton() const {
  return LeverSelectionGoo() && _accumulatedTimeWaitingForButtonHit > kSlowPlayerSeconds;
}
bool DaverudGooGrindSequence::TakesTooLongToSelectGoo() const {
  return LeverSelectionBunny() && _accumulatedTimeWaitingForLeverMove > kSlowPlayerSeconds;
}
bool DaverudGooGrindSequence::OpensGrinderDoorDangerously() const {
  return Panel() && Pressed(Panel()->doorButton);
}
// A press counts, and so does a tumbler that is already grinding. The second test can catch a
// press made while C_PlayersTurn was waiting for a line to end and was not looking at the button.
bool DaverudGooGrindSequence::CorrectlyStartedGooGrinder() const {
  return Panel() &&
         (Pressed(Panel()->grinderButton) ||
          Panel()->GetCurrentState() == TumblerControls::TumblerState::Grinding) &&
         LeverSelectionGoo();
}

// --- Every frame ---

void DaverudGooGrindSequence::EveryFrame() {
  const Ref<InteriorQuestManager> quests = Quests();
  if (!quests) return;
  // Registers itself only if the manager has no such sequence yet, so an earlier one is not
  // replaced.
  if (!quests->GetDaverudGooGrindSequence()) quests->SetDaverudGooGrindSequence(this);
  // This comes before the test of the request below, where a lapsed request would otherwise block
  // new ones.
  ReleaseLapsedRequest();
  // Past the deadline nothing new is asked for, but this return does not stop a section that is
  // already playing.
  if (InteriorQuestManager::PlayerPastGooGrindingAndHeadsetDeadline() || _requestInQueueOrPlaying) {
    return;
  }
  // The forced start needs neither the quest flags nor the player in the server room; C_Section1
  // brings the player there itself.
  if (quests->ShouldForceGooGrindingSequence1() ||
      (CanScheduleSequenceSection1() && IsInsideServerRoom())) {
    RequestGooGrindSequenceSection1();
    return;
  }
  if (CanScheduleSequenceSection2()) {
    if (IsInsideGrinderRoom()) {
      RequestGooGrindSequenceSection2();
    } else if (!reminderPlayedThisSession) {
      // Enough has been vacuumed but the player is elsewhere. The reminder asks for section 2
      // itself when it ends; after it has played once, section 2 waits until the player walks in.
      RequestGooGrindSequenceSection2Reminder();
    }
  }
}

void DaverudGooGrindSequence::ReleaseLapsedRequest() {
  // A request dropped from the queue without its callbacks is offered again.
  const auto scheduler = Scheduler::Find();
  if (_requestInQueueOrPlaying && scheduler &&
      !scheduler->SequenceWithNameExists(_requestInQueueOrPlaying->Name)) {
    _requestInQueueOrPlaying = nullptr;
  }
}

// --- Requests ---

void DaverudGooGrindSequence::Request(std::string_view name,
                                      void (DaverudGooGrindSequence::*start)()) {
  const auto scheduler = Scheduler::Find();
  // No request is stored in this case, so EveryFrame can try again on the next frame.
  if (!scheduler) return;
  const Ref<DaverudGooGrindSequence> self = this;
  // Stored before it is handed over, so a callback that runs during the hand-over already finds
  // it. A request held before is overwritten without being ended, which is why section 1 and the
  // reminder call EndSection first.
  _requestInQueueOrPlaying = std::make_shared<InteriorSequenceRequest>(
      std::string(name), Scheduler::k_GooGrindingPriority, std::vector<Roommate>{Roommate::Daverud},
      [self, start] {
        if (self) (self.Get()->*start)();
      },
      [self] {
        if (self) self->ForceAbortSequence();
      },
      InteriorSequenceRequest::InteriorSequenceType::Foreground);
  scheduler->RequestInteriorSequence(_requestInQueueOrPlaying, false);
}

void DaverudGooGrindSequence::RequestGooGrindSequenceSection1() {
  Request(kSection1, &DaverudGooGrindSequence::StartGooGrindingSequenceSection1);
}

void DaverudGooGrindSequence::RequestGooGrindSequenceSection2() {
  // The cancel has to come before Request, because it also clears the queue and would otherwise
  // throw out the new request with the rest.
  if (const auto scheduler = Scheduler::Find()) {
    scheduler->ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  }
  Request(kSection2, &DaverudGooGrindSequence::StartGooGrindingSequenceSection2);
}

void DaverudGooGrindSequence::RequestGooGrindSequenceSection2Reminder() {
  if (const auto scheduler = Scheduler::Find()) {
    scheduler->ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  }
  Request(kSection2Reminder, &DaverudGooGrindSequence::StartGooGrindingSequenceSection2Reminder);
}

// The old routine is stopped before its handle is overwritten, so two sections never play side by
// side. When section 1 or the reminder leads into section 2, the old routine can be the very one
// that made the request, so both do nothing more after asking.
void DaverudGooGrindSequence::StartSection(Routine section) {
  sectionRoutine.StopIfActive();
  sectionRoutine = Runner::AddThread(std::move(section), this);
}

void DaverudGooGrindSequence::StartGooGrindingSequenceSection1() { StartSection(C_Section1()); }
void DaverudGooGrindSequence::StartGooGrindingSequenceSection2() { StartSection(C_Section2()); }
void DaverudGooGrindSequence::StartGooGrindingSequenceSection2Reminder() {
  StartSection(C_Reminder());
}

void DaverudGooGrindSequence::EndSection() {
  // The member is emptied before the request is told, so code reached from SetSequenceEnded sees
  // no request in play. A second call finds null and does nothing.
  if (const auto request = std::exchange(_requestInQueueOrPlaying, nullptr)) {
    request->SetSequenceEnded();
  }
}

void DaverudGooGrindSequence::ForceAbortSequence() {
  // The routine stops first, or it could go on to lock the room or move the switch after the
  // clean-up.
  sectionRoutine.StopIfActive();
  RemoveRestrictionsFromForcedMode();
  UnlockRoom();
  // Depending on the step reached, the buttons may be soft-disabled, locked or both, so both are
  // put back whatever their state.
  if (const Ref<TumblerControls> panel = Panel()) {
    panel->DoorButtonSoftDisabled = false;
    panel->GrinderButtonSoftDisabled = false;
    panel->ActivateAndOpenDoorButton();
    panel->ActivateAndOpenGrinderButton();
  }
  RemoveIdleRestricter();
  // Not awaited: this is a plain method, and he walks back after it has returned.
  WalkTo(_npcMoveTarget_StartPosition);
  // Dropped without SetSequenceEnded, unlike in EndSection. The quest flags stay as they are, so
  // an unfinished section can be requested again.
  _requestInQueueOrPlaying = nullptr;
}

// --- The room and the restrictions ---

void DaverudGooGrindSequence::SetVacuumRoomLocked(bool locked) {
  // Acts only on a change. The sections ask for the lock repeatedly, and this keeps the lock sound
  // from playing again for a door that is already locked.
  if (locked && !_isLocked) {
    LockRoom();
  } else if (!locked && _isLocked) {
    UnlockRoom();
  }
}

// Bars the main room door and the elevator to the loft together. It acts whatever the state was,
// and sets the flag even if the mech or the room controller is missing.
void DaverudGooGrindSequence::LockRoom() {
  Log::Info("Vacuum Room doors visibly and audibly lock");
  _isLocked = true;
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech; mech && mech->DoorMainroomVacuum) {
    mech->DoorMainroomVacuum->SetLocked(true);
  }
  if (const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom()) {
    if (room->GetElevatorToDaverudLoft()) room->GetElevatorToDaverudLoft()->isLocked = true;
    if (room->GetLockAudioEvent()) room->GetLockAudioEvent()->PlayEvent(GetTransform());
  }
}

void DaverudGooGrindSequence::UnlockRoom() {
  Log::Info("Vacuum Room doors visibly and audibly unlock");
  _isLocked = false;
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech; mech && mech->DoorMainroomVacuum) {
    mech->DoorMainroomVacuum->SetLocked(false);
  }
  if (const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom()) {
    if (room->GetElevatorToDaverudLoft()) room->GetElevatorToDaverudLoft()->isLocked = false;
    if (room->GetUnlockAudioEvent()) room->GetUnlockAudioEvent()->PlayEvent(GetTransform());
  }
}

void DaverudGooGrindSequence::AddRestrictionsInForcedMode() {
  Log::Info("Adding restrictions from forced mode");
  VPAbilityPermission::Instance().AddRestricter(this);
  _restrictionWasAdded = true;
}

// Can be called any number of times, as the flag lets only the first call after an add reach
// RemoveRestricter. Section 1 calls it twice when it ends without leading into section 2.
void DaverudGooGrindSequence::RemoveRestrictionsFromForcedMode() {
  if (_restrictionWasAdded) {
    Log::Info("Removing restrictions from forced mode");
    VPAbilityPermission::Instance().RemoveRestricter(this);
  }
  _restrictionWasAdded = false;
}

// Refuses perspective swaps, mech movement and damage to the mech, and allows everything else. It
// matters while this object is registered as a restricter, which the forced start of section 1
// does.
bool DaverudGooGrindSequence::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::SwapPerspective && !IsMechMovement(ability) &&
         ability != VPRestrictableAbility::TakeMechDamage;
}

void DaverudGooGrindSequence::VerboseLog(std::string_view text) const {
  if (_verboseLogging) Log::Info("PGGS: {}", text);
}

// --- Daverud ---

void DaverudGooGrindSequence::AddIdleRestricter() {
  // Without a coordinator the flag stays false, and RemoveIdleRestricter then has nothing to undo.
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
    _idleRestricterAdded = true;
  }
}

void DaverudGooGrindSequence::RemoveIdleRestricter() {
  if (!_idleRestricterAdded) return;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
  _idleRestricterAdded = false;
}

void DaverudGooGrindSequence::LookAt(const VPSpatialTarget& target) {
  if (_daverudNpc && _daverudNpc->locomotion && _daverudNpc->locomotion->GetLookAt()) {
    _daverudNpc->locomotion->GetLookAt()->SetTarget(target);
  }
}

// Returns an empty routine when he can't walk or has no goal, so a section that waits on the
// result goes on without him moving. A caller that needs him to have arrived must co_yield the
// handle.
RoutineHandle DaverudGooGrindSequence::WalkTo(Ref<Transform> goal) {
  if (!_daverudNpc || !_daverudNpc->locomotion || !goal) return Runner::EmptyCoroutine();
  return _daverudNpc->locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(goal), true);
}

Routine DaverudGooGrindSequence::Say(Ref<VPDialogueData> line) {
  VerboseLog(line ? line->GetName() : "(no line)");
  // With no Daverud or no voice the routine ends at once and the scene goes on in silence.
  // Otherwise the caller waits until the line is over.
  if (_daverudNpc && _daverudNpc->dialogueSource) {
    co_yield _daverudNpc->dialogueSource->PlayAndAwaitDialogue(line);
  }
}

void DaverudGooGrindSequence::TeleportBehindClosestDoor(const Ref<Transform>& target) {
  if (_daverudRoommate && target) {
    _daverudRoommate->TeleportBehindClosestDoorToLocation(target->GetPosition(), false);
  }
}

// --- Section 1 and the reminder ---

Routine DaverudGooGrindSequence::C_Section1() {
  co_yield Wait::NextFrame();
  // Read once and kept, so the opening follows one course even if the manager's answer changes
  // during the waits.
  const bool forced = Quests()->ShouldForceGooGrindingSequence1();
  FindDaverud();
  StoreDaverudsPose();
  const Ref<InteriorSequenceServerRoomController> server = Quests()->ServerRoomController();
  const Ref<Transform> serverSpot = server ? server->NpcMoveTargetServerRoom() : nullptr;
  if (forced) {
    VerboseLog("Forced section 1");
    // This makes HasVacuumedEnoughStuff true, so a forced run later takes the short ending and
    // goes straight on to section 2.
    isInForcedMode = true;
    AddRestrictionsInForcedMode();
    co_yield Wait::NextFrame();
    if (server) TeleportPlayer(server->PlayerMoveTargetServerRoom());
    co_yield Wait::NextFrame();
    TeleportBehindClosestDoor(serverSpot);
    co_yield WalkTo(serverSpot);
    if (const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom()) {
      room->AddObjectsToTumbler();
    }
    AddIdleRestricter();
  } else {
    // The player may have walked out between the request and this start, and the scene would then
    // play to an empty room.
    if (!IsInsideServerRoom()) {
      Log::Info(
          "Player is not in server room by the time this sequence could start. Aborting the "
          "sequence");
      // That ends this routine, through the force-end callback.
      Scheduler::Find()->ForceCancelCurrentSequence();
      co_return;
    }
    AddIdleRestricter();
    TeleportBehindClosestDoor(serverSpot);
    co_yield WalkTo(serverSpot);
  }
  co_yield Runner::SafeWaitForSeconds(0.5f, this);
  if (server) LookAt(VPSpatialTarget(server->NpcLookTargetServerRoomMissingGoo()));
  co_yield Runner::SafeWaitForSeconds(1.5f, this);
  co_yield Say(dg_GOOA_i_prp_WhereDidGooGo_pt1);
  co_yield Say(dg_GOOA_i_prp_WhereDidGooGo_pt2);
  LookAtPlayer();
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  co_yield Say(dg_GOOA_i_prp_WhereDidGooGo_pt3);
  // Barking starts only after he has arrived. A player who is already in the vacuum room by then
  // hears no bark.
  co_yield WalkTo(VacuumRoom() ? VacuumRoom()->GetNpcMoveTargetVacuumRoomCenter() : nullptr);
  co_yield C_BarkUntilPlayerInGrinderRoom();

  if (Panel()) Panel()->SetSwitchToBunny();
  SetVacuumRoomLocked(true);
  // With enough collected, section 2 follows without unlocking the room here. EndSection must come
  // before the new request; called afterwards, it would end section 2's request instead.
  if (HasVacuumedEnoughStuff()) {
    Quests()->SetGooGrindingSection1Completed(true);
    RemoveRestrictionsFromForcedMode();
    EndSection();
    RequestGooGrindSequenceSection2();
    co_return;
  }
  co_yield Say(dg_GOOA_j_prp_JustGreat);
  // Set after the line, so a forced end during it leaves section 1 open to be played again.
  Quests()->SetGooGrindingSection1Completed(true);
  RemoveRestrictionsFromForcedMode();
  SetVacuumRoomLocked(false);
  // The request is still held during this walk, which keeps EveryFrame from starting section 2
  // before he is back.
  co_yield WalkTo(_npcMoveTarget_StartPosition);
  RemoveIdleRestricter();
  RemoveRestrictionsFromForcedMode();
  EndSection();
}

Routine DaverudGooGrindSequence::C_BarkUntilPlayerInGrinderRoom() {
  // Two lines alternate, at intervals taken from _barkTimer, until the player is in. The count
  // stands still while a line plays, so the next interval begins after it, and a player who comes
  // in during a line is noticed only when it ends.
  _barkTimer.ResetValue();
  float waited = 0.0f;
  bool firstBark = true;
  while (!IsInsideGrinderRoom()) {
    waited += Time::Delta();
    if (waited > _barkTimer.GetCurrentValue()) {
      _barkTimer.IncrementCurrentValue();
      waited = 0.0f;
      co_yield Say(firstBark ? dg_GOOA_i_prp_Bark1 : dg_GOOA_i_prp_Bark2);
      firstBark = !firstBark;
    }
    co_yield Wait::NextFrame();
  }
}

Routine DaverudGooGrindSequence::C_Reminder() {
  FindDaverud();
  AddIdleRestricter();
  LookAtPlayer();
  co_yield Say(dg_GOOA_j_prp_VeryGood);
  const Ref<Transform> centre =
      VacuumRoom() ? VacuumRoom()->GetNpcMoveTargetVacuumRoomCenter() : nullptr;
  TeleportBehindClosestDoor(centre);
  co_yield WalkTo(centre);
  co_yield C_BarkUntilPlayerInGrinderRoom();
  // Set only once the player has arrived, so a reminder that is cut short can be played again.
  reminderPlayedThisSession = true;
  EndSection();
  RequestGooGrindSequenceSection2();
}

// --- Section 2 ---

Routine DaverudGooGrindSequence::C_Section2() {
  FindDaverud();
  const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom();
  SetVacuumRoomLocked(true);
  // C_PlayersTurn leaves this true, and its loop would be skipped if the section were played again
  // without the reset.
  grinderStarted = false;
  co_yield WalkTo(room->GetNpcMoveTargetVacuumRoomCenter());
  const Ref<TumblerControls> panel = Panel();
  if (!panel) {
    Log::Error("TumblerControls are null! This sequence won't work.");
    co_return;
  }
  // C_WatchLessonLine still reads presses of both buttons during the lesson and answers them with
  // a scolding.
  panel->DoorButtonSoftDisabled = true;
  panel->GrinderButtonSoftDisabled = true;
  panel->SetSwitchToBunny();
  LookAtPlayer();
  co_yield Runner::SafeWaitForSeconds(0.5f, this);

  LookAt(VPSpatialTarget(room->GetNpcLookTargetVacuumRoomOverall()));
  // The last argument says where the switch belongs if the player interferes: on bunny for this
  // line and the next, on goo once he has moved the lever.
  co_yield C_WatchLessonLine(dg_GOOA_j_prp_NowThatTheresEnough,
                             room->GetNpcLookTargetVacuumRoomOverall(), false);
  // An interrupted line leaves both buttons deactivated, so the grinder button is opened again
  // here. The door button has to wait until after the third line.
  panel->ActivateAndOpenGrinderButton();
  LookAtPlayer();
  co_yield WalkTo(room->GetNpcMoveTargetVacuumRoomAtControls());

  LookAt(VPSpatialTarget(room->GetNpcLookTargetVacuumRoomLever()));
  co_yield C_WatchLessonLine(dg_GOOA_j_prp_VADov_pt1, room->GetNpcLookTargetVacuumRoomLever(),
                             false);
  panel->SetSwitchToGoo();
  LookAt(VPSpatialTarget(room->GetNpcLookTargetVacuumRoomButton()));
  panel->ActivateAndOpenGrinderButton();
  co_yield C_WatchLessonLine(dg_GOOA_j_prp_VADov_pt2, room->GetNpcLookTargetVacuumRoomButton(),
                             true);
  panel->ActivateAndOpenGrinderButton();
  panel->ActivateAndOpenDoorButton();
  // Back to bunny, so that in C_PlayersTurn the player has to move the lever themselves.
  panel->SetSwitchToBunny();
  co_yield WalkTo(room->GetNpcMoveTargetVacuumRoomAtPlayer());
  LookAtPlayer();
  // Played without C_WatchLessonLine, so a press or an exit during this last line does not
  // interrupt it.
  _daverudNpc->dialogueSource->PlayDialogueImmediately(dg_GOOA_j_prp_VADov_pt3);
  while (_daverudNpc->dialogueSource->IsPlaying()) co_yield Wait::NextFrame();

  co_yield C_PlayersTurn();
  co_yield C_Reward();
}

Routine DaverudGooGrindSequence::C_WatchLessonLine(Ref<VPDialogueData> line,
                                                   Ref<Transform> lookTarget, bool backToGoo) {
  const Ref<VPDialogueSource> voice = _daverudNpc->dialogueSource;
  const Ref<TumblerControls> panel = Panel();
  VerboseLog(line ? line->GetName() : "(no line)");
  // Started without waiting, unlike in Say, so the loop can look at the buttons and the room each
  // frame while he talks.
  voice->PlayDialogueImmediately(line);
  while (voice->IsPlaying()) {
    if (Pressed(panel->doorButton) || Pressed(panel->grinderButton) || !IsInsideGrinderRoom()) {
      voice->StopCurrent();
      voice->StopAndRemoveAllDialogueFromQueue();
      co_yield Say(dg_GOOA_k_prp_Bark1EngageChildLocks);
      LookAtPlayer();
      panel->DeactivateAndLockDoorButton();
      panel->DeactivateAndLockGrinderButton();
      // Tested again, because the scolding takes time and the player may have come back or gone
      // out since the first test.
      if (!IsInsideGrinderRoom()) {
        TeleportPlayer(VacuumRoom()->GetPlayerTeleportTargetGETBackInHere());
      }
      SetVacuumRoomLocked(true);
      if (backToGoo) {
        panel->SetSwitchToGoo();
      } else {
        panel->SetSwitchToBunny();
      }
      LookAt(VPSpatialTarget(lookTarget));
      // The line again from its start, watched as before.
      voice->PlayDialogueImmediately(line);
    }
    co_yield Wait::NextFrame();
  }
}

Routine DaverudGooGrindSequence::C_PlayersTurn() {
  const Ref<TumblerControls> panel = Panel();
  const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom();
  // Bunny is where the switch starts, so it counts as a mistake only after it has been on goo.
  bool hasBeenOnGoo = false;
  bool warnedBackOnBunny = false;
  _accumulatedTimeWaitingForButtonHit = 0.0f;
  _accumulatedTimeWaitingForLeverMove = 0.0f;
  while (!grinderStarted) {
    if (LeverSelectionGoo()) {
      // Done once per move to goo, not each frame. It also reopens a grinder button that the
      // wrong-setting check below has locked, since the bunny branch has set the soft-disabled
      // flag by then.
      if (panel->GrinderButtonSoftDisabled) {
        panel->GrinderButtonSoftDisabled = false;
        panel->ActivateAndOpenGrinderButton();
      }
      hasBeenOnGoo = true;
      _accumulatedTimeWaitingForButtonHit += Time::Delta();
      // Each position clears the other's timer, so only unbroken waiting counts. After 6 seconds
      // on goo, a moment on bunny and 6 more on goo, the button timer stands near 6, not 12, and
      // no line is due.
      _accumulatedTimeWaitingForLeverMove = 0.0f;
    } else {
      panel->GrinderButtonSoftDisabled = true;
      _accumulatedTimeWaitingForButtonHit = 0.0f;
      _accumulatedTimeWaitingForLeverMove += Time::Delta();
    }
    if (LeverSelectionBunny() && hasBeenOnGoo && !warnedBackOnBunny) {
      // He puts the switch right himself this one time. If it goes back to bunny later, he leaves
      // it there and the lever timer runs.
      warnedBackOnBunny = true;
      VerboseLog("The switch went back to bunny");
      co_yield Say(dg_GOOA_k_prp_Bark7GooDripGoo);
      panel->SetSwitchToGoo();
    }
    if (TakesTooLongToSelectGoo()) {
      co_yield Say(dg_GOOA_k_prp_Bark7GooDripGoo);
      // Gives the player another full 10 seconds before the line comes again.
      _accumulatedTimeWaitingForLeverMove = 0.0f;
    }
    // This check and those after it read the live state rather than values kept from the top of
    // the loop, because a line played in between may have held the loop up for seconds.
    if (HitButtonOnWrongSetting()) {
      co_yield Say(dg_GOOA_k_prp_Bark4MoveLeverFirst);
      panel->DeactivateAndLockGrinderButton();
    }
    if (LeftRoomEarly()) {
      co_yield Say(dg_GOOA_k_prp_Bark3WhereYouGoing);
      TeleportPlayer(room->GetNpcMoveTargetVacuumRoomAtControls());
      SetVacuumRoomLocked(true);
    }
    if (TakesTooLongToHitButton()) {
      co_yield Say(dg_GOOA_k_prp_Bark2FreakinButton);
      _accumulatedTimeWaitingForButtonHit = 0.0f;
    }
    if (OpensGrinderDoorDangerously()) {
      co_yield Say(dg_GOOA_k_prp_Bark5ThatsDangerous);
      // Nothing in this loop opens the door button again; that is left to the end of C_Reward or
      // to ForceAbortSequence.
      panel->DeactivateAndLockDoorButton();
    }
    if (CorrectlyStartedGooGrinder()) {
      grinderStarted = true;
      VerboseLog("<proceed>");
    }
    co_yield Wait::NextFrame();
  }
}

Routine DaverudGooGrindSequence::C_Reward() {
  const Ref<TumblerControls> panel = Panel();
  const Ref<InteriorSequenceVacuumRoomController> room = VacuumRoom();
  // Set before the wait for Dispensing, so it already holds when the tumbler gets there, and
  // cleared once the goo has been brought out.
  panel->DispensesSpecialGooForDaverudInstead = true;
  co_yield Say(dg_GOOA_k_prp_IsThatSoHard);
  while (panel->GetCurrentState() != TumblerControls::TumblerState::Dispensing) {
    co_yield Wait::NextFrame();
  }
  const Ref<VPObject> goo = room->GetDaverudHeldGoo();
  if (goo) {
    goo->GetSceneObject()->SetActive(true);
    const Ref<Transform> moved = goo->GetTransform();
    const Vec3 start = moved->GetPosition();
    // Without a move target the end equals the start, and the goo grows in place.
    const Vec3 end = panel->dispenseMoveTarget ? panel->dispenseMoveTarget->GetPosition() : start;
    for (float elapsed = 0.0f; elapsed < kGooGrowSeconds; elapsed += Time::Delta()) {
      // Climbs from 0 towards 1 over 2.5 seconds, so 1.25 seconds gives 0.5. The growth is quick
      // at first and then slows, while the movement is slow at both ends and fastest in the
      // middle.
      const float p = elapsed / kGooGrowSeconds;
      moved->SetLocalScale(Vec3::One() * Easing::easeOutCubic(0.0f, 1.0f, p));
      moved->SetPosition(Lerp(start, end, Easing::easeInOutCirc(0.0f, 1.0f, p)));
      co_yield Wait::NextFrame();
    }
  }
  co_yield Runner::SafeWaitForSeconds(1.5f, this);
  panel->DispensesSpecialGooForDaverudInstead = false;

  LookAt(VPSpatialTarget(room->GetNpcLookTargetVacuumRoomDispenser()));
  co_yield WalkTo(room->GetNpcMoveTargetVacuumRoomDispenser());
  LookAt(VPSpatialTarget(room->GetNpcLookTargetVacuumRoomDispenser()));
  Ref<NpcHand> hand;
  // The goo is tested first, so no hand is asked for when there is nothing to take. Without goo or
  // a free hand he skips the taking, and the section still runs to its end.
  if (goo && _daverudNpc->GetAvailableHand(hand, false)) {
    hand->SafeGrabAndHold(*goo, 1.0f, true);
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
    if (_daverudNpc->storage) {
      co_yield _daverudNpc->storage->StoreObject(goo,
                                                 DaverudStorage::PutAwayMethod::DeactivateOnStore);
    }
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
    // He lets go only after the storage has finished with the goo, and the storage is closed after
    // that.
    hand->Drop();
    if (_daverudNpc->storage) co_yield _daverudNpc->storage->SetOpen(false);
    co_yield Runner::SafeWaitForSeconds(0.5f, this);
  } else {
    co_yield Runner::SafeWaitForSeconds(0.5f, this);
  }

  co_yield WalkTo(room->GetNpcMoveTargetVacuumRoomCenter());
  LookAtPlayer();
  co_yield Say(dg_GOOA_k_prp_IllBeTakingThat);
  // The flag is set before the request ends, because the walk that follows spans many frames;
  // EveryFrame would otherwise find no request and an open section, and ask for section 2 again.
  Quests()->SetGooGrindingSection2Completed(true);
  EndSection();
  SetVacuumRoomLocked(false);
  co_yield WalkTo(_npcMoveTarget_StartPosition);
  panel->DoorButtonSoftDisabled = false;
  panel->GrinderButtonSoftDisabled = false;
  panel->ActivateAndOpenDoorButton();
  panel->ActivateAndOpenGrinderButton();
  // Takes off the restricter that section 1 or the reminder added and left on when it led here.
  RemoveIdleRestricter();
}

}  // namespace vp
