/*
 * Runs the level as a chain of coroutines that poll flags set by the level's hooks. The punch
 * tutorial leads into the boost section, and both share _CurrentSequenceRoutine, so at most one of
 * them is tracked at a time. The dead end, the last wall and the ending are started by their own
 * hooks and by scene resets. Spoken lines go through Daverud's dialogue source, and the helpers
 * let a step pass when the source or the line is missing. EveryFrame separately drives the
 * throttle graphics near the last wall.
 */
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_sequence.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/components/visuals/play_animation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/juggernaut/juggernaut_barrier.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(JuggernautSequence, VPScriptedSequence) {
  VP_FIELDS(dg_c_Intro, dg_c_LockedGrate, dg_c_PunchGrate, dg_c_DropIn, hu_c_SwitchTool,
            hu_c_PunchGrate, dg_c_SafeDownHere, dg_d_TurnAround, hu_d_TurnAround,
            dg_d_BoostThroughRubble, dg_d_PlayerDoesntBoost, bc_d_FullSpeedReminder,
            bc_d_PlayerBoostReminders, bc_d_MechPosessionBark, bc_d_EncouragePlayerBreakStuff,
            bc_d_BoostReminder, dg_e_DeadEnd, dg_e_GulletJuice, dg_e_BreakThroughCracks,
            dg_e_BrokeIntoDestroyedGym, dg_e_GoForThatRift, dg_e_CheckOnRezovudov, GrateSmashScript,
            DebrisJuggernautBarrier, FirstDataEater, JuggernautBoostSection, NextLevelMilestone,
            RiftAnimationPlayer, lastWall);
  VP_OPERATIONS(PlayerNearGrate, PlayerDroppedDown, PlayerBrokeFirstBarrier,
                StartJuggernautBoostSequence, GenericObstacleBark, ReachedDeadEnd,
                BrokeThroughCracks, OpenRiftInSky, HitLastTrigger, ReachedEnd, NearLastWall,
                OutsideWallArea);
  VP_READOUT("grateBroken", self.grateBroken);
  VP_READOUT("playerBrokeFirstBarrier", self.playerBrokeFirstBarrier);
  VP_READOUT("reachedDeadEnd", self.HasReachedDeadEnd());
  VP_READOUT("diedAtDeadEnd", self.HasDiedAtDeadEnd());
  VP_READOUT("brokeThroughCracks", self._brokeThroughCracks);
  VP_READOUT("hasRiftOpened", self.hasRiftOpened);
  VP_READOUT("deathTimes", self.deathTimes);
}

namespace {

using Graphic = MechUI::TutorialGraphic;
using Task = TaskSystem::AllTaksEnum;
constexpr VPInput::Hand kGraphicSide = VPInput::Hand::right;
/// Rezovudov's loop while the worms are about.
constexpr std::string_view kRezovudovFlourish = "PlayLoopingFlourish_10";

// Does nothing without a mech or its UI, so the routines can call it without checking.
void ShowGraphic(Graphic graphic, bool shown) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->mechUI) return;
  if (shown) {
    mech->mechUI->EnableTutorialGraphic(graphic, kGraphicSide);
  } else {
    mech->mechUI->DisableTutorialGraphic(graphic, kGraphicSide);
  }
}

bool MechIsBoosting() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->locomotion && mech->locomotion->IsBoosting();
}

// A null bark counts as not playing, so a request that returned nothing does not hold up the next
// bark.
bool IsPlaying(const InterruptDataPtr& bark) { return bark && bark->IsPlaying(); }

// An interrupted line still counts as running, so the waiting loops do not move on while a bark
// cuts in. A null line counts as finished.
bool IsPlayingOrInterrupted(const DialogueInstancePtr& line) {
  return line && line->IsPlayingOrInterrupted();
}

}  // namespace

// --- Set-up ---

void JuggernautSequence::WhenStarted() {
  VPScriptedSequence::WhenStarted();
  VPDirectory::GetReference(NpcIdentity::Daverud, Daverud);
  VPDirectory::GetReference(NpcIdentity::Diravadi, Rezovudov);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    Ref<RoommateBrain> brain;
    if (Rezovudov && roommates->GetRoommateBrainFromNpc(Rezovudov, brain) && brain->animator) {
      brain->animator->SetTrigger(kRezovudovFlourish);
    }
  }
  if (GrateSmashScript) {
    GrateSmashScript->OnObjBroken.Add(*this, &JuggernautSequence::PlayerBrokeGrate);
  }
  // The routine plays only after the grate subscription above, so a break during the intro is
  // already noted in grateBroken.
  _CurrentSequenceRoutine = GlobalCoroutineContainer::AddThread(C_PunchTutorial(), this);
  resetRoot = ZoExtensions::GetSceneRoot(*this);
  if (resetRoot) resetRoot->AddResettable(this);
  if (bc_d_BoostReminder) boostInstance = bc_d_BoostReminder->MakeInstance();
}

