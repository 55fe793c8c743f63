/*
 * Runs the tutorial as one long coroutine, SequenceBody, which checks flags frame by frame and
 * moves on once the player has done what a step asks. Claw, shop-vac and damage events are hooked
 * at the start and unhooked in the clean-up; their handlers set flags and start side routines for
 * flamingos, for which the body makes room. Start-up closes the perspective swap and the arm
 * levers, and the body opens them step by step through members that IsPermitted reads. Graphics
 * tied to a held arm ring are chosen by the body but shown and hidden by EveryFrame.
 */
#include "game/chapters/interior/quietplace/scripted_sequence_quiet_place_vacuum_tutorial.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using Graphic = MechUI::TutorialGraphic;
using Hand = VPInput::Hand;

constexpr float kMusicFade = 0.2f;
constexpr float kWarningGap = 1.0f;
constexpr float kSmallWarningFade = 3.0f;
constexpr float kAfterFuelLine = 3.0f;

// A null instance counts as silent in both helpers, so a wait on a line that did not start ends at
// once. This one also holds while the line is interrupted; PlaysClip asks only about the clip.
bool Plays(const DialogueInstancePtr& line) { return line && line->IsPlayingOrInterrupted(); }
bool PlaysClip(const DialogueInstancePtr& line) { return line && line->IsPlayingClip(); }

/// A `quiet` look-up logs nothing when the object is not there (yet).
template <class T>
Ref<T> Lookup(std::string_view id, bool quiet = false) {
  Ref<LookupableObject> found;
  // Null has two meanings for the caller: no object has this id, or the object has no component of
  // type T.
  if (!LookupableObject::GetFromId(id, found, quiet)) return nullptr;
  return found->FindComponent<T>();
}

}  // namespace

const VPCustomDialogueActionHandle ScriptedSequenceQuietPlaceVacuumTutorial::cda_MoveToControls(
    "VACT_MoveToControls", "PRP moves to the controls to teach the player the mech controls");
const VPCustomDialogueActionHandle ScriptedSequenceQuietPlaceVacuumTutorial::cda_VacOut(
    "VACT_VacOut", "UI Vac Out");

VP_DESCRIBE(ScriptedSequenceQuietPlaceVacuumTutorial, VPSequenceBigCoroutine) {
  VP_FIELDS(daverudTeleportWaypoint, walkToWaypoint, controlsWaypoint, lightColorChange,
            shadowColor, nearColor, farColor, smallWarning, bigWarning, dg_IntroToTutorial,
            dg_PlayerGrabbedRings, dg_MoveYourArms, dg_explainLeftArm, dg_StepReelIn,
            dg_StepVacuumIn, dg_VacuumedInObject, dg_StepTransitionMech, dg_MechTransitionSuccess,
            dg_VacuumedFlamingo, dg_FlamingoEjectSuccess, dg_EjectTutorial, dg_MoreSoul,
            dg_SecurityOnline, dg_EncounterDefeated, dg_VacuumedEnoughFuel, dg_DaverudReturns,
            dg_roro_GrabbedObject, dg_rro_MechTransitionSuccess, dg_rro_EnoughFuel, dg_rro_Drone,
            dg_rro_Reaload, dg_rro_DroneRemoved, dg_rro_ouch, hu_GrabArmRings, hu_GrabObject,
            hu_ReelIn, hu_VacuumInAnObject, hu_GoIntoMechMode, hu_EjectFlamingo,
            hu_EjectFlamingoSwitchButton, hu_FireOut, hu_grabMoreFuel, hu_DataTransition,
            bc_grabbedFlamingoReactions, bc_DroppedObjectReactions, minPostSingNoticePlayerDistSqrd,
            minReelInDistSqrd, TargetVacuumNum);
  VP_OPERATIONS(VacOutUI);
  VP_READOUT("noticed", self.HasNoticedPlayer());
  VP_READOUT("hasDoneEjectTutorial", self.HasDoneEjectTutorial());
  VP_READOUT("inFlamingoVacOutTutorial", self.InFlamingoVacOutTutorial());
  VP_READOUT("inDataEncounter", self.InDataEncounter());
}

// --- Restrictions ---

void ScriptedSequenceQuietPlaceVacuumTutorial::WhenEnabled() {
  // Registering this early restricts nothing yet, since IsPermitted lets everything through until
  // the sequence is playing or paused.
  VPAbilityPermission::Instance().AddRestricter(this);
}

void ScriptedSequenceQuietPlaceVacuumTutorial::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

// A paused sequence still restricts. The perspective swap and the arm levers follow flags that
// change during the tutorial, while turning, throttle and jump stay refused for its whole length.
bool ScriptedSequenceQuietPlaceVacuumTutorial::IsPermitted(VPRestrictableAbility ability) const {
  if (!IsPlayingOrPaused()) return true;
  switch (ability) {
    case VPRestrictableAbility::SwapPerspective:
      return canMindBodyTransition;
    case VPRestrictableAbility::MechArmLevers:
      return canPlayerUseArmControls;
    case VPRestrictableAbility::MechTurnPulleys:
    case VPRestrictableAbility::MechThrottle:
    case VPRestrictableAbility::MechJump:
      return false;
    default:
      return true;
  }
}

// --- Start and clean-up ---

