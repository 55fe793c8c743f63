/*
 * Directs the walk from its opening to the loading of the next milestone, and holds two of the
 * sequences it directs. StartAutowalkSequences gathers the references and begins the opening;
 * completing that switches on the lifting and Daverud's sidebar, which may finish in either order.
 * Each sets its own flag on the manager, and whichever comes second starts the meeting, with a
 * timer standing in for a sidebar that does not finish. The end of the meeting schedules the load.
 * The sequences find the manager through its static instance and skip their report if there is
 * none.
 */
#include "game/chapters/spa/autowalk/rezovudov_autowalk_sequence_manager.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_initial_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/controls/knife_switch.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/vehicles/autowalk/autowalk_controller.h"

namespace vp {

namespace {

constexpr float kMusicFade = 0.2f;       // seconds
constexpr float kBeforeNextLoad = 3.0f;  // after the meeting
constexpr float kSidebarPause = 0.5f;    // between Daverud's two lines to the player

Ref<VPNpc> Lookup(NpcIdentity identity) {
  Ref<VPNpc> npc;
  VPDirectory::GetReference(identity, npc);
  return npc;
}

void SetLook(const Ref<VPNpc>& npc, VPSpatialTarget target) {
  if (npc && npc->locomotion && npc->locomotion->GetLookAt()) {
    npc->locomotion->GetLookAt()->SetTarget(std::move(target));
  }
}

// Gives null both when the id is unknown and when the object found lacks a T, so callers need a
// single test.
template <class T>
Ref<T> LookupComponent(std::string_view id) {
  Ref<LookupableObject> found;
  return LookupableObject::GetFromId(id, found) ? found->FindComponent<T>() : nullptr;
}

}  // namespace

VP_DESCRIBE(RezovudovAutowalkSequenceManager, Component) {
  VP_FIELDS(MilestoneLoader, MechAutowalkController, InteriorContents, music,
            daverudLookOutShoulderTarget, InitialSequence, SecondarySequenceStartTriggerRoot,
            VudavSidebarSequenceRoot, RezovudovLiftingSequenceRoot, RoommateMeetingSequence,
            vudavSequenceStartTranform, rezovudovSequenceStartTransform, rezovudovTimer);
  VP_OPERATIONS(StartAutowalkSequences, CompleteInitialRoommateSequence,
                CompleteRezovudovRoomSequence, CompleteDaverudShoulderSequence,
                StartRoommateMeeting, CompleteRoommateMeeting);
  VP_READOUT("hasDoneRezovudov", self.hasDoneRezovudov);
  VP_READOUT("hasDoneShoulderSidebar", self.hasDoneShoulderSidebar);
}

void RezovudovAutowalkSequenceManager::WhenWoken() { _instance = this; }

// For as long as the manager is enabled it holds back the roommates' idles and the interior's
// scheduled sequences. Both entries are keyed by this object, and WhenDisabled must remove the
// same two or they would outlast the walk.
void RezovudovAutowalkSequenceManager::WhenEnabled() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->GetInteriorSequenceScheduler().AddSequenceBlocker(this);
  }
}

void RezovudovAutowalkSequenceManager::WhenDisabled() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->GetInteriorSequenceScheduler().RemoveSequenceBlocker(this);
  }
}

void RezovudovAutowalkSequenceManager::StartAutowalkSequences() {
  // Must come first: CompleteInitialRoommateSequence works with the characters, switch and door
  // found here, and silently skips whichever is null.
  Init();
  if (InitialSequence) InitialSequence->TryStartSequence(false);
}