void JuggernautSequence::WhenEnabled() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    // Paired with WhenDisabled, so the idle restriction lasts only while this component is
    // enabled.
    roommates->AddIdleRestricter(this);
  }
}

void JuggernautSequence::WhenDisabled() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
}

void JuggernautSequence::WhenDestroyed() {
  // Both subscriptions point at this object and have to go before it does. The one on resetRoot
  // exists only if ReachedDeadEnd has run.
  if (GrateSmashScript) GrateSmashScript->OnObjBroken.RemoveAll(*this);
  if (resetRoot) resetRoot->OnResetComplete.RemoveAll(*this);
  VPScriptedSequence::WhenDestroyed();
}

// --- Helpers ---

Ref<VPDialogueSource> JuggernautSequence::DaverudSource() const {
  return Daverud ? Daverud->dialogueSource : nullptr;
}

RoutineHandle JuggernautSequence::PlayAndAwait(Ref<VPDialogueData> line) {
  const Ref<VPDialogueSource> source = DaverudSource();
  // The empty coroutine gives the caller something to yield on, so a missing speaker or line skips
  // the step instead of stalling the sequence.
  if (!source || !line) return GlobalCoroutineContainer::EmptyCoroutine();
  return source->PlayAndAwaitDialogue(line);
}

DialogueInstancePtr JuggernautSequence::PlayNow(Ref<VPDialogueData> line) {
  const Ref<VPDialogueSource> source = DaverudSource();
  // Null reads as finished in IsPlayingOrInterrupted, so loops that wait on the result end at
  // once.
  if (!source || !line) return nullptr;
  return source->PlayDialogueImmediately(line);
}

void JuggernautSequence::TickHurryUp() {
  if (CurrentHurryUpUnit) CurrentHurryUpUnit->Tick(Time::Delta(), DaverudSource());
}

void JuggernautSequence::StopRoutine(RoutineHandle& routine) {
  if (routine.IsActive()) routine.Stop();
}

// Either hand will do. Without a mech the answer is false, so the tutorial keeps waiting for a
// glove.
bool JuggernautSequence::IsAnyPunchingGloveEquipped() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return false;
  return (mech->boxingGloveTool && mech->boxingGloveTool->isEquipped) ||
         (mech->boxingGloveToolLeft && mech->boxingGloveToolLeft->isEquipped);
}

void JuggernautSequence::PlayerBrokeGrate(SmashObject& /*grate*/) { grateBroken = true; }

// --- The punch tutorial ---

Routine JuggernautSequence::C_PunchTutorial() {
  // The flags stay set once raised, so the player may run ahead. If the grate breaks during the
  // intro, for example, the locked-grate and punch-grate lines are both skipped, but the glove
  // step still runs.
  co_yield PlayAndAwait(dg_c_Intro);
  while (!playerNearGrate) co_yield Wait::NextFrame();
  if (!grateBroken) co_yield PlayAndAwait(dg_c_LockedGrate);

  ShowGraphic(Graphic::BottomFaceButton, true);
  if (!IsAnyPunchingGloveEquipped()) {
    CurrentHurryUpUnit = hu_c_SwitchTool ? hu_c_SwitchTool->MakeInstance() : nullptr;
    while (!IsAnyPunchingGloveEquipped()) {
      TickHurryUp();
      co_yield Wait::NextFrame();
    }
  }
  ShowGraphic(Graphic::BottomFaceButton, false);
  ShowGraphic(Graphic::TriggerPull, true);
  if (!grateBroken) {
    co_yield PlayAndAwait(dg_c_PunchGrate);
    CurrentHurryUpUnit = hu_c_PunchGrate ? hu_c_PunchGrate->MakeInstance() : nullptr;
    // The grate is polled only after the line has ended, but a punch during the line counts,
    // because the event handler sets the flag by itself.
    while (!grateBroken) {
      TickHurryUp();
      co_yield Wait::NextFrame();
    }
  }
  ShowGraphic(Graphic::TriggerPull, false);
  if (!playerDroppedDown) {
    co_yield PlayAndAwait(dg_c_DropIn);
    while (!playerDroppedDown) co_yield Wait::NextFrame();
  }
  if (!playerBrokeFirstBarrier) co_yield PlayAndAwait(dg_c_SafeDownHere);
  // This has to stay the last statement, because the call stops the handle of the routine that is
  // running here.
  StartJuggernautBoostSequence();
}

