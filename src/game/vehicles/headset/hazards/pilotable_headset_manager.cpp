/*
 * Runs the headset's resets through static calls on a single registered manager. A death is first
 * checked, then sent either to the checkpoint reset or to the full one. Both raise a start event,
 * do their work in a callback of the reset transition, and raise a finish event with the same
 * flag; a full reset can also skip the transition. The shared flag resetUnderWay keeps a second
 * reset from starting until the first one's work begins.
 */
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

#include "engine/scene/prelude.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

// Its operations are static: scenes reach them through the checkpoints and hazards.
VP_DESCRIBE(PilotableHeadsetManager, Component) { VP_FIELDS(headsetResetPoint, _pilotableHeadset); }

void PilotableHeadsetManager::WhenWoken() { _instance = this; }

void PilotableHeadsetManager::WhenDestroyed() {
  // Another manager may have woken and registered before this one is destroyed; its registration
  // must survive.
  if (_instance == this) _instance = nullptr;
}

bool PilotableHeadsetManager::CanResetNow() {
  if (!_instance || _instance->resetUnderWay) return false;
  // The namespace is spelled out because the static method PilotableHeadset hides the class name
  // inside this class.
  const Ref<vp::PilotableHeadset> headset = _instance->_pilotableHeadset;
  return headset && !headset->IsMerging() && headset->CanDie();
}

void PilotableHeadsetManager::ResetHeadset() {
  if (!CanResetNow()) return;
  // Either the static flag or being in the trench scene is enough to choose the checkpoint.
  // Without a checkpoint set, the full reset runs instead.
  const bool toCheckpoint = ResetToHeadset || _instance->_pilotableHeadset->InTrenchScene();
  if (toCheckpoint && _instance->headsetResetPoint) {
    DoHeadsetOnlyReset();
  } else {
    DoFullReset(true);
  }
}

void PilotableHeadsetManager::SetCheckpoint(Ref<Transform> transform) {
  if (!_instance || !transform) return;
  _instance->headsetResetPoint = transform;
}

Ref<Transform> PilotableHeadsetManager::HeadsetResetPoint() {
  return _instance ? _instance->headsetResetPoint : nullptr;
}

Ref<vp::PilotableHeadset> PilotableHeadsetManager::PilotableHeadset() {
  return _instance ? _instance->_pilotableHeadset : nullptr;
}

void PilotableHeadsetManager::ResetBeforeMerge() {
  if (const Ref<vp::PilotableHeadset> headset = PilotableHeadset()) headset->ResetBeforeMerge();
}

void PilotableHeadsetManager::ResetAfterMerge() { DoFullReset(false); }

void PilotableHeadsetManager::DoFullReset(bool resetFX) {
  // Looser than CanResetNow: merging and CanDie are not asked about, so a merge can finish through
  // here.
  if (!_instance || _instance->resetUnderWay || !_instance->_pilotableHeadset) return;
  // Raised before the start event, so a listener that asks for another reset gets nothing.
  _instance->resetUnderWay = true;
  OnHeadsetResetStart.Raise(false);
  if (!resetFX) {
    RunFullResetWork();
    return;
  }
  VPGlobals::I->resetFXController->ResetTransition(
      {}, {.callback = [] { RunFullResetWork(); }, .routine = {}});
}

void PilotableHeadsetManager::RunFullResetWork() {
  // The callback runs later, and the manager may have been destroyed by then.
  if (!_instance) return;
  // Lowered before the work and the finish event, so a listener to the finish event can already
  // request a new reset.
  _instance->resetUnderWay = false;
  if (const Ref<vp::PilotableHeadset> headset = _instance->_pilotableHeadset) {
    headset->ResetHeadsetAndPlayer(true);
  }
  OnHeadsetResetFinish.Raise(false);
}

void PilotableHeadsetManager::DoHeadsetOnlyReset() {
  // Checked here as well because this method is public and can be called without going through
  // ResetHeadset.
  if (!CanResetNow()) return;
  _instance->resetUnderWay = true;
  OnHeadsetResetStart.Raise(true);
  VPGlobals::I->resetFXController->ResetTransition(
      {}, {.callback = [] { RunHeadsetOnlyResetWork(); }, .routine = {}});
}

void PilotableHeadsetManager::RunHeadsetOnlyResetWork() {
  if (!_instance) return;
  _instance->resetUnderWay = false;
  if (const Ref<vp::PilotableHeadset> headset = _instance->_pilotableHeadset) {
    headset->HeadsetOnlyReset();
  }
  OnHeadsetResetFinish.Raise(true);
}

void PilotableHeadsetManager::FisheyeReset() {
  if (!CanResetNow()) return;
  // The fish-eye closes first: a second request meanwhile would queue a second full reset.
  _instance->resetUnderWay = true;
  VPGlobals::I->fishEyeManager->FishEyeTransition([] {
    if (!_instance) return;
    // DoFullReset returns at once while the flag is up, so it has to be lowered first. The start
    // event is raised there too, so listeners hear of this reset when the callback runs, not when
    // the fish-eye begins.
    _instance->resetUnderWay = false;
    DoFullReset(false);
  });
}

void PilotableHeadsetManager::DisableHeadset() {
  if (const Ref<vp::PilotableHeadset> headset = PilotableHeadset()) {
    headset->GetSceneObject()->SetActive(false);
  }
}

void PilotableHeadsetManager::TeleportHeadset(Ref<Transform> target) {
  if (const Ref<vp::PilotableHeadset> headset = PilotableHeadset()) {
    headset->TeleportToTransform(target, true);
  }
}

}  // namespace vp