void RezovudovAutowalkSequenceManager::Init() {
  Daverud = Lookup(NpcIdentity::Daverud);
  // Rezovudov is looked up under the identity Diravadi, here and in the meeting.
  Rezovudov = Lookup(NpcIdentity::Diravadi);
  // Inactive children are searched too, so the animator is found even while the brain's object is
  // switched off.
  const Ref<RoommateBrain> brain =
      Rezovudov ? Rezovudov->FindInChildren<RoommateBrain>(Search::IncludeInactive) : nullptr;
  rezovudovAnimator = brain ? brain->animator : nullptr;

  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (InteriorContents && mech && mech->sequenceGeoParent) {
    // The pose is reset after the move to the new parent, so nothing remains of where the contents
    // stood before.
    InteriorContents->SetParent(mech->sequenceGeoParent);
    InteriorContents->SetPosition(Vec3::Zero());
    InteriorContents->SetRotation(Quat::Identity());
    // Drawn where the mech's interior is, as a sequence's contents brought into the mech are.
    if (const Ref<VPStaticInterior> interior =
            VPStaticInterior::GetSpaceInstance(VPSpaces::MechInterior)) {
      interior->AddRenderers(*InteriorContents, true);
    }
  }
  _canopyKnifeSwitch = LookupComponent<KnifeSwitchObjBehavior>(KnifeSwitchLookupID);
  _mechShoulderDoor = LookupComponent<MechShoulderDoor>(CanopyDoorLookupID);
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find(); manager && music) {
    manager->PlayMusic(music, kMusicFade);
  }
}

// Opens the middle part of the walk: both sequences become available together, and the two
// characters are sent to their places. Each step tests its own reference, so one missing object
// does not hold up the rest.
void RezovudovAutowalkSequenceManager::CompleteInitialRoommateSequence() {
  if (VudavSidebarSequenceRoot) VudavSidebarSequenceRoot->SetActive(true);
  if (RezovudovLiftingSequenceRoot) RezovudovLiftingSequenceRoot->SetActive(true);
  if (_canopyKnifeSwitch) _canopyKnifeSwitch->HardSetUp();
  if (_mechShoulderDoor) _mechShoulderDoor->HardSetUp();
  // Switched on after the two sequence roots, so that those are already active when the triggers
  // under this root come on.
  if (SecondarySequenceStartTriggerRoot) SecondarySequenceStartTriggerRoot->SetActive(true);
  if (Daverud && Daverud->locomotion) {
    if (vudavSequenceStartTranform) {
      Daverud->locomotion->AssignMovementTask(VPSpatialTarget(vudavSequenceStartTranform), true);
    }
    if (daverudLookOutShoulderTarget) {
      SetLook(Daverud, VPSpatialTarget(daverudLookOutShoulderTarget));
    }
  }
  if (rezovudovAnimator) rezovudovAnimator->SetTrigger("PlayLoopingFlourish_3");
  if (Rezovudov && Rezovudov->locomotion && rezovudovSequenceStartTransform) {
    Rezovudov->locomotion->AssignMovementTask(VPSpatialTarget(rezovudovSequenceStartTransform),
                                              true);
  }
}

// If the lifting ends first, only the flag is set, and the meeting waits for the sidebar or for
// the countdown in EveryFrame. If the sidebar was first, the meeting starts here.
void RezovudovAutowalkSequenceManager::CompleteRezovudovRoomSequence() {
  hasDoneRezovudov = true;
  if (hasDoneShoulderSidebar) StartRoommateMeeting();
}

// The sidebar's CleanUpSequence carries out these same two steps itself, so a change to the rule
// belongs in both places.
void RezovudovAutowalkSequenceManager::CompleteDaverudShoulderSequence() {
  hasDoneShoulderSidebar = true;
  if (hasDoneRezovudov) StartRoommateMeeting();
}

// Tests neither flag itself; the calls in this file are made only once both are set.
void RezovudovAutowalkSequenceManager::StartRoommateMeeting() {
  if (MechAutowalkController) MechAutowalkController->ToNextBiome();
  if (RoommateMeetingSequence) RoommateMeetingSequence->TryStartSequence(false);
}

void RezovudovAutowalkSequenceManager::CompleteRoommateMeeting() {
  // The meeting is already marked finished when it calls this, so the delayed load gets a thread
  // of its own in the global container instead of running in the sequence's body.
  GlobalCoroutineContainer::AddThread(LoadNext(), this);
}

Routine RezovudovAutowalkSequenceManager::LoadNext() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeNextLoad, this);
  if (MilestoneLoader) MilestoneLoader->LoadMilestone();
}