// --- The boost section ---

void JuggernautSequence::StartJuggernautBoostSequence() {
  // A hook may start it while the tutorial still runs; the tutorial then ends here.
  if (_CurrentSequenceRoutine.IsActive()) _CurrentSequenceRoutine.Stop();
  _CurrentSequenceRoutine = GlobalCoroutineContainer::AddThread(C_BoostSequence(), this);
}

Routine JuggernautSequence::C_BoostSequence() {
  // Both tasks stay open until OpenRiftInSky completes them.
  TaskSystem::AddTask(Task::Juggernaut_Punch_your_way_out, Time::Now(), TaskSystem::kAppend);
  while (!playerBrokeFirstBarrier) co_yield Wait::NextFrame();
  TaskSystem::AddTask(Task::Juggernaut_Dont_get_eaten, Time::Now(), TaskSystem::kAppend);
  co_yield PlayAndAwait(dg_d_TurnAround);

  CurrentHurryUpUnit = hu_d_TurnAround ? hu_d_TurnAround->MakeInstance() : nullptr;
  // Positive while the worm is ahead of the mech, with height left out. If the worm is 10 units
  // ahead and 5 up, the flattened offset gives about 10 and the loop goes on; after a half turn it
  // gives about -10 and the loop ends. A missing mech, worm or head gives 0, which also ends the
  // wait.
  const auto facingWorm = [this] {
    const Ref<VPMech> mech = VPGlobals::GetMech();
    if (!mech || !FirstDataEater || !FirstDataEater->GetHead()) return 0.0f;
    const Vec3 toWorm =
        (FirstDataEater->GetHead()->GetPosition() - mech->GetRootPosition()).WithY(0.0f);
    return Dot(toWorm, mech->motionRoot->GetForward().WithY(0.0f));
  };
  while (facingWorm() > 0) {
    TickHurryUp();
    co_yield Wait::NextFrame();
  }

  // Subscribed before the next line is awaited, so that walking into the debris during the line
  // already gets an answer.
  if (DebrisJuggernautBarrier) {
    DebrisJuggernautBarrier->PlayerWalksIntoBarrier.Add(*this,
                                                        &JuggernautSequence::OnDebrisWalkedInto);
  }
  co_yield PlayAndAwait(dg_d_BoostThroughRubble);
  for (const Ref<JuggernautBarrier>& barrier : JuggernautBoostSection) {
    if (barrier) {
      barrier->PlayerWalksIntoBarrier.Add(*this, &JuggernautSequence::OnBoostBarrierWalkedInto);
    }
  }
  // Only the last barrier of the list decides, so earlier ones may be left standing. An empty list
  // or a null last entry counts as done, which keeps the routine from waiting forever.
  const auto sectionDone = [this] {
    return JuggernautBoostSection.empty() || !JuggernautBoostSection.back() ||
           JuggernautBoostSection.back()->IsBroken();
  };
  while (!sectionDone()) {
    RunBoostSectionBarks();
    co_yield Wait::NextFrame();
  }
  // Past the section, walking into one of these barriers should no longer set off a reminder.
  for (const Ref<JuggernautBarrier>& barrier : JuggernautBoostSection) {
    if (barrier) {
      barrier->PlayerWalksIntoBarrier.Remove(*this, &JuggernautSequence::OnBoostBarrierWalkedInto);
    }
  }
}

void JuggernautSequence::OnDebrisWalkedInto() {
  if (const Ref<VPDialogueSource> source = DaverudSource()) {
    source->TryInterruptWith(dg_d_PlayerDoesntBoost, /*force=*/false, /*killAfterInterrupt=*/true);
  }
  // Unsubscribes on the first contact, whether or not the line could be played, so the reaction
  // comes at most once per subscription.
  if (DebrisJuggernautBarrier) {
    DebrisJuggernautBarrier->PlayerWalksIntoBarrier.Remove(*this,
                                                           &JuggernautSequence::OnDebrisWalkedInto);
  }
}

void JuggernautSequence::OnBoostBarrierWalkedInto() {
  // Forced, so it may cut off a running bark. Storing the result makes RunBoostSectionBarks hold
  // back until this reminder is over.
  CurrentJuggernautBark = JuggernautBarkGroup.TryInterrupt(
      bc_d_PlayerBoostReminders, /*force=*/true, /*skipIfBusy=*/false, /*killAfterInterrupt=*/true);
}