Ref<VPScriptedSequence> ScriptedSequenceQuietPlaceVacuumTutorial::ExecuteSequenceStart() {
  // A second start during a run returns before the hooks below, so that each handler is added once
  // per run.
  if (IsPlayingOrPaused()) return this;
  if (Duzu9000::i)
    Duzu9000::i->OnDamageTaken.Add(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::OnMechDamaged);
  if (VPDirectory::GetReference(InteriorElevatorId::MainRoomHangar, hangarElevator) &&
      hangarElevator) {
    hangarElevator->isLocked = true;
  }
  Ref<VPNpc> npc;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, npc)) daverud = npc.As<DaverudNpc>();
  VPDirectory::GetReference(NpcIdentity::Roro, RORO);
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    playerHead = VPSpatialTarget(head);
  }
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    shopVacTool = mech->vacuumTool;
    clawManipulatorTool = mech->clawManipulatorTool;
    // Index 0 is taken as the left ring and index 1 as the right, hence the check for two levers.
    // Step 4 of the body needs both rings, as it waits until they are held together.
    if (mech->controlCenter && mech->controlCenter->ArmLevers.size() >= 2) {
      leftArmRing = mech->controlCenter->ArmLevers[0]->GetBaseObjSafe();
      rightArmRing = mech->controlCenter->ArmLevers[1]->GetBaseObjSafe();
    }
  }
  if (clawManipulatorTool) {
    clawManipulatorTool->OnGrab.Add(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::OnClawGrab);
  }
  if (shopVacTool) {
    shopVacTool->OnVacuumObject.Add(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::OnVacObject);
  }
  // A game continued in the middle of the tutorial starts it as the scene's root activates, before
  // the scene's own objects have woken and registered: the crash looks again, and only a cinematic
  // that is missing then is an error.
  DataEaterEncounter = Lookup<DataEaterCrashCinematic>("CinematicDataEater", true);
  // The locks and the time stamp are set before the base start, so that whatever it sets going
  // already finds them in place along with the references and hooks above.
  canMindBodyTransition = false;
  canPlayerUseArmControls = false;
  sequenceStartTimestamp = VPTimeInfo::Now();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Gives back everything the sequence took, whichever step it had reached: both abilities, both
// shop-vac switches, the elevator and the event hooks. A hook or lock added to
// ExecuteSequenceStart needs its counterpart here.
void ScriptedSequenceQuietPlaceVacuumTutorial::CleanUpSequence() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  canMindBodyTransition = true;
  canPlayerUseArmControls = true;
  if (clawManipulatorTool) {
    clawManipulatorTool->OnGrab.Remove(*this,
                                       &ScriptedSequenceQuietPlaceVacuumTutorial::OnClawGrab);
  }
  if (shopVacTool) {
    shopVacTool->OnVacuumObject.Remove(*this,
                                       &ScriptedSequenceQuietPlaceVacuumTutorial::OnVacObject);
    shopVacTool->canVac = true;
    shopVacTool->canBlowOut = true;
  }
  if (Duzu9000::i) {
    Duzu9000::i->OnDamageTaken.Remove(*this,
                                      &ScriptedSequenceQuietPlaceVacuumTutorial::OnMechDamaged);
  }
  if (hangarElevator) hangarElevator->isLocked = false;
  daverudActions.UnsubscribeAll();
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- Helpers ---

Ref<VPDialogueSource> ScriptedSequenceQuietPlaceVacuumTutorial::DaverudVoice() const {
  return daverud ? daverud->dialogueSource : nullptr;
}

Ref<VPDialogueSource> ScriptedSequenceQuietPlaceVacuumTutorial::RoroVoice() const {
  return RORO ? RORO->dialogueSource : nullptr;
}

void ScriptedSequenceQuietPlaceVacuumTutorial::ShowGraphic(Graphic graphic, Hand side, bool show) {
  const Ref<MechUI> display = MechUI::GetInstance();
  if (!display) return;
  if (show) {
    display->EnableTutorialGraphic(graphic, side);
  } else {
    display->DisableTutorialGraphic(graphic, side);
  }
}

// Passes on one frame's time per call, so a wait loop has to call it in each frame that should
// count towards the reminder. A null unit is ignored, and withSource set to false hands over no
// dialogue source.
void ScriptedSequenceQuietPlaceVacuumTutorial::Tick(Ref<VPHurryUpDialogueUnit> unit,
                                                    bool withSource) {
  if (unit) hurryUps.Tick(unit, Time::Delta(), withSource ? DaverudVoice() : nullptr);
}

void ScriptedSequenceQuietPlaceVacuumTutorial::LookAtPlayer() {
  if (daverud && daverud->locomotion && daverud->locomotion->GetLookAt()) {
    daverud->locomotion->GetLookAt()->SetTarget(playerHead);
  }
}

bool ScriptedSequenceQuietPlaceVacuumTutorial::ClawHolds() const {
  return clawManipulatorTool && clawManipulatorTool->grabbedObject;
}

int ScriptedSequenceQuietPlaceVacuumTutorial::BagCount() const {
  return shopVacTool ? static_cast<int>(shopVacTool->inBag.size()) : 0;
}

bool ScriptedSequenceQuietPlaceVacuumTutorial::IsFlamingo(const Ref<VPObject>& object) {
  if (!object) return false;
  const Ref<VacuumTutorialObjectTag> tag = object->FindComponent<VacuumTutorialObjectTag>();
  return tag && tag->isFlamingo;
}