void RezovudovAutowalkSequenceManager::EveryFrame() {
  // The countdown runs only between the end of the lifting and the end of the sidebar. With
  // rezovudovTimer at 20, the meeting starts about 20 seconds after the lifting if the sidebar is
  // still not done.
  if (!hasDoneRezovudov || hasDoneShoulderSidebar) return;
  rezovudovTimer -= Time::Delta();
  if (rezovudovTimer > 0.0f) return;
  // Marks the sidebar as done in its absence; this also makes the test at the top return from the
  // next frame on, so the countdown starts the meeting just once.
  hasDoneShoulderSidebar = true;
  StartRoommateMeeting();
}

// --- Daverud at the shoulder ---

VP_DESCRIBE(RezovudovAutowalkVudavSidebar, VPSequenceBigCoroutine) {
  VP_FIELDS(dg_VudavMusicalImprov, dg_IntrudingOnMeTime, dg_ThankGodWeAreApproaching,
            vudavStandingTransform, vudavLookingTransform);
  VP_OPERATIONS(StartSingingTriggerHit, TopOfStairsTriggerHit);
  VP_READOUT("hasNoticedPlayer", self._hasNoticedPlayer);
}

void RezovudovAutowalkVudavSidebar::StartSingingTriggerHit() {
  // As with the lifting, only a start that happened spends the call.
  if (startSingTriggerHit) return;
  startSingTriggerHit = TryStartSequence(false);
}

Ref<VPScriptedSequence> RezovudovAutowalkVudavSidebar::ExecuteSequenceStart() {
  // Everything the body and the stairs trigger use is prepared before the base class starts the
  // sequence.
  Daverud = Lookup(NpcIdentity::Daverud);
  vudavStandingSpatialTarget = VPSpatialTarget(vudavStandingTransform);
  if (Daverud && vudavStandingTransform) {
    // He is put in place directly, not walked there, so he stands at the lookout even if his
    // earlier movement task had not brought him that far.
    Daverud->GetTransform()->SetPosition(vudavStandingTransform->GetPosition());
  }
  lookoutSpatialTarget = VPSpatialTarget(vudavLookingTransform);
  SetLook(Daverud, lookoutSpatialTarget);
  playerHead = VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform());
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

Routine RezovudovAutowalkVudavSidebar::SequenceBody() {
  const Ref<VPDialogueSource> voice = Daverud ? Daverud->dialogueSource : nullptr;
  if (voice && dg_VudavMusicalImprov) {
    // Not awaited: the body has to go on to the loop below, which watches for the player while he
    // sings. The handle is kept so that TopOfStairsTriggerHit can break off the song.
    singingLine = voice->PlayAndAwaitDialogue(dg_VudavMusicalImprov);
  }
  while (!_hasNoticedPlayer) co_yield Wait::NextFrame();

  if (voice && dg_IntrudingOnMeTime)
    co_yield voice->PlayAndAwaitDialogue(dg_IntrudingOnMeTime, true);
  co_yield Delay(kSidebarPause);
  if (voice && dg_ThankGodWeAreApproaching) {
    co_yield voice->PlayAndAwaitDialogue(dg_ThankGodWeAreApproaching, true);
  }
}

// The first hit ends the song, turns Daverud to the player and, through the flag, releases the
// body to speak his two lines. Later hits return at once, so they cannot cut those lines off.
void RezovudovAutowalkVudavSidebar::TopOfStairsTriggerHit() {
  if (_hasNoticedPlayer) return;
  _hasNoticedPlayer = true;
  if (singingLine.IsActive()) singingLine.Stop();
  StopDaverudsLine();
  SetLook(Daverud, playerHead);
}

// Stops whatever his source is playing, whichever sequence began it. Cleanup uses it as well, so
// that no line runs on after the sidebar.
void RezovudovAutowalkVudavSidebar::StopDaverudsLine() const {
  if (Daverud && Daverud->dialogueSource && Daverud->dialogueSource->IsPlaying()) {
    Daverud->dialogueSource->StopCurrent();
  }
}

