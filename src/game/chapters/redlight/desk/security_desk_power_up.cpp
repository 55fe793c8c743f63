/*
 * Stages the return of power at the security desk in two forms, one driven by timeline marks and
 * one by conversations, plus a short talk on leaving. Outside calls such as InDesk only set flags
 * or start side routines, while each SequenceBody polls those flags once a frame and moves on when
 * they are set. In the timeline form the same flags also decide whether a mark sends the director
 * back or lets it play on. Charging a glove moves both bodies forward, whereas attaching it to the
 * outlet is handled apart from the body, through an event.
 */
#include "game/chapters/redlight/desk/security_desk_power_up.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/desk/security_desk_manager.h"
#include "game/characters/district/base_rld_vpnpc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/nav_node.h"
#include "game/objects/doors/sliding_door.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

VP_DESCRIBE(SecurityDesk2Timeline, VPSequenceBigCoroutine) {
  VP_FIELDS(director, deskManager, door, plug, tubeScoops, hurry_toTheDesk, hurry_TurnPowerOn,
            hurry_Controllers, hurry_ChargeLonger);
  VP_OPERATIONS(InDesk, NearNpcs, PlugIsUp, IdleLoopCheck, WaitingToGetToDesk, NPCsWaitingForPower,
                UnlockTubes);
  // These four flags are what the body and the timeline marks wait on. Each starts false and is
  // never cleared here, so one that is set early lets its later wait pass at once.
  VP_READOUT("nearNpcs", self.nearNpcs);
  VP_READOUT("_isAtDesk", self._isAtDesk);
  VP_READOUT("plugReady", self.plugReady);
  VP_READOUT("allPowerUp", self.allPowerUp);
}

VP_DESCRIBE(SecurityDesk2Sequence, VPSequenceBigCoroutine) {
  VP_FIELDS(deskManager, door, trigger, szaduzos, moveAside, zodidaSecurityDesk2Sequence,
            zodidaSecurityDesk2Friends, zodidaAfterTurningTubes, bc_boogleMyIdol,
            bc_dukHowMuchLonger, bc_cmnDoooogieBark, hurry_toTheDesk, hurry_useTazer, duckMomNPC,
            duckBox, moonNPC, boogleNPC, positionMomDuck, positionForDuckBox, positionForMoon,
            positionForBoogle, tubeMomDuck, tubeForDuckBox, tubeForMoon, tubeForBoogle, splines);
  VP_OPERATIONS(InDesk, StartingPlug, MoveNPCs, NPCsToTube, NPCsStartTalking, OpenTubes);
}

VP_DESCRIBE(SecurityDeskExit, VPSequenceBigCoroutine) { VP_FIELDS(exitConvo); }

const VPCustomDialogueActionHandle SecurityDesk2Sequence::cda_AllNpcGoToAssignedPos(
    "SecurityDesk_AllNpcGoToAssignedPos", "All NPCs stand behind Roro");
const VPCustomDialogueActionHandle SecurityDesk2Sequence::cda_AllNpcGoToTube(
    "SecurityDesk_AllNpcGoToTube", "All NPCs stand behind Roro and go to Tube");
const VPCustomDialogueActionHandle SecurityDesk2Sequence::cda_AllNpcTalk("SecurityDesk_AllNpcTalk",
                                                                         "All NPCs StartTalking");

namespace {

using Graphic = MechUI::TutorialGraphic;
using Hand = VPInput::Hand;

// An unassigned unit gives a null instance, which Tick skips, so a missing reminder costs a line
// and not the sequence.
HurryUpInstancePtr InstanceOf(const Ref<VPHurryUpDialogueUnit>& unit) {
  return unit ? unit->MakeInstance() : nullptr;
}

// Without a speaker the reminder still gets its time step, but with a null dialogue source.
void Tick(const HurryUpInstancePtr& hurry, const Ref<VPNpc>& speaker) {
  if (hurry) hurry->Tick(Time::Delta(), speaker ? speaker->dialogueSource : nullptr);
}

void UnlockAll(const std::vector<Ref<MechSzaduzo>>& tubes) {
  for (const Ref<MechSzaduzo>& tube : tubes) {
    if (tube) tube->isLoocked = false;
  }
}

void TaskDone(AllTaksEnum task) { TaskSystem::TaskWasCompleted(task, Time::Now()); }

}  // namespace