// Bag and hose are counted together so that a flamingo passing from one to the other is not taken
// for an ejected one: one in the bag or one in the hose both give 1, and only leaving the tool
// gives 0.
int ScriptedSequenceQuietPlaceVacuumTutorial::FlamingosInShopVac() const {
  if (!shopVacTool) return 0;
  int count = 0;
  for (const Ref<VPObject>& object : shopVacTool->inBag) count += IsFlamingo(object) ? 1 : 0;
  for (const HoseObject& hosed : shopVacTool->hoseList) count += IsFlamingo(hosed.obj) ? 1 : 0;
  return count;
}

// Only fills the slot. The graphic itself appears at the next UpdateHeldGraphic that finds the
// object grabbed. A graphic still showing from the slot's former use is hidden first, because its
// hand and kind are overwritten here.
void ScriptedSequenceQuietPlaceVacuumTutorial::StartDisplayGraphicWhileObjectIsHeld(
    Ref<VPObject> object, Graphic graphic, Hand hand, bool secondary) {
  HeldGraphic& pair = secondary ? secondaryGraphic : primaryGraphic;
  if (pair.shown) ShowGraphic(pair.graphicToDisplay, pair.sideToDisplay, false);
  pair = {object, hand, graphic, false};
}

// Clearing the object is what keeps the graphic away: UpdateHeldGraphic leaves a slot without an
// object alone, even if the player goes on holding the ring.
void ScriptedSequenceQuietPlaceVacuumTutorial::StopDisplayGraphicWhileObjectIsHeld(bool secondary) {
  HeldGraphic& pair = secondary ? secondaryGraphic : primaryGraphic;
  ShowGraphic(pair.graphicToDisplay, pair.sideToDisplay, false);
  pair.shown = false;
  pair.objectToCheckGrab = nullptr;
}

void ScriptedSequenceQuietPlaceVacuumTutorial::UpdateHeldGraphic(HeldGraphic& pair) {
  if (!pair.objectToCheckGrab) return;
  const bool held = pair.objectToCheckGrab->isGrabbed;
  // Acts only when the grab state changes, so the display is called once when the ring is taken
  // and once when it is let go.
  if (held == pair.shown) return;
  pair.shown = held;
  ShowGraphic(pair.graphicToDisplay, pair.sideToDisplay, held);
}

void ScriptedSequenceQuietPlaceVacuumTutorial::EveryFrame() {
  UpdateHeldGraphic(primaryGraphic);
  UpdateHeldGraphic(secondaryGraphic);
  // The second way to be noticed, beside touching Daverud: coming close enough to him. Both sides
  // of the comparison are squared distances, which spares a square root.
  if (!noticed && IsPlayingOrPaused() &&
      VPTimeInfo::Now() - sequenceStartTimestamp >= kNoticeDelay && daverud) {
    const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
    if (head && DistanceSquared(head->GetPosition(), daverud->GetTransform()->GetPosition()) <
                    minPostSingNoticePlayerDistSqrd) {
      Notice();
    }
  }
}

bool ScriptedSequenceQuietPlaceVacuumTutorial::DidPlayerLeaveControlCenter() {
  const bool inside = MechControlCenter::IsPlayerInControlArea;
  const bool left = wasInControlArea && !inside;
  wasInControlArea = inside;
  return left;
}

void ScriptedSequenceQuietPlaceVacuumTutorial::VacOutUI() {
  ShowGraphic(Graphic::ThumbstickUp, Hand::right, true);
}

// --- Noticing ---

void ScriptedSequenceQuietPlaceVacuumTutorial::Notice() {
  // Checked here as well as in EveryFrame, because the collision and trigger events call this
  // directly and may fire before the delay has passed.
  if (VPTimeInfo::Now() - sequenceStartTimestamp < kNoticeDelay) return;
  noticed = true;
}

// --- The body ---