void RezovudovAutowalkVudavSidebar::CleanUpSequence() {
  StopDaverudsLine();
  if (const Ref<RezovudovAutowalkSequenceManager> manager =
          RezovudovAutowalkSequenceManager::Instance()) {
    // Set without asking whether he ever noticed the player, so a sidebar cleaned up early does
    // not hold back the meeting.
    manager->hasDoneShoulderSidebar = true;
    if (manager->hasDoneRezovudov) manager->StartRoommateMeeting();
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- The meeting ---

const VPCustomDialogueActionHandle RezovudovAutowalkRoommateMeeting::cda_ZozivoAppearInVent(
    "HUAW_ZozivoAppearInVent", "BTR appears in the vents and then leaves");

VP_DESCRIBE(RezovudovAutowalkRoommateMeeting, VPSequenceBigCoroutine) {
  VP_FIELDS(CB_RoommateMeeting, DaverudStartPos, RezovudovStartPos);
}

Ref<VPScriptedSequence> RezovudovAutowalkRoommateMeeting::ExecuteSequenceStart() {
  Rezovudov = Lookup(NpcIdentity::Diravadi);
  Daverud = Lookup(NpcIdentity::Daverud);
  Zozivo = Lookup(NpcIdentity::Zozivo);
  // Cleared before the lookup so that a failed one cannot leave a vent from an earlier start.
  ControlsVent = nullptr;
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, ControlsVent);
  ZozivoRatScript = Zozivo ? Zozivo->FindComponent<RoroRat>() : nullptr;
  if (Zozivo && Zozivo->dialogueSource) {
    // Ties the vent appearance to a cue in the dialogue on Zozivo's source, so the line decides
    // the moment. The appearance runs as a routine of its own, and without a source there is no
    // subscription.
    dgSubscriptions.AddSubscription(cda_ZozivoAppearInVent, Zozivo->dialogueSource, true,
                                    [this](const VPDialogueAction&) {
                                      if (ZozivoRatScript)
                                        Run(ZozivoRatScript->AppearInVent(ControlsVent));
                                    });
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Places the two speakers, plays the conversation and then hides Zozivo. Daverud walks only if the
// shoulder door is known to be open; with the door shut or not found he is set down at his mark at
// once.
Routine RezovudovAutowalkRoommateMeeting::SequenceBody() {
  const Ref<RezovudovAutowalkSequenceManager> manager =
      RezovudovAutowalkSequenceManager::Instance();
  const Ref<MechShoulderDoor> door = manager ? manager->CanopyDoor() : nullptr;
  if (Daverud && DaverudStartPos) {
    if (door && door->IsOpen() && Daverud->locomotion) {
      bool arrived = false;
      // The callback ignores its argument, so the wait below ends on any report from the movement
      // task, whatever the result.
      Daverud->locomotion->AssignMovementTask(VPSpatialTarget(DaverudStartPos), true,
                                              [&arrived](bool) { arrived = true; });
      while (!arrived) co_yield Wait::NextFrame();
    } else {
      Daverud->GetTransform()->SetPosition(DaverudStartPos->GetPosition());
    }
  }
  if (Rezovudov && Rezovudov->locomotion && RezovudovStartPos) {
    // Unlike Daverud's walk this one is not awaited, so the conversation may begin while Rezovudov
    // is still on his way.
    Rezovudov->locomotion->AssignMovementTask(VPSpatialTarget(RezovudovStartPos), true);
  }
  if (const Ref<LookupableObject> head = [] {
        Ref<LookupableObject> found;
        LookupableObject::GetFromId("Daverud Head", found);
        return found;
      }()) {
    SetLook(Rezovudov, VPSpatialTarget(head->GetTransform()));
  }
  if (CB_RoommateMeeting) co_yield CB_RoommateMeeting->PlayAndAwait(this);
  // Awaited, so the body does not end, and the load is not scheduled by that end, until Zozivo's
  // hiding routine is done.
  if (ZozivoRatScript) co_yield Run(ZozivoRatScript->Hide());
}

void RezovudovAutowalkRoommateMeeting::MarkFinished() {
  // The base class goes first, so the sequence is already marked finished when the manager
  // schedules the next load.
  VPSequenceBigCoroutine::MarkFinished();
  if (const Ref<RezovudovAutowalkSequenceManager> manager =
          RezovudovAutowalkSequenceManager::Instance()) {
    manager->CompleteRoommateMeeting();
  }
}

}  // namespace vp