// Zodida is looked up before the base class starts the sequence, so that the body already has her
// as the speaker of its reminders.
Ref<VPScriptedSequence> SecurityDesk2Timeline::ExecuteSequenceStart() {
  VPDirectory::GetReference(NpcIdentity::Zodida, zodidaNPC);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// The early return lets the mech be halted only on the first arrival; later calls must not stop a
// player who is moving about the desk.
void SecurityDesk2Timeline::InDesk() {
  if (_isAtDesk) return;
  _isAtDesk = true;
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) mech->locomotion->ForceStop(false);
}

// Called from marks on the timeline. While the wait lasts, the director is set back and plays the
// stretch up to the mark again; once it is over, the call does nothing and playback runs past. For
// example, reaching the desk mark with _isAtDesk still false returns the director to 6.12.
void SecurityDesk2Timeline::JumpBackWhile(bool waiting, double time) {
  if (waiting && director) director->SetTime(time);
}

void SecurityDesk2Timeline::IdleLoopCheck() { JumpBackWhile(!nearNpcs, k_idleLoopTime); }
void SecurityDesk2Timeline::WaitingToGetToDesk() { JumpBackWhile(!_isAtDesk, k_toDeskLoopTime); }
void SecurityDesk2Timeline::NPCsWaitingForPower() { JumpBackWhile(!allPowerUp, k_powerLoopTime); }

void SecurityDesk2Timeline::UnlockTubes() { UnlockAll(tubeScoops); }

// Runs from the outlet's event, whatever step the body has reached. Setting allPowerUp releases
// the loop that returns to 21.13, and the tubes are unlocked at once, without waiting for the
// glove to come off.
void SecurityDesk2Timeline::PlugAttached(PlugGun& plugGun) {
  VPBlackoutEffectController::EndBlackout();
  allPowerUp = true;
  UnlockTubes();
  GlobalCoroutineContainer::AddThread(C_Detach(&plugGun), this);
}

Routine SecurityDesk2Timeline::C_Detach(Ref<PlugGun> plugGun) {
  // Jumps straight to 25.13, past the start of the power loop at 21.13, so the staging answers the
  // plug without first playing the loop to its end.
  if (director) director->SetTime(k_detachTime);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_detachDelay, this);
  // The glove is checked again because it may have gone during the two seconds of waiting.
  if (!plugGun) co_return;
  plugGun->ElectroPunch();
  plugGun->DetachFromOutlet();
}

// A missing Zodida or dialogue source counts as silence, so the reminders that depend on this are
// not held back.
bool SecurityDesk2Timeline::IsZodidaSpeaking() const {
  return zodidaNPC && zodidaNPC->dialogueSource && zodidaNPC->dialogueSource->IsPlaying();
}