Routine ScriptedSequenceQuietPlaceVacuumTutorial::SequenceBody() {
  // Most steps below share one pattern: preload a reminder, play a line, then loop with one yield
  // per frame until a flag or tool state changes. The flags are set from outside this coroutine,
  // by event handlers, EveryFrame and the flamingo routines, so a condition may already hold when
  // its step begins, and the step then passes at once.
  const Ref<VPDialogueSource> voice = DaverudVoice();
  if (!daverud || !voice) {
    Log::Error("{}: Daverud is not in the mech, so the vacuum tutorial cannot run",
               GetSceneObject()->GetName());
    co_return;
  }
  // 1. Daverud comes to meet the player; the shop-vac waits.
  shopVacTool->canVac = false;
  // Suction stays off until the reel-in is done. Blowing out stays off until either the flamingo
  // lesson or step 13 allows it.
  shopVacTool->canBlowOut = false;
  TaskSystem::AddTask(AllTaksEnum::Heap1_Report_to_Vudav, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  if (daverud->locomotion && daverudTeleportWaypoint) {
    // He is warped to the starting point first, so that the walk begins there wherever he stood
    // before.
    daverud->locomotion->WarpNpc(daverudTeleportWaypoint->GetPosition());
  }
  if (daverud->locomotion && walkToWaypoint) {
    co_yield daverud->locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(walkToWaypoint), true);
  }

  // 2. He notices the player.
  flamingoBarkInstance =
      bc_grabbedFlamingoReactions ? bc_grabbedFlamingoReactions->MakeInstance() : nullptr;
  // Either trigger may be absent. A touch on the head or the body leads to the same Notice, which
  // sets a flag and so may be called many times over.
  for (const Ref<ObjectTrigger>& trigger : {daverud->headTrigger, daverud->wholeBodyTrigger}) {
    if (!trigger) continue;
    trigger->OnAnyCollision.Add(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::Notice);
    trigger->OnAnyTriggerEnter.Add(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::Notice);
  }
  while (!noticed) co_yield Wait::NextFrame();

  // 3. The introduction and the arm rings.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Heap1_Report_to_Vudav, TaskSystem::kRestored);
  for (const Ref<ObjectTrigger>& trigger : {daverud->headTrigger, daverud->wholeBodyTrigger}) {
    if (!trigger) continue;
    trigger->OnAnyCollision.Remove(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::Notice);
    trigger->OnAnyTriggerEnter.Remove(*this, &ScriptedSequenceQuietPlaceVacuumTutorial::Notice);
  }
  LookAtPlayer();
  // Has to come before the wait for the rings: until now IsPermitted has refused the arm levers
  // that the player is about to be asked to hold.
  canPlayerUseArmControls = true;
  const Ref<ScriptedSequenceQuietPlaceVacuumTutorial> self = this;
  // The walk is started by an action in the dialogue and runs on its own thread, so that the line
  // goes on while Daverud moves. The subscriptions last until CleanUpSequence drops them.
  daverudActions.AddSubscription(cda_MoveToControls, voice, true, [self](const VPDialogueAction&) {
    if (self) Runner::AddThread(self->C_MoveToControls(), self);
  });
  daverudActions.AddSubscription(cda_VacOut, voice, true, [self](const VPDialogueAction&) {
    if (self) self->VacOutUI();
  });
  // Not awaited, so the player may take the rings while he is still speaking; the line is then cut
  // short after the loop.
  const DialogueInstancePtr intro =
      voice->PlayDialogueImmediately(dg_IntroToTutorial, nullptr, true);
  hurryUps.PreloadInstance(hu_GrabArmRings);

  // 4. Both rings held.
  while (!(leftArmRing && leftArmRing->isGrabbed && rightArmRing && rightArmRing->isGrabbed)) {
    Tick(hu_GrabArmRings);
    co_yield Wait::NextFrame();
  }
  if (Plays(intro)) intro->Stop();
  co_yield PlayDialogueAndWaitForFlamingo(dg_PlayerGrabbedRings);

  // 5. and 6. The claw.
  DroppedObjectReactionsInstance =
      bc_DroppedObjectReactions ? bc_DroppedObjectReactions->MakeInstance() : nullptr;
  // A player whose claw already holds something has shown the skill, and both lines about it are
  // skipped.
  if (!ClawHolds()) {
    const DialogueInstancePtr moveArms = voice->PlayDialogueImmediately(dg_MoveYourArms);
    while (PlaysClip(moveArms) && !ClawHolds()) co_yield Wait::NextFrame();
    voice->StopCurrent();
    // The grab that ended the loop may have been a flamingo. Its lesson lasts until the claw is
    // empty again, which is why ClawHolds is asked once more afterwards.
    co_yield WaitOutFlamingoLessons();
    if (!ClawHolds()) {
      // GrabbedFlamingoDropTutorial sets this flag; an ordinary grab does not and is caught by
      // ClawHolds instead. Someone who has grabbed a flamingo knows the left arm, so only the
      // reminder loop remains for them.
      if (!hasPlayerGrabbed) {
        const DialogueInstancePtr explain = voice->PlayDialogueImmediately(dg_explainLeftArm);
        while (Plays(explain) && !hasPlayerGrabbed && !ClawHolds()) co_yield Wait::NextFrame();
        voice->StopCurrent();
        co_yield WaitOutFlamingoLessons();
      }
      hurryUps.PreloadInstance(hu_GrabObject);
      StartDisplayGraphicWhileObjectIsHeld(leftArmRing, Graphic::TriggerPull, Hand::left, false);
      while (!ClawHolds()) {
        Tick(hu_GrabObject);
        co_yield Wait::NextFrame();
      }
      StopDisplayGraphicWhileObjectIsHeld(false);
    }
  }

  // 7. The reel-in.
  while (IsFlamingo(lastObjGrabbed)) co_yield Wait::NextFrame();
  // lastObjGrabbed keeps its value after a drop, so a flamingo holds up the step until the claw
  // has taken something else. The claw may be empty again by now, which leaves this null.
  Ref<VPObject> reeled = clawManipulatorTool->grabbedObject;
  co_yield voice->PlayAndAwaitDialogue(dg_StepReelIn);
  hurryUps.PreloadInstance(hu_ReelIn);

  // 8. Until something is vacuumed or the object is near.
  bool reelDone = false;
  while (!hasVacuumedObject && !reelDone) {
    if (ClawHolds()) {
      StartDisplayGraphicWhileObjectIsHeld(leftArmRing, Graphic::ThumbstickDown, Hand::left, false);
      // Compared as squares: if minReelInDistSqrd were 4, an object 1.5 units from the claw would
      // give 2.25 and end the step, while one 3 units away would give 9 and keep the reminder
      // running.
      if (DistanceSquared(clawManipulatorTool->GetTransform()->GetPosition(),
                          clawManipulatorTool->grabbedObject->GetTransform()->GetPosition()) <
          minReelInDistSqrd) {
        reelDone = true;
      } else {
        Tick(hu_ReelIn);
      }
    } else {
      // Reached when the claw has lost its object. The reaction is tried once per drop, since the
      // loop below then holds until something new is grabbed or vacuumed, and it is left out for
      // an object whose isInside is set.
      if (reeled && !reeled->isInside && DroppedObjectReactionsInstance) {
        DroppedObjectReactionsInstance->TryInterrupt();
      }
      while (!ClawHolds() && !hasVacuumedObject) co_yield Wait::NextFrame();
      // Remembers the new object for the next drop. It is null if the wait ended through the
      // vacuum with the claw empty.
      reeled = clawManipulatorTool->grabbedObject;
    }
    co_yield Wait::NextFrame();
  }

  // 9. and 10. The shop-vac.
  StopDisplayGraphicWhileObjectIsHeld(false);
  shopVacTool->canVac = true;
  Log::Info("Finished claw tutorial");
  Log::Info("Vac Tutorial regular In");
  hurryUps.PreloadInstance(hu_VacuumInAnObject);
  StartDisplayGraphicWhileObjectIsHeld(rightArmRing, Graphic::TriggerPull, Hand::right, false);
  if (!hasVacuumedObject && !hasDoneEjectTutorial) {
    const DialogueInstancePtr vacIn = voice->PlayDialogueImmediately(dg_StepVacuumIn);
    while (PlaysClip(vacIn)) {
      // The line is cut as soon as an object goes in, so that he does not go on explaining what
      // the player has just done.
      if (hasVacuumedObject) {
        vacIn->Stop();
        break;
      }
      co_yield Wait::NextFrame();
    }
    while (!hasVacuumedObject) {
      // Silent during the flamingo lesson, which ticks reminders of its own.
      if (!inFlamingoVacOutTutorial) Tick(hu_VacuumInAnObject);
      co_yield Wait::NextFrame();
    }
  }
  StopDisplayGraphicWhileObjectIsHeld(false);
  Log::Info("Finished Vac In  tutorial");
  co_yield PlayDialogueAndWaitForFlamingo(dg_VacuumedInObject);

  // 11. Into the mech.
  canMindBodyTransition = true;
  // One slot holds one ring, so showing the same button for both hands takes the primary and the
  // secondary slot. Both have to be stopped after the change to the mech.
  StartDisplayGraphicWhileObjectIsHeld(rightArmRing, Graphic::TopFaceButton, Hand::right, false);
  StartDisplayGraphicWhileObjectIsHeld(leftArmRing, Graphic::TopFaceButton, Hand::left, true);
  co_yield PlayDialogueAndWaitForFlamingo(dg_StepTransitionMech);
  hurryUps.PreloadInstance(hu_GoIntoMechMode);
  // The change was allowed before the line above began, so a player who made it during the line
  // passes straight through.
  while (VPGlobals::GetBodyMode() != BodyMode::Mech) {
    if (!inFlamingoVacOutTutorial) Tick(hu_GoIntoMechMode);
    co_yield Wait::NextFrame();
  }
  if (Plays(currDialoguePostVacIn)) currDialoguePostVacIn->Stop();
  StopDisplayGraphicWhileObjectIsHeld(false);
  StopDisplayGraphicWhileObjectIsHeld(true);
  if (RoroVoice()) RoroVoice()->PlayDialogueImmediately(dg_rro_MechTransitionSuccess);
  co_yield PlayDialogueAndWaitForFlamingo(dg_MechTransitionSuccess);
  co_yield PlayDialogueAndWaitForFlamingo(dg_MoreSoul);

  // 12. Fuel.
  TaskSystem::AddTask(AllTaksEnum::Heap1_Vacuum_up_Fuel, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  hurryUps.PreloadInstance(hu_grabMoreFuel);
  // Values of the previous frame, from which the loop recognises a new grab and a loss from the
  // bag.
  bool clawHeldLastFrame = ClawHolds();
  int lastBagCount = BagCount();
  while (BagCount() < TargetVacuumNum) {
    // The comparison with lastBagCount spans this whole wait: with 3 objects before a lesson and 2
    // after it, the drop is still seen below.
    co_yield WaitOutFlamingoLessons();
    if (!ClawHolds()) Tick(hu_grabMoreFuel, false);
    // Only the frame in which the claw closes counts, and only while Daverud is silent; holding an
    // object on does not start the response again.
    if (ClawHolds() && !clawHeldLastFrame && !voice->IsPlaying()) {
      const Ref<VacuumTutorialObjectTag> tag =
          clawManipulatorTool->grabbedObject->FindComponent<VacuumTutorialObjectTag>();
      // Put on its own thread so that the bag keeps being counted while he comments on the item.
      if (tag) CurrentVacResponseRoutine = Runner::AddThread(TryInterruptFromItemType(tag), this);
    }
    // A blow-out during the fuel counts as the ejection lesson.
    if (BagCount() < lastBagCount) hasDoneEjectTutorial = true;
    // Stored after the comparisons; any earlier, and each frame would be compared with itself,
    // hiding both grabs and losses.
    clawHeldLastFrame = ClawHolds();
    lastBagCount = BagCount();
    co_yield Wait::NextFrame();
  }

  // 13. Enough; the blow-out, unless done.
  if (RoroVoice()) RoroVoice()->PlayDialogueImmediately(dg_rro_EnoughFuel);
  TaskSystem::TaskWasCompleted(AllTaksEnum::Heap1_Vacuum_up_Fuel, TaskSystem::kRestored);
  if (!hasDoneEjectTutorial) {
    hurryUps.PreloadInstance(hu_FireOut);
    const DialogueInstancePtr eject = voice->PlayDialogueImmediately(dg_EjectTutorial);
    shopVacTool->canBlowOut = true;
    // Starting from the current state means that no graphic appears until the player moves the
    // switch. After that, spitOut shows the trigger and any other state shows the stick.
    ShopVacTool::vacSwitchState shownFor = shopVacTool->GetCurrentSwitchState();
    while (PlaysClip(eject) && !inFlamingoVacOutTutorial && !isGrabFlamingo) {
      const ShopVacTool::vacSwitchState now = shopVacTool->GetCurrentSwitchState();
      if (now != shownFor) {
        shownFor = now;
        const bool spitting = now == ShopVacTool::vacSwitchState::spitOut;
        ShowGraphic(Graphic::TriggerPull, Hand::right, spitting);
        ShowGraphic(Graphic::ThumbstickUp, Hand::right, !spitting);
      }
      co_yield Wait::NextFrame();
    }
    // Either graphic may be on when the loop ends, so both are taken down.
    ShowGraphic(Graphic::TriggerPull, Hand::right, false);
    ShowGraphic(Graphic::ThumbstickUp, Hand::right, false);
    // Counted once the clip has ended or a flamingo has cut in: with 5 in the bag, the wait is
    // over at 4. Grabbing a flamingo or its vacuum lesson ends it too, so that the reminder does
    // not talk over them.
    const int fullBag = BagCount();
    while (BagCount() >= fullBag && !inFlamingoVacOutTutorial && !isGrabFlamingo) {
      Tick(hu_FireOut);
      co_yield Wait::NextFrame();
    }
  }

  // 14. While Daverud still has something to say.
  bool reloadSaid = false;
  // The reload remark belongs to the time in which Daverud is still talking and comes at most
  // once; if he is already silent, the step is skipped.
  while (voice->IsPlaying()) {
    if (!reloadSaid && BagCount() <= 1) {
      reloadSaid = true;
      if (RoroVoice()) RoroVoice()->PlayDialogueImmediately(dg_rro_Reaload);
    }
    co_yield Wait::NextFrame();
  }

  // 15. and 16. The drones.
  co_yield C_Drones();
  co_yield voice->PlayAndAwaitDialogue(dg_VacuumedEnoughFuel, true);
  co_yield Delay(kAfterFuelLine);

  // 17. The crash.
  Runner::AddThread(BattleMoodProperties(), this);
  Ref<LookupableObject> backstage;
  if (LookupableObject::GetFromId("BackstageAudio", backstage)) {
    backstage->GetSceneObject()->SetActive(false);
  }
  // The start looked quietly and may have found nothing. This second look-up does log a missing
  // object.
  if (!DataEaterEncounter)
    DataEaterEncounter = Lookup<DataEaterCrashCinematic>("CinematicDataEater");
  if (DataEaterEncounter) {
    // The object is switched on before its event is triggered.
    DataEaterEncounter->GetSceneObject()->SetActive(true);
    DataEaterEncounter->TriggerEvent();
  }
  // Set even if no cinematic was found. From here on OnClawGrab and OnVacObject start no more
  // flamingo lessons, which would talk into the crash.
  inDataEncounter = true;
  if (DataEaterEncounter) {
    if (const Ref<VPAudioEvent> music =
            DataEaterEncounter->GetSceneObject()->FindComponent<VPAudioEvent>()) {
      music->PlayEvent(music->GetTransform(), kMusicFade);
    }
  }
  // A fixed time and not a signal from the cinematic, so the sequence also goes on without one.
  co_yield Delay(kCrashSeconds);

  // 18. Back into the data body.
  co_yield voice->PlayAndAwaitDialogue(dg_DaverudReturns, true);
  canMindBodyTransition = true;
  const bool inMech = VPGlobals::GetBodyMode() == BodyMode::Mech;
  if (inMech) {
    ShowGraphic(Graphic::TopFaceButton, Hand::left, true);
    ShowGraphic(Graphic::TopFaceButton, Hand::right, true);
  }
  hurryUps.PreloadInstance(hu_DataTransition);
  // Passes at once if the player is already in the data body, in which case the button graphics
  // were not shown either.
  while (VPGlobals::GetBodyMode() != BodyMode::Data) {
    Tick(hu_DataTransition);
    canPlayerUseArmControls = true;
    co_yield Wait::NextFrame();
  }
  ShowGraphic(Graphic::TopFaceButton, Hand::left, false);
  ShowGraphic(Graphic::TopFaceButton, Hand::right, false);
  // Clears his queue before finishing, so that no line of the tutorial is left waiting after its
  // end.
  voice->StopAndRemoveAllDialogueFromQueue();
  MarkFinished();
}

// Brings on two waves, the second only when the wait for the first is over. Each spawn group is
// switched on before it spawns, and is roused only after that.
Routine ScriptedSequenceQuietPlaceVacuumTutorial::C_Drones() {
  DroneTutorialEncounterGroup = Lookup<HoverDroneSpawnGroup>("DroneSpawner_A");
  if (DroneTutorialEncounterGroup) {
    DroneTutorialEncounterGroup->GetSceneObject()->SetActive(true);
    DroneTutorialEncounterGroup->EnableAndSpawn();
    DroneTutorialEncounterGroup->AggroAll();
  }
  if (bigWarning) bigWarning->PlayOnSelf();
  co_yield Delay(kWarningGap);
  if (smallWarning) smallWarning->PlayOnSelf();
  co_yield Delay(kWarningGap);
  if (RoroVoice()) RoroVoice()->PlayDialogueImmediately(dg_rro_Drone);
  co_yield PlayDialogueAndWaitForFlamingo(dg_SecurityOnline);
  co_yield C_WaitForGroup(DroneTutorialEncounterGroup);

  DroneTutorialEncounterGroupB = Lookup<HoverDroneSpawnGroup>("DroneSpawner_B");
  if (DroneTutorialEncounterGroupB) {
    DroneTutorialEncounterGroupB->GetSceneObject()->SetActive(true);
    DroneTutorialEncounterGroupB->EnableAndSpawn();
    DroneTutorialEncounterGroupB->AggroAll();
  }
  co_yield C_WaitForGroup(DroneTutorialEncounterGroupB);
  if (RoroVoice()) RoroVoice()->PlayDialogueImmediately(dg_rro_DroneRemoved);
  // Both warnings were started one gap apart, but only the small one is faded out here.
  if (smallWarning) smallWarning->Stop(kSmallWarningFade);
  // The wait may have ended by timeout with drones still about, so the line about the victory
  // needs a real defeat.
  if (DroneTutorialEncounterGroupB && DroneTutorialEncounterGroupB->isDefeated) {
    co_yield DaverudVoice()->PlayAndAwaitDialogue(dg_EncounterDefeated);
  }
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::C_WaitForGroup(Ref<HoverDroneSpawnGroup> group) {
  // A defeat ends the wait early; otherwise the timeout does, so drones that are left alone cannot
  // hold up the story. A missing group counts as undefeated and takes the full time.
  for (float waited = 0.0f; waited < kDroneWaveTimeout && !(group && group->isDefeated);
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::C_MoveToControls() {
  if (!daverud || !daverud->locomotion || !controlsWaypoint) co_return;
  co_yield daverud->locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(controlsWaypoint), true);
  // Comes after the walk has ended, so that he turns his attention to the player once he is at the
  // controls.
  LookAtPlayer();
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::BattleMoodProperties() {
  Ref<LookupableObject> biome;
  if (!LookupableObject::GetFromId("StartingBiome", biome)) co_return;
  startingProperties = biome->FindComponent<EnvironmentProperties>();
  if (!startingProperties) co_return;
  // The starting colours are copied because the loop overwrites the properties. Blending from the
  // live values instead would start each frame from an already shifted colour and bend the even
  // fade.
  const Color light = startingProperties->sceneLightColor;
  const Color shadow = startingProperties->sceneShadowColor;
  const Color nearHorizon = startingProperties->nearHorizonColor;
  const Color farHorizon = startingProperties->farHorizonColor;
  for (float elapsed = 0.0f; elapsed < kBattleMoodSeconds; elapsed += Time::Delta()) {
    const float t = elapsed / kBattleMoodSeconds;
    startingProperties->sceneLightColor = Lerp(light, lightColorChange, t);
    startingProperties->sceneShadowColor = Lerp(shadow, shadowColor, t);
    startingProperties->nearHorizonColor = Lerp(nearHorizon, nearColor, t);
    startingProperties->farHorizonColor = Lerp(farHorizon, farColor, t);
    co_yield Wait::NextFrame();
  }
  // The loop stops before t reaches 1: with a fade of 2 seconds and a last pass at 1.9, it would
  // end at 0.95. These lines set the exact target colours.
  startingProperties->sceneLightColor = lightColorChange;
  startingProperties->sceneShadowColor = shadowColor;
  startingProperties->nearHorizonColor = nearColor;
  startingProperties->farHorizonColor = farColor;
}

// --- Flamingos and items ---

Routine ScriptedSequenceQuietPlaceVacuumTutorial::WaitOutFlamingoLessons() {
  while (isGrabFlamingo) co_yield Wait::NextFrame();
  while (inFlamingoVacOutTutorial) co_yield Wait::NextFrame();
}

// Plays one of Daverud's lines to its end, or until a flamingo is vacuumed. In that case the line
// is dropped and not repeated, and the caller resumes when the lesson is over. Merely grabbing a
// flamingo does not cut it.
Routine ScriptedSequenceQuietPlaceVacuumTutorial::PlayDialogueAndWaitForFlamingo(
    Ref<VPDialogueData> line) {
  // Kept in a member so that the body can still reach the line after this routine has returned.
  currDialoguePostVacIn = DaverudVoice()->PlayDialogueImmediately(line, nullptr, true);
  while (Plays(currDialoguePostVacIn)) {
    if (inFlamingoVacOutTutorial) {
      DaverudVoice()->StopCurrent();
      currDialoguePostVacIn->Stop();
      break;
    }
    co_yield Wait::NextFrame();
  }
  while (inFlamingoVacOutTutorial) co_yield Wait::NextFrame();
}

// A flamingo starts the lesson on letting go, unless the vacuum lesson or the crash is under way.
// Otherwise Roro remarks on the first grab only; a flamingo uses up that first time as well, since
// the flag is set for every object.
void ScriptedSequenceQuietPlaceVacuumTutorial::OnClawGrab(IGrabber& /*claw*/,
                                                          Ref<VPObject> object) {
  lastObjGrabbed = object;
  if (IsFlamingo(object) && !inFlamingoVacOutTutorial && !inDataEncounter) {
    Runner::AddThread(GrabbedFlamingoDropTutorial(), this);
  } else if (!clawHasGrabbedOnce && RoroVoice()) {
    RoroVoice()->PlayDialogueImmediately(dg_roro_GrabbedObject, nullptr, true);
  }
  clawHasGrabbedOnce = true;
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::GrabbedFlamingoDropTutorial() {
  hasPlayerGrabbed = true;
  if (flamingoBarkInstance) flamingoBarkInstance->TryInterrupt();
  // Holds back the body in WaitOutFlamingoLessons, from here until the claw is empty and the last
  // bark has ended.
  isGrabFlamingo = true;
  float timer = kFlamingoBarkGap;
  while (ClawHolds()) {
    if (!flamingoBarkInstance || !flamingoBarkInstance->IsPlaying()) {
      // Counts down only while no bark is playing, so the gap is measured in silence.
      timer -= Time::Delta();
      if (timer < 0.0f && flamingoBarkInstance) flamingoBarkInstance->TryInterrupt();
    }
    co_yield Wait::NextFrame();
  }
  while (flamingoBarkInstance && flamingoBarkInstance->IsPlaying()) co_yield Wait::NextFrame();
  isGrabFlamingo = false;
}

void ScriptedSequenceQuietPlaceVacuumTutorial::OnVacObject(VPObject& object) {
  lastObjSucked = object;
  // Set for every object, flamingo or not, as this is what the body's vacuum step waits for.
  hasVacuumedObject = true;
  // Once an ejection has been learnt, later flamingos start no lesson, and one taken in during the
  // lesson does not start a second.
  if (IsFlamingo(lastObjSucked) && !hasDoneEjectTutorial && !inFlamingoVacOutTutorial &&
      !inDataEncounter) {
    Log::Info("Just Vac a flamingo");
    Runner::AddThread(VacuumedFlamingoEjectTutorial(), this);
  }
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::VacuumedFlamingoEjectTutorial() {
  // Set before the first wait, so that the body's lines and reminders give way while the lesson
  // speaks. The count below is likewise taken before the line, so a loss during it is noticed.
  inFlamingoVacOutTutorial = true;
  hurryUps.PreloadInstance(hu_EjectFlamingo);
  hurryUps.PreloadInstance(hu_EjectFlamingoSwitchButton);
  const DialogueInstancePtr line =
      DaverudVoice()->PlayDialogueImmediately(dg_VacuumedFlamingo, nullptr, true);
  int flamingos = FlamingosInShopVac();
  while (PlaysClip(line)) co_yield Wait::NextFrame();
  if (line) line->Stop();
  // The player must be able to eject from here on, or the loop below could not reach its end.
  shopVacTool->canBlowOut = true;
  // The lesson starts with the stick graphic counted as shown.
  bool showingTrigger = false;
  while (true) {
    const int now = FlamingosInShopVac();
    if (now < flamingos) {
      // Marked as learnt before the praise, while the lesson flag falls only after it; the body
      // therefore stays quiet until he has finished speaking.
      hasDoneEjectTutorial = true;
      ShowGraphic(Graphic::TriggerPull, Hand::right, false);
      ShowGraphic(Graphic::ThumbstickUp, Hand::right, false);
      co_yield DaverudVoice()->PlayAndAwaitDialogue(dg_FlamingoEjectSuccess, true);
      inFlamingoVacOutTutorial = false;
      co_return;
    }
    // Follows the count upwards too: if a second flamingo goes in, 1 becomes 2, and ejecting
    // either of them gives 1, which is below 2 and ends the lesson.
    flamingos = now;
    const bool spitting =
        shopVacTool->GetCurrentSwitchState() == ShopVacTool::vacSwitchState::spitOut;
    // The reminder matches the switch: when it is set to spit, the player is urged to eject,
    // otherwise to change the switch first.
    Tick(spitting ? hu_EjectFlamingo : hu_EjectFlamingoSwitchButton);
    if (spitting != showingTrigger) {
      showingTrigger = spitting;
      ShowGraphic(Graphic::TriggerPull, Hand::right, spitting);
      ShowGraphic(Graphic::ThumbstickUp, Hand::right, !spitting);
    }
    co_yield Wait::NextFrame();
  }
}

Routine ScriptedSequenceQuietPlaceVacuumTutorial::TryInterruptFromItemType(
    Ref<VacuumTutorialObjectTag> tag) {
  // Remembered by response, not by object, so two items that share a line bring it up once. An
  // item without a response for Daverud also gets none from Roro.
  if (!tag || !tag->DG_DaverudItemResponse ||
      playedDGAssets.contains(tag->DG_DaverudItemResponse)) {
    co_return;
  }
  if (tag->DG_RoroResponse && RoroVoice())
    RoroVoice()->PlayDialogueImmediately(tag->DG_RoroResponse);
  co_yield DaverudVoice()->PlayAndAwaitDialogue(tag->DG_DaverudItemResponse);
  playedDGAssets.insert(tag->DG_DaverudItemResponse);
  co_yield Delay(static_cast<float>(Random::Range(2, 4)));
}

void ScriptedSequenceQuietPlaceVacuumTutorial::OnMechDamaged(float /*amount*/, float /*health*/) {
  // About half of the hits draw a cry, whatever their strength, so that a run of damage does not
  // become a run of the same line.
  if (Random::Value() < 0.5f && RoroVoice()) {
    RoroVoice()->PlayDialogueImmediately(dg_rro_ouch, nullptr, true);
  }
}

}  // namespace vp