void JuggernautSequence::RunBoostSectionBarks() {
  // The timer stands still while the stored bark plays, so the 4 seconds are counted from its end
  // and not from its start.
  if (IsPlaying(CurrentJuggernautBark)) return;
  if (boostSectionBarkTimer < kBoostBarkInterval) {
    boostSectionBarkTimer += Time::Delta();
    return;
  }
  Ref<VPBarkContainer> bark;
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    bark = bc_d_MechPosessionBark;
  } else if (MechIsBoosting()) {
    // Returns without clearing the timer, so a reminder is due as soon as the mech stops boosting.
    return;
  } else {
    bark = bc_d_FullSpeedReminder;
  }
  CurrentJuggernautBark = JuggernautBarkGroup.TryInterrupt(bark, false, false, false);
  boostSectionBarkTimer = 0;
}

void JuggernautSequence::GenericObstacleBark() {
  // The result is not stored in CurrentJuggernautBark, so this bark does not pause the timer in
  // RunBoostSectionBarks.
  if (JuggernautBarkGroup.IsAnyPlaying()) return;
  JuggernautBarkGroup.TryInterrupt(bc_d_EncouragePlayerBreakStuff, /*force=*/false,
                                   /*skipIfBusy=*/true);
}

// --- The dead end ---

void JuggernautSequence::ReachedDeadEnd() {
  // The first arrival subscribes to resets and plays the opening line. Later calls do nothing
  // until a reset has set _diedAtDeadEnd; the next arrival then uses that flag up and plays the
  // hint about the cracks, once per death. Subscribing only on the first arrival keeps the handler
  // from being added twice.
  if (!_reachedDeadEnd) {
    if (resetRoot) {
      resetRoot->OnResetComplete.Add(*this, &JuggernautSequence::OnSceneResetComplete);
    }
    PlayNow(dg_e_DeadEnd);
    _reachedDeadEnd = true;
    return;
  }
  if (!_diedAtDeadEnd) return;
  _diedAtDeadEnd = false;
  _deadEndRoutine = GlobalCoroutineContainer::AddThread(C_DeadEnd(), this);
}

Routine JuggernautSequence::C_DeadEnd() {
  deadEndDialogueInstance = PlayNow(dg_e_BreakThroughCracks);
  while (IsPlayingOrInterrupted(deadEndDialogueInstance)) co_yield Wait::NextFrame();
}

void JuggernautSequence::OnSceneResetComplete() {
  _diedAtDeadEnd = true;
  // The count is tested before it is raised below. Starting from 0 with every death near the last
  // wall, the first reset asks for the joke (0 % 3), the next two do not (1 and 2), and the fourth
  // does (3).
  if (deathTimes % kGulletJuiceEvery == 0 && !IsPlayingOrInterrupted(gulletJuice)) {
    GlobalCoroutineContainer::AddThread(C_GulletJuice(), this);
  }
  if (isNearLastWall) {
    ++deathTimes;
    GlobalCoroutineContainer::AddThread(C_LastWallCheck(), this);
  }
}

Routine JuggernautSequence::C_GulletJuice() {
  gulletJuice = PlayNow(dg_e_GulletJuice);
  while (IsPlayingOrInterrupted(gulletJuice)) co_yield Wait::NextFrame();
  gulletJuice = nullptr;
}

Routine JuggernautSequence::C_LastWallCheck() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLastWallCheckDelay, this);
  if (!lastWall) co_return;
  // With the limit at 2, the third counted death is the first to pass the test. The false argument
  // means that this break does not register the wall for a reset.
  if (deathTimes > kDeathsToBreakLastWall && !lastWall->IsBroken()) lastWall->BreakBarrier(false);
  // EveryFrame stops updating the graphics once the wall is broken, so whatever was still showing
  // has to be hidden here.
  if (lastWall->IsBroken()) {
    ShowGraphic(Graphic::TriggerPull, false);
    ShowGraphic(Graphic::PushThrottle, false);
    ShowGraphic(Graphic::GrabThrottle, false);
  }
}

void JuggernautSequence::NearLastWall() {
  // Switches on the throttle tutorial in EveryFrame and the counting of deaths, until
  // OutsideWallArea clears it.
  isNearLastWall = true;
  if (boostInstance)
    boostInstance->TryInterrupt(/*force=*/false, /*skipIfBusy=*/true,
                                /*killAfterInterrupt=*/true);
}