// Waits in a fixed order: near the citizens, at the desk, plug up, glove equipped, glove charged.
// The desk manager must be assigned, and the mech must exist by the time the plug is up, since
// both are used without a check.
Routine SecurityDesk2Timeline::SequenceBody() {
  // Bound before the first wait, so a glove plugged in at any later step is noticed.
  if (plug) plug->AnyPlugAttached.AddUnique(*this, &SecurityDesk2Timeline::PlugAttached);
  deskManager->LobbyDoors(false);
  if (door) door->SetLocked(true);
  sayGoToDesk = InstanceOf(hurry_toTheDesk);
  turnPowerOn = InstanceOf(hurry_TurnPowerOn);
  goToControllers = InstanceOf(hurry_Controllers);
  chargeLonger = InstanceOf(hurry_ChargeLonger);

  while (!nearNpcs) co_yield Wait::NextFrame();
  // The reminder gets time only inside this loop, so it falls silent as soon as InDesk has been
  // called.
  while (!_isAtDesk) {
    Tick(sayGoToDesk, zodidaNPC);
    co_yield Wait::NextFrame();
  }
  while (!plugReady) co_yield Wait::NextFrame();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<MechUI> ui = MechUI::GetInstance();
  if (ui) ui->EnableTutorialGraphic(Graphic::BottomFaceButton, Hand::right);
  const auto equipped = [&](const Ref<PlugGun>& glove) { return glove && glove->isEquipped; };
  // Either hand will do, and a glove that is already equipped passes without losing a frame.
  while (!equipped(mech->boxingGloveTool) && !equipped(mech->boxingGloveToolLeft)) {
    co_yield Wait::NextFrame();
  }
  if (ui) {
    ui->DisableTutorialGraphic(Graphic::BottomFaceButton, Hand::right);
    // The hint goes to the hand that holds the glove. With both equipped, the right one wins.
    ui->EnableTutorialGraphic(Graphic::ThumbstickUp,
                              equipped(mech->boxingGloveTool) ? Hand::right : Hand::left);
  }
  const auto charged = [&](const Ref<PlugGun>& glove) {
    return glove && glove->IsElectroPulseCharged();
  };
  // Being asked to turn the power on has no condition. The two more specific reminders wait until
  // Zodida is silent, so that they don't talk over her.
  while (!charged(mech->boxingGloveTool) && !charged(mech->boxingGloveToolLeft)) {
    Tick(turnPowerOn, zodidaNPC);
    if (!MechControlCenter::IsPlayerInControlArea && !IsZodidaSpeaking()) {
      Tick(goToControllers, zodidaNPC);
    }
    for (const Ref<PlugGun>& glove : {mech->boxingGloveTool, mech->boxingGloveToolLeft}) {
      // Below half charge the player is told to hold on longer: a progress of 0.3 ticks the
      // reminder, one of 0.5 does not.
      if (glove && glove->GetPulseChargeProgress() < k_chargeLongerBelow && !IsZodidaSpeaking()) {
        Tick(chargeLonger, zodidaNPC);
      }
    }
    co_yield Wait::NextFrame();
  }
  if (ui) {
    // Which hand was shown the hint is not remembered, and the player may have changed gloves
    // since, so it is cleared for both.
    ui->DisableTutorialGraphic(Graphic::ThumbstickUp, Hand::right);
    ui->DisableTutorialGraphic(Graphic::ThumbstickUp, Hand::left);
  }
  // Both tasks are completed by the charge alone. Unlocking the tubes belongs to PlugAttached and
  // may come later.
  TaskDone(AllTaksEnum::PlazaDestroyed_Restore_Power);
  TaskDone(AllTaksEnum::Zodida_Power_on_the_tubes);
  co_yield Wait::NextFrame();
}

Ref<VPScriptedSequence> SecurityDesk2Sequence::ExecuteSequenceStart() {
  VPDirectory::GetReference(NpcIdentity::Zodida, zodidaNPC);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Entries can be null, so callers check each one. The order differs from that of the walkers in
// C_WalkIntoTubes and must not be used to index the splines.
std::vector<Ref<BaseRLD_VPNpc>> SecurityDesk2Sequence::Citizens() const {
  return {duckMomNPC, duckBox, moonNPC, boogleNPC};
}

// Pairs each citizen with a waiting place. A missing citizen is skipped and the others still go.
void SecurityDesk2Sequence::MoveNPCs() {
  const std::pair<Ref<BaseRLD_VPNpc>, Ref<SimpleNavMap::NavNode>> places[] = {
      {duckMomNPC, positionMomDuck},
      {duckBox, positionForDuckBox},
      {moonNPC, positionForMoon},
      {boogleNPC, positionForBoogle}};
  for (const auto& [citizen, node] : places) {
    if (citizen) citizen->SendToRLDNode(node);
  }
}

// Works like MoveNPCs, but with the nodes at the tubes. It only sends the citizens there; the walk
// inside and the hiding belong to C_WalkIntoTubes.
void SecurityDesk2Sequence::NPCsToTube() {
  const std::pair<Ref<BaseRLD_VPNpc>, Ref<SimpleNavMap::NavNode>> places[] = {
      {duckMomNPC, tubeMomDuck},
      {duckBox, tubeForDuckBox},
      {moonNPC, tubeForMoon},
      {boogleNPC, tubeForBoogle}};
  for (const auto& [citizen, node] : places) {
    if (citizen) citizen->SendToRLDNode(node);
  }
}

// Makes a new instance of each bark on every call, and all three are tried in the same frame.
void SecurityDesk2Sequence::NPCsStartTalking() {
  for (const Ref<VPBarkContainer>& bark :
       {bc_boogleMyIdol, bc_dukHowMuchLonger, bc_cmnDoooogieBark}) {
    if (bark) bark->MakeInstance()->TryInterrupt();
  }
}

void SecurityDesk2Sequence::OpenTubes() { UnlockAll(szaduzos); }

Routine SecurityDesk2Sequence::SequenceBody() {
  if (door) door->SetLocked(true);
  const Ref<VPDialogueSource> zodida = zodidaNPC ? zodidaNPC->dialogueSource : nullptr;
  // The three actions are subscribed before any line is played, so they are answered whichever of
  // the later conversations fires them.
  dgSubscriptions.AddSubscription(cda_AllNpcGoToAssignedPos, zodida, true,
                                  [this](const VPDialogueAction&) { MoveNPCs(); });
  dgSubscriptions.AddSubscription(cda_AllNpcGoToTube, zodida, true,
                                  [this](const VPDialogueAction&) { NPCsToTube(); });
  dgSubscriptions.AddSubscription(cda_AllNpcTalk, zodida, true,
                                  [this](const VPDialogueAction&) { NPCsStartTalking(); });
  if (moveAside) {
    // If no instance comes back, the loop below ends at once and the sequence goes on without the
    // line.
    const DialogueInstancePtr line = moveAside->PlayImmediately(true);
    while (line && !line->IsNotPlaying()) co_yield Wait::NextFrame();
  }
  sayGoToDesk = InstanceOf(hurry_toTheDesk);
  while (!_isAtDesk) {
    Tick(sayGoToDesk, zodidaNPC);
    co_yield Wait::NextFrame();
  }
  co_yield zodidaSecurityDesk2Sequence->PlayAndAwait(this);
  // The lobby doors stay as they were until the first conversation is over, and are unlocked
  // before the one with the friends.
  deskManager->LobbyDoors(false);
  co_yield zodidaSecurityDesk2Friends->PlayAndAwait(this);
  if (hurry_useTazer) sayUseTazer = InstanceOf(hurry_useTazer);
  // Either glove will do, as in the timeline's version.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const auto charged = [](const Ref<PlugGun>& glove) {
    return glove && glove->IsElectroPulseCharged();
  };
  // Only the charge is awaited here. The walk into the tubes is started separately, by
  // StartingPlug.
  while (!charged(mech->boxingGloveTool) && !charged(mech->boxingGloveToolLeft)) {
    Tick(sayUseTazer, zodidaNPC);
    co_yield Wait::NextFrame();
  }
  co_yield zodidaAfterTurningTubes->PlayAndAwait(this);
}

