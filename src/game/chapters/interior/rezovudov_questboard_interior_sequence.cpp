/*
 * Checks each frame whether the questboard meeting is due, queues it with the interior scheduler
 * and runs it as a coroutine when the scheduler calls back. _requestInQueueOrPlaying guards
 * against queueing twice: it is set on request and cleared when the scene ends, is aborted or is
 * no longer known to the scheduler. During the scene this component restricts abilities and
 * roommate idling, and _restrictionWasAdded lets the normal end, an abort and destruction share
 * one clean-up.
 */
#include "game/chapters/interior/rezovudov_questboard_interior_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_main_room_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/npc/vp_spatial_target.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

Ref<InteriorQuestManager> Quests() {
  return VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
}

// Does nothing if the NPC, its locomotion or the goal is missing, so the scene carries on without
// that walk.
void WalkTo(const Ref<VPNpc>& npc, const Ref<Transform>& goal) {
  if (npc && npc->locomotion && goal)
    npc->locomotion->AssignMovementTask(VPSpatialTarget(goal), true);
}

}  // namespace

VP_DESCRIBE(RezovudovQuestboardInteriorSequence, Component) {
  VP_FIELDS(dg_roroRoomateMeetingRequest, dg_00_dripComeOverHere, dg_01_aLotOfStuff,
            dg_02_aQuestBoard, dg_03_timeIsWasting);
  VP_OPERATIONS(ForceAbortSequence);
  VP_READOUT("isRestricting", self._restrictionWasAdded);
}

// Looks the NPCs up once; one that isn't registered by now stays null here, and the scene skips
// its moves and lines. Rezovudov is found under the Diravadi identity.
void RezovudovQuestboardInteriorSequence::WhenStarted() {
  Ref<VPNpc> daverud;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, daverud)) {
    _daverudNpc = daverud.As<DaverudNpc>();
    if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
      _daverudRoommate = roommates->GetRoommate(NpcIdentity::Daverud);
    }
  }
  if (VPDirectory::GetReference(NpcIdentity::Diravadi, _rezovudovNpc)) {
    if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
      _rezovudovRoommate = roommates->GetRoommate(NpcIdentity::Diravadi);
    }
  }
}

bool RezovudovQuestboardInteriorSequence::MilestoneWithinRangeOfQuestboardSequence() {
  return VPGlobals::I->milestones->GetCurrentMilestone() == VPMilestone::_100_Topiary_PreUpload;
}

bool RezovudovQuestboardInteriorSequence::RequirementsMeantPlayRezovudovQuestboardSequence() const {
  const Ref<InteriorQuestManager> quests = Quests();
  return MilestoneWithinRangeOfQuestboardSequence() && quests &&
         !quests->GetRezovudovQuestboardSequenceCompleted() && !_requestInQueueOrPlaying;
}

void RezovudovQuestboardInteriorSequence::EveryFrame() {
  if (Quests() && RequirementsMeantPlayRezovudovQuestboardSequence()) {
    RequestRezovudovQuestboardSequence();
  }
  // A request dropped from the queue without its callbacks is offered again.
  const auto scheduler = InteriorSequenceScheduler::Find();
  // This also covers a request made just above: if the scheduler doesn't list it, the pointer is
  // cleared and the next frame can ask again.
  if (_requestInQueueOrPlaying && scheduler &&
      !scheduler->SequenceWithNameExists(_requestInQueueOrPlaying->Name)) {
    _requestInQueueOrPlaying = nullptr;
  }
}

void RezovudovQuestboardInteriorSequence::RequestRezovudovQuestboardSequence() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  if (!scheduler) return;
  const Ref<RezovudovQuestboardInteriorSequence> self = this;
  // Stored before it is handed over, so the guard is already set if a callback runs during the
  // call below.
  _requestInQueueOrPlaying = std::make_shared<InteriorSequenceRequest>(
      std::string(kRequestName), InteriorSequenceScheduler::k_QuestboardSequencePriority,
      std::vector<Roommate>{Roommate::Rezovudov, Roommate::Daverud},
      [self] {
        if (self) self->StartQuestboardSequence();
      },
      [self] {
        if (self) self->ForceAbortSequence();
      },
      InteriorSequenceRequest::InteriorSequenceType::Foreground);
  scheduler->RequestInteriorSequence(_requestInQueueOrPlaying, false);
}

void RezovudovQuestboardInteriorSequence::StartQuestboardSequence() {
  // Stops an earlier run first, so two copies of the scene never move the same NPCs at once.
  sequenceRoutine.StopIfActive();
  sequenceRoutine = Runner::AddThread(C_Sequence(), this);
}

// Clearing the request lets EveryFrame queue the scene again, unless the abort came after
// C_Sequence had marked it completed. In that case it isn't replayed.
void RezovudovQuestboardInteriorSequence::ForceAbortSequence() {
  sequenceRoutine.StopIfActive();
  RemoveRestrictionsFromForcedMode();
  _requestInQueueOrPlaying = nullptr;
}

void RezovudovQuestboardInteriorSequence::AddRestrictionsInForcedMode() {
  VPAbilityPermission::Instance().AddRestricter(this);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
  _restrictionWasAdded = true;
}

// The flag makes repeated calls harmless, for example when the component is destroyed after the
// scene has already ended.
void RezovudovQuestboardInteriorSequence::RemoveRestrictionsFromForcedMode() {
  if (!_restrictionWasAdded) return;
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
  _restrictionWasAdded = false;
}

void RezovudovQuestboardInteriorSequence::WhenDestroyed() { RemoveRestrictionsFromForcedMode(); }

