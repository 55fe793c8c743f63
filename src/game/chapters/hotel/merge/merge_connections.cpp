/*
 * Runs the merge from plugging in to the finished character, and separately a death sequence. The
 * activity helper polls both goals every frame, drives the panel lights and barks, and raises its
 * connected flag once both goals hold a plug. Its merge routine then runs the animation
 * controller's routine, waits for it and tells the machine that the merge is complete. The
 * animation moves a world-height line through material copies, down for the two sources and up for
 * the result. The routines run on the global container, with the component passed along as their
 * owner.
 */
#include "game/chapters/hotel/merge/merge_connections.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/chapters/hotel/merge/fx_state_component.h"
#include "game/chapters/hotel/merge/merge_machine.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/objects/behaviors/stickable_object_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/tools/goo/goo_sources.h"

namespace vp {

VP_DESCRIBE(MergeAnimationController::MergeCharacter) {
  VP_FIELDS(Root, StickableRoot, MaxYLocal, MinYLocal);
}

VP_DESCRIBE(MergeAnimationController, Component) {
  VP_FIELDS(_mergeCharacterA, _mergeCharacterB, _finalMergeCharacter, _effectsRoot,
            _mergeAnimationDuration, _mergeAnimationCurve);
  VP_OPERATION_AS("PlayMergeAnimation",
                  [](MergeAnimationController& merge) { merge.PlayMergeAnimation(); });
  VP_OPERATIONS(CancelMergeAnimation);
  VP_READOUT("MergeProgress", self.MergeProgress());
}

VP_DESCRIBE(MergeActivityHelper::MergeTargets) { VP_FIELDS(TargetRoot, OnStickBarks); }

VP_DESCRIBE(MergeActivityHelper, Component) {
  VP_FIELDS(_connectionPanelControllerA, _connectionPanelControllerB, _stickableA, _stickableB,
            _goalA, _goalB, _mergeMachine, _mergeAnimation);
  VP_OPERATIONS(StartWaitingForConnections);
  VP_READOUT("IsConnectionMade", self.IsConnectionMade());
}

VP_DESCRIBE(MergeMurderController, Component) {
  VP_FIELDS(_deathParticleSystem, _deathTimeline, _gooSpawnHelper);
  VP_OPERATIONS(TriggerDeath);
}

namespace {

using Light = FxStateComponent::State;
using namespace VPMaterialManagerExtensions;

const PropertyId kRebuildWorldHeight("_RebuildWorldHeight");
// The heights are taken up the world's upright, along which the shader measures them.
const PropertyId kRebuildVector("_RebuildVector");
constexpr float kRebuildMargin = 0.1f;  // beyond each end of the model
constexpr float kDeathStepSeconds = 3.0f;

}  // namespace

// --- The animation ---

void MergeAnimationController::WhenWoken() {
  Initialize(_mergeCharacterA, true);
  Initialize(_mergeCharacterB, true);
  Initialize(_finalMergeCharacter, false);
  if (_effectsRoot) _effectsRoot->SetActive(false);
}

// Finds the renderers and sets the starting visibility, but leaves the materials alone until
// Prepare(). A character without a root is marked invalid, and C_Merge() then leaves it out of the
// height updates.
void MergeAnimationController::Initialize(MergeCharacter& character, bool showing) {
  if (!character.Root) {
    character._isValid = false;
    return;
  }
  character._renderers =
      character.Root->GetTransform()->FindAllInChildren<Renderer>(Search::IncludeInactive);
  character.Root->SetActive(showing);
}

// Has to run before the heights are animated, since it makes the material copies that SetHeight()
// writes to. The object is switched on even when `showing` is false: the result is hidden by a
// line at its lower end, not by being inactive.
void MergeAnimationController::Prepare(MergeCharacter& character, bool showing) {
  if (!character.Root) {
    character._isValid = false;
    return;
  }
  character.Root->SetActive(true);
  if (character._renderers.empty()) {
    character._renderers =
        character.Root->GetTransform()->FindAllInChildren<Renderer>(Search::IncludeInactive);
  }
  if (character._renderers.empty()) {
    character._isValid = false;
    return;
  }
  // Copies from an earlier run are dropped from the list first, so that the heights go to the ones
  // made now.
  character._matInsts.clear();
  for (const Ref<Renderer>& renderer : character._renderers) {
    if (const Ref<Material> copy = AssignMaterialInstance(renderer)) {
      character._matInsts.push_back(copy);
    }
  }
  const Ref<SceneObject> plugRoot =
      character.StickableRoot ? character.StickableRoot : character.Root;
  character._stickable =
      plugRoot->GetTransform()->FindInChildren<StickableObjectBehavior>(Search::IncludeInactive);
  for (const Ref<Material>& copy : character._matInsts) {
    EnableSharedFeatures(copy, VPShaderFeatures::Rebuild);
    SetSharedVector(copy, kRebuildVector, Vec3::Up());
  }
  SetHeight(character, showing ? 1.0f : 0.0f);
}

// Turns a height from 0 to 1 into a world height for the shader. With local ends 0 and 1 and an
// unscaled root at y = 2, low is 1.9 and high is 3.1, so 0.5 puts the line at 2.5. The ends are
// worked out on each call, so a root that moves during the merge takes its line along.
void MergeAnimationController::SetHeight(MergeCharacter& character, float height) {
  if (!character.Root) return;
  const Ref<Transform> root = character.Root->GetTransform();
  const float low = root->TransformPoint({0.0f, character.MinYLocal, 0.0f}).y - kRebuildMargin;
  const float high = root->TransformPoint({0.0f, character.MaxYLocal, 0.0f}).y + kRebuildMargin;
  const float worldHeight = low + (high - low) * height;
  // The plug lets go once the line has sunk below it, as the part of the body that held it is
  // gone. Clearing the reference makes this happen once per Prepare().
  if (character._stickable && worldHeight < character._stickable->GetTransform()->GetPosition().y) {
    std::exchange(character._stickable, nullptr)->ForceUnStick();
  }
  for (const Ref<Material>& copy : character._matInsts) {
    SetSharedFloat(copy, kRebuildWorldHeight, worldHeight);
  }
}

RoutineHandle MergeAnimationController::PlayMergeAnimation() {
  _activeMergeRoutine = GlobalCoroutineContainer::AddThread(C_Merge(), this);
  return _activeMergeRoutine;
}

// Leaves the sources and the result alike at height 0, so that all of them are dissolved, whatever
// the progress was. A character that has no copies yet is left as it is.
void MergeAnimationController::CancelMergeAnimation() {
  _activeMergeRoutine.StopIfActive();
  if (_effectsRoot) _effectsRoot->SetActive(false);
  for (MergeCharacter* character : {&_mergeCharacterA, &_mergeCharacterB, &_finalMergeCharacter}) {
    if (!character->_matInsts.empty()) SetHeight(*character, 0.0f);
  }
}

Routine MergeAnimationController::C_Merge() {
  Prepare(_mergeCharacterA, true);
  Prepare(_mergeCharacterB, true);
  Prepare(_finalMergeCharacter, false);
  if (_effectsRoot) _effectsRoot->SetActive(true);
  const auto apply = [this](float progress) {
    _mergeProgress = progress;
    if (_mergeCharacterA._isValid) SetHeight(_mergeCharacterA, 1.0f - progress);
    if (_mergeCharacterB._isValid) SetHeight(_mergeCharacterB, 1.0f - progress);
    if (_finalMergeCharacter._isValid) SetHeight(_finalMergeCharacter, progress);
  };
  // The timer is tested before the frame's time is added, so the last pass can overshoot. With a
  // duration of 4 seconds and frames of 0.5, the pass that starts at 4.0 evaluates the curve at
  // 4.5 / 4 = 1.125. The apply(1.0f) after the loop settles the end exactly.
  for (float timer = 0.0f; timer <= _mergeAnimationDuration;) {
    timer += Time::Delta();
    apply(_mergeAnimationCurve.Evaluate(timer / _mergeAnimationDuration));
    co_yield Wait::NextFrame();
  }
  apply(1.0f);
  for (const MergeCharacter* gone : {&_mergeCharacterA, &_mergeCharacterB}) {
    if (gone->Root) gone->Root->SetActive(false);
  }
  // The line is a fixed world height that is no longer updated, so with the feature left on it
  // would cut through the finished character as soon as that moved up or down.
  if (_finalMergeCharacter._isValid) {
    for (const Ref<Material>& copy : _finalMergeCharacter._matInsts) {
      DisableSharedFeatures(copy, VPShaderFeatures::Rebuild);
    }
  }
  if (_effectsRoot) _effectsRoot->SetActive(false);
}

// --- The connections ---

void MergeActivityHelper::StartWaitingForConnections() {
  _isConnectionMade = false;
  GlobalCoroutineContainer::AddThread(C_WaitForConnections(), this);
}

// Either plug may fill either goal: plug A in goal B and plug B in goal A also count as a full
// connection.
bool MergeActivityHelper::IsConnected(const MergeTargets& goal) const {
  return (_stickableA && _stickableA->IsStuckToObject(goal.TargetRoot)) ||
         (_stickableB && _stickableB->IsStuckToObject(goal.TargetRoot));
}

void MergeActivityHelper::Bark(MergeTargets& goal, bool connected) {
  if (!connected) {
    goal.HasBarked = false;
    return;
  }
  if (goal.HasBarked) return;
  // Set even when there is no bark or one is playing already, so a landing gets one chance to
  // bark. Pulling the plug out arms it again.
  goal.HasBarked = true;
  if (goal.OnStickBarks && !goal.OnStickBarks->IsPlaying()) goal.OnStickBarks->TryInterrupt();
}

// The order of the tests matters: a plug that is connected shows success even while it is still
// held. One that has never been grabbed matches no case, which leaves the flashing attention light
// from the start of the wait alone.
void MergeActivityHelper::UpdateConnectionState(bool isStuckTo, FxStateComponent& panelLight,
                                                StickableObjectBehavior& stickable,
                                                bool& hasBeenGrabbed) {
  const Ref<VPObject> plug = stickable.GetBaseObjSafe();
  if (isStuckTo) {
    panelLight.SetState(Light::Success);
  } else if (plug && plug->GetNumGrabbers() > 0) {
    hasBeenGrabbed = true;
    panelLight.SetState(Light::Waiting);
  } else if (hasBeenGrabbed) {
    panelLight.SetState(Light::Failed, true);
  }
}

Routine MergeActivityHelper::C_WaitForConnections() {
  _hasGrabbedA = _hasGrabbedB = false;
  if (_connectionPanelControllerA) _connectionPanelControllerA->SetState(Light::Attention, true);
  if (_connectionPanelControllerB) _connectionPanelControllerB->SetState(Light::Attention, true);
  for (;;) {
    const bool connectedA = IsConnected(_goalA);
    const bool connectedB = IsConnected(_goalB);
    Bark(_goalA, connectedA);
    Bark(_goalB, connectedB);
    if (_connectionPanelControllerA && _stickableA) {
      UpdateConnectionState(connectedA, *_connectionPanelControllerA, *_stickableA, _hasGrabbedA);
    }
    if (_connectionPanelControllerB && _stickableB) {
      UpdateConnectionState(connectedB, *_connectionPanelControllerB, *_stickableB, _hasGrabbedB);
    }
    // Tested after the barks and lights, so both panels have been updated before the plugs are
    // locked. The flag follows one frame after the locking, so whoever polls IsConnectionMade()
    // sees it with the plugs already fixed.
    if (connectedA && connectedB) {
      if (_stickableA) _stickableA->SetLocked(true);
      if (_stickableB) _stickableB->SetLocked(true);
      co_yield Wait::NextFrame();
      _isConnectionMade = true;
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

RoutineHandle MergeActivityHelper::PlayAndAwaitMergeAnimation() {
  return GlobalCoroutineContainer::AddThread(C_Merge(), this);
}

Routine MergeActivityHelper::C_Merge() {
  if (!_mergeAnimation) {
    Log::Warning("Null Merge Animation!");
  } else {
    // The handle is kept in the animation controller, where CancelMergeAnimation() looks for the
    // routine to stop. Without a controller the machine is still told below that the merge is
    // complete, so its animator doesn't stay in the merging state.
    _mergeAnimation->_activeMergeRoutine =
        GlobalCoroutineContainer::AddThread(_mergeAnimation->C_Merge(), _mergeAnimation);
    co_yield _mergeAnimation->_activeMergeRoutine;
  }
  if (_mergeMachine) _mergeMachine->OnMergeComplete();
}

// --- A death ---

void MergeMurderController::TriggerDeath() {
  _deathRoutine = GlobalCoroutineContainer::AddThread(C_Death(), this);
}

// With steps of 3 seconds, the goo comes 3 seconds after the start and the particles stop at 6.
// Disabling the component stops the routine through its handle, so whatever hasn't happened by
// then is left out.
Routine MergeMurderController::C_Death() {
  if (_deathTimeline) _deathTimeline->Play();
  if (_deathParticleSystem) _deathParticleSystem->Play();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDeathStepSeconds, this);
  if (_gooSpawnHelper) _gooSpawnHelper->SpawnGoo();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDeathStepSeconds, this);
  if (_deathParticleSystem) _deathParticleSystem->Stop();
}

}  // namespace vp