void JuggernautSequence::BrokeThroughCracks() {
  if (_brokeThroughCracks) return;
  _brokeThroughCracks = true;
  if (const Ref<VPDialogueSource> source = DaverudSource()) {
    // The current line and the queue are both cleared, so no leftover dead-end talk delays the
    // line that C_BrokeIntoGym plays.
    if (source->IsPlaying()) source->StopCurrent();
    source->StopAndRemoveAllDialogueFromQueue();
    StopRoutine(_deadEndRoutine);
    source->StopAndRemoveAllDialogueFromQueue();
  } else {
    StopRoutine(_deadEndRoutine);
  }
  GlobalCoroutineContainer::AddThread(C_BrokeIntoGym(), this);
}

Routine JuggernautSequence::C_BrokeIntoGym() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBrokeIntoGymDelay, this);
  deadEndDialogueInstance = PlayNow(dg_e_BrokeIntoDestroyedGym);
  while (IsPlayingOrInterrupted(deadEndDialogueInstance)) co_yield Wait::NextFrame();
}

// --- The throttle near the last wall ---

void JuggernautSequence::EveryFrame() {
  if (isNearLastWall && lastWall && !lastWall->IsBroken()) UpdateThrottleTutorial();
}

void JuggernautSequence::UpdateThrottleTutorial() {
  // Works as a ladder that leaves at most one of the three graphics showing: grab the throttle,
  // push it until boost is enabled, then pull the trigger. Each step hides the other two, since
  // the player can fall back a step at any time, for example by letting go.
  if (MechIsBoosting()) {
    ShowGraphic(Graphic::TriggerPull, false);
    ShowGraphic(Graphic::PushThrottle, false);
    ShowGraphic(Graphic::GrabThrottle, false);
    return;
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<AnalogMechThrottle> throttle =
      mech && mech->controlCenter ? mech->controlCenter->Throttle : nullptr;
  const Ref<VPObject> held = throttle ? throttle->GetBaseObjSafe() : nullptr;
  // A missing throttle lands here as well, so below this point throttle is known to be non-null.
  if (!held || !held->isGrabbed) {
    ShowGraphic(Graphic::PushThrottle, false);
    ShowGraphic(Graphic::TriggerPull, false);
    ShowGraphic(Graphic::GrabThrottle, true);
    return;
  }
  ShowGraphic(Graphic::GrabThrottle, false);
  if (!throttle->IsBoostEnabled()) {
    ShowGraphic(Graphic::TriggerPull, false);
    ShowGraphic(Graphic::PushThrottle, true);
    return;
  }
  ShowGraphic(Graphic::PushThrottle, false);
  ShowGraphic(Graphic::TriggerPull, !throttle->IsBoosting);
}

// --- The end of the level ---

void JuggernautSequence::OpenRiftInSky() {
  if (hasRiftOpened) return;
  hasRiftOpened = true;
  TaskSystem::TaskWasCompleted(Task::Juggernaut_Dont_get_eaten, Time::Now());
  TaskSystem::TaskWasCompleted(Task::Juggernaut_Punch_your_way_out, Time::Now());
  if (RiftAnimationPlayer) RiftAnimationPlayer->Play();
  // Stored in the same slot as the dead-end lines, so that C_ReachedEnd can cut this one short.
  deadEndDialogueInstance = PlayNow(dg_e_GoForThatRift);
}

void JuggernautSequence::ReachedEnd() {
  if (_hasReachedEnd) return;
  _hasReachedEnd = true;
  GlobalCoroutineContainer::AddThread(C_ReachedEnd(), this);
}

Routine JuggernautSequence::C_ReachedEnd() {
  if (IsPlayingOrInterrupted(deadEndDialogueInstance)) deadEndDialogueInstance->Stop();
  // The two end hooks may come in either order, since hitLastTrigger stays set. The closing line
  // waits for both, and for the stopped line to be really over.
  while (IsPlayingOrInterrupted(deadEndDialogueInstance) || !hitLastTrigger) {
    co_yield Wait::NextFrame();
  }
  deadEndDialogueInstance = PlayNow(dg_e_CheckOnRezovudov);
  while (IsPlayingOrInterrupted(deadEndDialogueInstance)) co_yield Wait::NextFrame();
  // Loaded only after the closing line has ended, so the level change does not cut it off.
  if (NextLevelMilestone) NextLevelMilestone->LoadMilestone();
}

// --- Resets ---

void JuggernautSequence::DoReset() { StopRoutine(_CurrentSequenceRoutine); }

}  // namespace vp