// The base class finishes first, so the sequence is already marked as done when the trigger
// becomes active and can be entered.
void SecurityDesk2Sequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  if (trigger) trigger->SetEnabled(true);
}

void SecurityDesk2Sequence::StartingPlug() {
  GlobalCoroutineContainer::AddThread(C_WalkIntoTubes(), this);
  OpenTubes();
}

// Walkers and splines are matched by index: 0 is the duck mother, 1 Boogle, 2 Moon. With only two
// splines, Moon gets no walk but is still hidden at the end.
Routine SecurityDesk2Sequence::C_WalkIntoTubes() {
  // The duck box walks no spline.
  const Ref<BaseRLD_VPNpc> walkers[] = {duckMomNPC, boogleNPC, moonNPC};
  for (size_t i = 0; i < std::size(walkers) && i < splines.size(); ++i) {
    const Ref<BaseRLD_VPNpc> walker = walkers[i];
    const Ref<Curvanta::BezierSpline> spline = splines[i];
    // A walk needs two end points. Anything missing skips this walker alone.
    if (!walker || !walker->locomotion || !spline || spline->GetCount() < 2) continue;
    const auto& ends = spline->GetEndPoints();
    if (!ends[0] || !ends[1]) continue;
    // The second point is copied as a position now, because the callback runs later and should not
    // depend on the spline.
    const Vec3 second = ends[1]->GetPosition();
    walker->locomotion->AssignMovementTask(
        ends[0]->GetPosition(), false,
        [walker, second](bool /*succeeded*/) {
          // The second leg is assigned whether or not the first succeeded, and only if the walker
          // still exists by then.
          if (walker && walker->locomotion) walker->locomotion->AssignMovementTask(second);
        },
        false, false);
  }
  // The five seconds run from the moment the walks are assigned, not from arrival. Longer splines
  // or slower walkers need a larger value, or the citizens vanish on the way.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_hideAfterTubes, this);
  // Hides all four citizens, including the duck box and anyone whose walk was skipped.
  for (const Ref<BaseRLD_VPNpc>& citizen : Citizens()) {
    if (citizen) citizen->GetSceneObject()->SetActive(false);
  }
}

// Lasts exactly as long as its conversation, which must be assigned.
Routine SecurityDeskExit::SequenceBody() { co_yield exitConvo->PlayAndAwait(this); }

}  // namespace vp
