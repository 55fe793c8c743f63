/*
 * Runs the arena contest from the entry to its outcome. StartArenaContest covers the view, resets
 * the contest and starts it; the win and loss handlers each kill the larva in the capture device
 * and then finish in a routine of their own. Entry, win and loss share the one arenaRoutine
 * handle, so a loss that is still restoring the scenery also holds off the next attempt. At its
 * own start the sequence makes sure that the saved progress and the mech's capture device are
 * ready for the contest.
 */
#include "game/chapters/redlight/arena_admittance_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(ArenaAdmittanceSequence, VPScriptedSequence) {
  VP_FIELDS(onProgress, larvaeArenaSequence);
  VP_OPERATIONS(StartArenaContest);
  VP_READOUT("numArenaLosses", self.numArenaLosses);
}

namespace {

using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;
using Vennport::Transitions::BaseTransition;
using Vennport::Transitions::TransitionArgs;
using Vennport::Transitions::TransitionController;

// Without a transition controller this hands back an empty coroutine, so callers can yield on the
// result either way.
RoutineHandle RunCircleTransition(bool out, float duration) {
  const Ref<TransitionController> transitions =
      VPGlobals::I ? VPGlobals::I->transitionController : nullptr;
  if (!transitions) return GlobalCoroutineContainer::EmptyCoroutine();
  std::shared_ptr<TransitionArgs> args = TransitionArgs::Default();
  args->Duration = duration;
  return transitions->RunTransition(BaseTransition::Style::Circle, args, out);
}

}  // namespace

Ref<VPScriptedSequence> ArenaAdmittanceSequence::ExecuteSequenceStart() {
  const Ref<VPScriptedSequence> started = VPScriptedSequence::ExecuteSequenceStart();
  // TODO(redlight): the admittance's story from the first rejection to the bouncer; until then the
  // device is already built and the capture terminal is on.
  Ref<PlazaDestroyedSaveManager> manager;
  if (VPSceneSaveManagerBase::TryGet(manager) && manager->GetData()) {
    const auto& record = manager->GetData()->ArenaAdmittanceSaveData;
    // Progress is only ever raised here: a save already at DeviceBuilt or beyond keeps its state.
    if (record->savedProgress < Progress::DeviceBuilt) {
      manager->SetTucsonAdmittanceState(Progress::DeviceBuilt);
    }
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Done on every start, whether or not the save above needed raising.
  if (mech && mech->larvaeCaptureDevice) mech->larvaeCaptureDevice->ApplyUnlockedState(true);
  return started;
}

void ArenaAdmittanceSequence::StartArenaContest() {
  // The two checks cover different spans: the routine covers the entry before the contest plays,
  // and the contest itself covers the time after C_StartArena has ended.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(arenaRoutine)) return;
  if (larvaeArenaSequence && larvaeArenaSequence->IsPlayingOrPaused()) return;
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_StartArena(), this);
}

Routine ArenaAdmittanceSequence::C_StartArena() {
  co_yield RunCircleTransition(true, k_transitionSeconds);
  // The reset and activation below happen while the view is covered. With one second of transition
  // and three of waiting, that is about four seconds after the call.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_arenaEntryWait, this);
  // A repeat attempt finds the contest as its last attempt left it.
  larvaeArenaSequence->DoReset();
  // C_HandleArenaLoss switches this object off, so a repeat attempt has to switch it on again
  // before starting.
  larvaeArenaSequence->GetSceneObject()->SetActive(true);
  larvaeArenaSequence->TryStartSequence(true);
  co_yield RunCircleTransition(false, k_transitionSeconds);
}

void ArenaAdmittanceSequence::KillCapturedLarvae() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->larvaeCaptureDevice) return;
  if (const Ref<LarvaeBody> larva = mech->larvaeCaptureDevice->GetActiveLarvae()) {
    larva->Kill(false, false);
  }
}

void ArenaAdmittanceSequence::HandleArenaWin() {
  KillCapturedLarvae();
  // Raised before the routine is added, so the admission is announced ahead of the music being
  // stopped.
  onProgress.Raise(SequenceProgressState::AdmittedToTucson);
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_HandleArenaWin(), this);
}

Routine ArenaAdmittanceSequence::C_HandleArenaWin() {
  // TODO(redlight): the win's story beats and barks after the ceremony.
  larvaeArenaSequence->StopCeremonyMusic();
  co_return;
}

RoutineHandle ArenaAdmittanceSequence::HandleArenaLoss() {
  arenaRoutine = GlobalCoroutineContainer::AddThread(C_HandleArenaLoss(), this);
  // The caller can wait on this handle, which runs until the hidden scenery is back.
  return arenaRoutine;
}

Routine ArenaAdmittanceSequence::C_HandleArenaLoss() {
  ++numArenaLosses;
  KillCapturedLarvae();
  // TODO(redlight): teleport the player out of the arena and bark by the larva's stat sum.
  larvaeArenaSequence->GetSceneObject()->SetActive(false);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->handManager && mech->boxingGloveToolLeft) {
    mech->handManager->SetToolQuickForMechHand(mech->boxingGloveToolLeft, VPInput::Hand::left);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_restoreSceneryDelay, this);
  // The list is read from the contest even though its object was switched off above; empty entries
  // are skipped.
  for (const Ref<Transform>& hidden : larvaeArenaSequence->objsToDisableDuringCeremony) {
    if (hidden) hidden->GetSceneObject()->SetActive(true);
  }
}

}  // namespace vp