// Everything is allowed except swapping perspective, moving the mech and taking mech damage.
// Damage counts as an ability here, so refusing it spares the mech during the scene.
bool RezovudovQuestboardInteriorSequence::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::SwapPerspective && !IsMechMovement(ability) &&
         ability != VPRestrictableAbility::TakeMechDamage;
}

// Tests direction only, not distance or obstacles. With kLookAngle at 50, a board 30 degrees off
// the head's forward direction counts and one at 90 doesn't. The player must also be in the mech's
// interior.
bool RezovudovQuestboardInteriorSequence::PlayerLookingAtQuestboard() const {
  const Ref<InteriorQuestManager> quests = Quests();
  const Ref<InteriorSequenceMainRoomController> mainRoom =
      quests ? quests->MainRoomController() : nullptr;
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  if (!mainRoom || !mainRoom->NpcLookTargetQuestboard() || !head) return false;
  const Vec3 toBoard = mainRoom->NpcLookTargetQuestboard()->GetPosition() - head->GetPosition();
  return Angle(head->GetForward(), toBoard) < kLookAngle &&
         VPGlobals::GetPlayerSpace() == VPSpaces::MechInterior;
}

// Copies the NPC's current place into a new object, since the NPC's own transform would move along
// with it and couldn't mark the way back. Without locomotion the new object is left where it was
// created.
Ref<Transform> RezovudovQuestboardInteriorSequence::MakeStartLocation(std::string_view name,
                                                                      const Ref<VPNpc>& npc,
                                                                      Ref<Transform> parent) {
  const Ref<Transform> location = SceneObject::Create(std::string(name), parent)->GetTransform();
  if (npc && npc->locomotion) {
    const Ref<Transform> root = npc->locomotion->GetTransform();
    location->SetPosition(root->GetPosition());
    location->SetRotation(root->GetRotation());
  }
  return location;
}

// A missing speaker or dialogue source skips the line at once instead of stalling the scene.
Routine RezovudovQuestboardInteriorSequence::Say(Ref<VPNpc> speaker, Ref<VPDialogueData> line) {
  if (speaker && speaker->dialogueSource)
    co_yield speaker->dialogueSource->PlayAndAwaitDialogue(line);
}

Routine RezovudovQuestboardInteriorSequence::C_Sequence() {
  AddRestrictionsInForcedMode();
  Log::Info("Doing the questboard sequence. NPCs are valid? {0} {1}",
            _rezovudovNpc ? "True" : "False", _daverudNpc ? "True" : "False");
  // Both places must be recorded before the teleport and the walk below, or the NPCs would later
  // be sent back to their meeting spots.
  _npcMoveTarget_StartPositionDaverud =
      MakeStartLocation("npcStartLocationDaverud", _daverudNpc, GetTransform());
  _npcMoveTarget_StartPositionRezovudov =
      MakeStartLocation("npcStartLocationRezovudov", _rezovudovNpc, GetTransform());
  const Ref<InteriorSequenceMainRoomController> mainRoom = Quests()->MainRoomController();
  if (_rezovudovNpc && _rezovudovNpc->locomotion && mainRoom) {
    _rezovudovNpc->locomotion->TeleportToLocation(
        VPSpatialTarget(mainRoom->NpcMoveTargetRezovudov()), true, true);
  }
  Ref<VPNpc> roro;
  VPDirectory::GetReference(NpcIdentity::Roro, roro);
  co_yield Runner::SafeWaitForSeconds(0.5f, this);

  if (mainRoom) WalkTo(_daverudNpc, mainRoom->NpcMoveTargetDaverud());
  co_yield Say(roro, dg_roroRoomateMeetingRequest);
  co_yield Say(_rezovudovNpc, dg_00_dripComeOverHere);
  // Waits for a look at the board but gives up after kLookPatience: started at 100 seconds, the
  // scene moves on by the first frame at or past 115.
  for (const float start = VPTimeInfo::Now();
       !PlayerLookingAtQuestboard() && VPTimeInfo::Now() - start < kLookPatience;) {
    co_yield Wait::NextFrame();
  }
  co_yield Say(_rezovudovNpc, dg_01_aLotOfStuff);
  co_yield Wait::NextFrame();

  if (_rezovudovNpc && _rezovudovNpc->locomotion && _rezovudovNpc->locomotion->GetLookAt() &&
      mainRoom) {
    _rezovudovNpc->locomotion->GetLookAt()->SetTarget(
        VPSpatialTarget(mainRoom->NpcLookTargetQuestboard()), false, kGlanceSeconds);
  }
  // Marked before the last two lines, so an abort during them doesn't bring the whole scene back.
  Quests()->SetRezovudovQuestboardSequenceCompleted(true);
  co_yield Say(_rezovudovNpc, dg_02_aQuestBoard);
  co_yield Runner::SafeWaitForSeconds(0.5f, this);
  co_yield Say(_daverudNpc, dg_03_timeIsWasting);

  // Lifted before the walks back, so the player isn't held up while the NPCs return.
  RemoveRestrictionsFromForcedMode();
  WalkTo(_rezovudovNpc, _npcMoveTarget_StartPositionRezovudov);
  co_yield Runner::SafeWaitForSeconds(0.5f, this);
  WalkTo(_daverudNpc, _npcMoveTarget_StartPositionDaverud);
  // The exchange empties the member before the scheduler's request is told of the end, while the
  // local pointer keeps the request alive for the call.
  if (const auto request = std::exchange(_requestInQueueOrPlaying, nullptr)) {
    request->SetSequenceEnded();
  }
}

}  // namespace vp
