/*
 * Takes the merge machine from power-up through priming to the throw of its knife switch. Presses
 * on the primer button add charge that drains away again, and the glass shows how much there is;
 * enough charge, or a forced priming, raises the primed event. The machine answers that event by
 * freeing the switch. A throw then either activates the machine or blows the connection, after
 * which the switch is put back up for another try. The lid, lights and animator follow these steps
 * and decide nothing themselves.
 */
#include "game/chapters/hotel/merge/merge_machine.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/merge/fx_state_component.h"
#include "game/chapters/hotel/merge/network_merge_connectivity.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/particle_types.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/plug_gun/punch_collider.h"

namespace vp {

VP_DESCRIBE(MergeMachineStateController, Component) {
  VP_FIELDS(_animator);
  VP_OPERATIONS(SetState, SetUnplugged, SetConnectionBlown);
}

VP_DESCRIBE(LocalRebuildHelper, Component) {
  VP_FIELDS(_root, _getRenderersFromRootChildren, _renderers, _minLocalY, _maxLocalY);
  VP_OPERATIONS(Init, CleanUp);
}

VP_DESCRIBE(PrimeStateController, Component) {
  VP_FIELDS(_glassRebuilder, _smokeParticles, _emitRange, _gooRoot);
  VP_OPERATIONS(Init, OnButton, SetPrimeState);
}

VP_DESCRIBE(MergeMachinePrimer, Component) {
  VP_FIELDS(_primerButton, _buttonRoot, _pushedGoal, _primeSoundEffect, _primeStateController,
            _returnDuration);
  VP_OPERATIONS(SetPoweredState, ForcePrimed);
  VP_READOUT("charge", self.GetCharge());
}

VP_DESCRIBE(ToggleRotationObject, Component) {
  VP_FIELDS(_root, _initialState, _transitionSpeed, _openTransform, _closedTransform, onOpen,
            onClose);
  VP_OPERATIONS(SetState);
}

VP_DESCRIBE(MergeMachine, Component) {
  VP_FIELDS(_primer, _knifeSwitch, _primerLidObject, _switchFxState, _primerFxState,
            _stateController, _connectivityModule, _blownTimerRange);
  VP_OPERATIONS(PowerUp, PrepareForPriming, ForcePrimed, OnUnplugged, ConnectionLost,
                OnMergeComplete);
  VP_READOUT("IsActivated", self.IsActivated());
  VP_READOUT("IsPrimed", self.IsPrimed());
}

namespace {

const NameHash kMergeState("mergeState");
const NameHash kOnUnplugged("onUnplugged");
const NameHash kOnConnectionBlown("onConnectionBlown");
const PropertyId kRebuildWorldHeight("_RebuildWorldHeight");
// The line's heights are taken up the world's upright, along which the shader measures them.
const PropertyId kRebuildVector("_RebuildVector");

// Extra height beyond the glass's ends, so that 0 and 1 dissolve and show it whole.
constexpr float kRebuildMargin = 0.1f;
// A lid this close to its goal has arrived.
constexpr float kArrivedDegrees = 0.05f;

using States = MergeMachineStateController::States;

}  // namespace

// --- The animator ---

void MergeMachineStateController::SetState(States state) {
  // The enum's number goes straight to the animator, so its values have to match the ones that the
  // animator's transitions test.
  if (_animator) _animator->SetInt(kMergeState, static_cast<int>(state));
}

void MergeMachineStateController::SetUnplugged() {
  if (_animator) _animator->SetTrigger(kOnUnplugged);
}

void MergeMachineStateController::SetConnectionBlown() {
  if (_animator) _animator->SetTrigger(kOnConnectionBlown);
}

// --- The glass ---

void LocalRebuildHelper::Init() {
  // The primer calls this on every power change, so without the guard each call would take another
  // material group.
  if (_isInitialized) return;
  _materialGroup = VPMaterialManager::GetNewMaterialGroup("MergeMachineRebuild", false);
  // With the option on and a root set, the search replaces the renderers that were listed by hand.
  if (_getRenderersFromRootChildren && _root) {
    _renderers = _root->FindAllInChildren<MeshRenderer>(Search::IncludeInactive);
  }
  // Leaves the helper uninitialised, so the next call tries again.
  if (!_materialGroup) return;
  for (const Ref<MeshRenderer>& renderer : _renderers) {
    if (renderer) _materialGroup->AddRenderer(renderer);
  }
  _materialGroup->SetShaderFeatures(VPShaderFeatures::Rebuild, true);
  // Without the direction the shader measured every point at height zero, below any line, and the
  // glass stood whole whatever the charge.
  _materialGroup->SetVector(kRebuildVector, Vec3::Up());
  _isInitialized = true;
}

float LocalRebuildHelper::MinY() const {
  const Ref<Transform> root = _root ? _root : GetTransform();
  return root->TransformPoint({0.0f, _minLocalY, 0.0f}).y - kRebuildMargin;
}

float LocalRebuildHelper::MaxY() const {
  const Ref<Transform> root = _root ? _root : GetTransform();
  return root->TransformPoint({0.0f, _maxLocalY, 0.0f}).y + kRebuildMargin;
}

// Maps the charge to a world height between the glass's ends. With local ends 0 and 1 and an
// unscaled root at y = 0, low is -0.1 and high is 1.1, so t = 0.25 gives 0.2. The height is handed
// back even when there is no material group to write it to.
void LocalRebuildHelper::SetRebuild(float t, float& worldHeight) {
  const float low = MinY();
  worldHeight = low + (MaxY() - low) * Math::Clamp01(t);
  if (_isInitialized && _materialGroup) _materialGroup->SetFloat(kRebuildWorldHeight, worldHeight);
}

void LocalRebuildHelper::CleanUp() {
  _isInitialized = false;
  // The member is emptied as the group goes back to the pool, so nothing here can write to a group
  // that may since have been handed out again. A later Init() takes a fresh one.
  if (_materialGroup) std::exchange(_materialGroup, nullptr)->ReturnToPool();
}

void PrimeStateController::Init() {
  if (_glassRebuilder) _glassRebuilder->Init();
  if (_gooRoot) _gooRoot->SetActive(false);
}

void PrimeStateController::OnButton() {
  if (!_smokeParticles) return;
  _smokeParticles->Emit(static_cast<int>(std::round(Random::Range(_emitRange.x, _emitRange.y))));
}

void PrimeStateController::SetPrimeState(float primedAmount) {
  float height = 0.0f;
  if (_glassRebuilder) _glassRebuilder->SetRebuild(primedAmount, height);
}

// --- The primer ---

void MergeMachinePrimer::WhenWoken() {
  // Read once, before any press has moved the button, and in local space, so that it still holds
  // when the machine itself is moved.
  _homePosition = (_buttonRoot ? _buttonRoot : GetTransform())->GetLocalPosition();
}

void MergeMachinePrimer::WhenEnabled() {
  if (_primerButton) _primerButton->OnGloveEnter.AddUnique(*this, &MergeMachinePrimer::OnPress);
}

void MergeMachinePrimer::WhenDisabled() {
  if (_primerButton) _primerButton->OnGloveEnter.Remove(*this, &MergeMachinePrimer::OnPress);
}

void MergeMachinePrimer::ShowGlass(float amount) {
  if (_primeStateController) _primeStateController->SetPrimeState(amount);
}

// Powering down empties the glass, while powering up leaves it as it is. The machine powers the
// primer up in both PowerUp() and PrepareForPriming(), so a second call with the same value has to
// do no harm.
void MergeMachinePrimer::SetPoweredState(bool isPowered) {
  _isPoweredUp = isPowered;
  if (_primeStateController) _primeStateController->Init();
  if (!isPowered) ShowGlass(0.0f);
}

void MergeMachinePrimer::ForcePrimed() {
  // Priming again would switch the machine back to waiting for its throw, over a merge that has
  // begun; it also stops a charge routine that is still running from priming a second time.
  if (_isPrimed) return;
  _chargeRoutine.StopIfActive();
  _chargeRoutine = {};
  ShowGlass(1.0f);
  _isPrimed = true;
  _onPrimed.Raise();
}

void MergeMachinePrimer::OnPress() {
  if (!_isPoweredUp) return;
  // The charge goes in before the routine starts, because a pass that finds none left ends at
  // once.
  _currentCharge += _chargeOnPress;
  if (!_chargeRoutine) _chargeRoutine = GlobalCoroutineContainer::AddThread(C_Charge(), this);
  // A press during the button's return stops that movement first; otherwise two routines would set
  // its position in the same frames.
  _depressRoutine.StopIfActive();
  if (_primeStateController) _primeStateController->OnButton();
  _depressRoutine = GlobalCoroutineContainer::AddThread(C_Depress(), this);
  if (_primeSoundEffect) _primeSoundEffect->PlayOnSelf();
}

// Drains the charge every frame and shows the rest on the glass. If a press were worth 0.3 and the
// decay were 0.1 a second, one press would last 3 seconds, so presses have to come faster than
// they drain. The charge is used directly as the glass amount, which SetRebuild() clamps to 0 to
// 1: with a maximum above 1 the glass looks full before the primer is primed.
Routine MergeMachinePrimer::C_Charge() {
  // Ends as soon as the primer is primed, by whatever means, so that it writes no more charge.
  while (!_isPrimed) {
    _currentCharge -= _chargeDecaySpeed * Time::Delta();
    if (_currentCharge <= 0.0f) {
      _currentCharge = 0.0f;
      ShowGlass(0.0f);
      break;
    }
    if (_currentCharge >= _maxCharge) {
      // The flag is set and the handle emptied before the event goes out. A listener that calls
      // ForcePrimed() is then turned back at once, instead of stopping this routine from within
      // itself.
      _isPrimed = true;
      ShowGlass(1.0f);
      _chargeRoutine = {};
      _onPrimed.Raise();
      co_return;
    }
    ShowGlass(_currentCharge);
    co_yield Wait::NextFrame();
  }
  // An empty handle is what lets the next press start a new routine.
  _chargeRoutine = {};
}

Routine MergeMachinePrimer::C_Depress() {
  if (!_buttonRoot) co_return;
  // The goal is given as a world position, and the way back is then run in local space, so the
  // button stays with a machine that moves meanwhile. A return duration of 0 skips the loop, and
  // with it the division, and puts the button straight home.
  if (_pushedGoal) _buttonRoot->SetPosition(_pushedGoal->GetPosition());
  const Vec3 pushed = _buttonRoot->GetLocalPosition();
  for (float elapsed = 0.0f; elapsed < _returnDuration; elapsed += Time::Delta()) {
    _buttonRoot->SetLocalPosition(Lerp(pushed, _homePosition, elapsed / _returnDuration));
    co_yield Wait::NextFrame();
  }
  _buttonRoot->SetLocalPosition(_homePosition);
}

// --- The lid ---

void ToggleRotationObject::WhenWoken() {
  // The starting pose is set without raising onOpen or onClose; those belong to a finished turn.
  _currentState = _initialState;
  _goalState = _initialState;
  const Ref<Transform> root = _root ? _root : GetTransform();
  if (_currentState == State::Open && _openTransform) {
    root->SetRotation(_openTransform->GetRotation());
  } else if (_currentState == State::Closed && _closedTransform) {
    root->SetRotation(_closedTransform->GetRotation());
  }
}

void ToggleRotationObject::SetState(State state) {
  // Compared with the goal, not the state reached, so repeating a request doesn't restart a turn
  // that is under way. The opposite request does take over, and turns back from the present angle.
  if (state == _goalState) return;
  _activeRoutine.StopIfActive();
  _goalState = state;
  _activeRoutine = GlobalCoroutineContainer::AddThread(C_Turn(), this);
}

Routine ToggleRotationObject::C_Turn() {
  const Ref<Transform> goal = _goalState == State::Open ? _openTransform : _closedTransform;
  if (!goal) co_return;
  const Ref<Transform> root = _root ? _root : GetTransform();
  for (;;) {
    const Quat before = root->GetRotation();
    // Each frame covers a share of the angle that is left, so the lid slows down towards its goal.
    // At speed 5 and frames of 0.02 seconds that share is a tenth: 90 degrees left become 81, then
    // about 73. It would never quite arrive, hence the threshold below.
    root->SetRotation(Lerp(before, goal->GetRotation(), Time::Delta() * _transitionSpeed));
    if (Angle(before, goal->GetRotation()) < kArrivedDegrees) {
      _currentState = _goalState;
      (_goalState == State::Closed ? onClose : onOpen).Raise();
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

// --- The machine ---

void MergeMachine::WhenEnabled() {
  if (_knifeSwitch) {
    _knifeSwitch->SwitchUp.AddUnique(*this, &MergeMachine::OnKnifeSwitchUp);
    _knifeSwitch->SwitchDown.AddUnique(*this, &MergeMachine::OnKnifeSwitchDown);
    _knifeSwitch->HardSetUp();
    // The switch stays out of reach until the primer's event frees it.
    SetSwitchGrabbable(false);
  } else {
    Log::Error("Null Knife Switch On: {}", GetSceneObject()->GetPath());
  }
  if (!_primer) {
    Log::Error("Null Primer on: {}", GetSceneObject()->GetPath());
    return;
  }
  // Sets up the glass and shows it empty before the machine starts to listen for priming.
  _primer->SetPoweredState(false);
  _primer->SubscribeOnPrimed(*this, &MergeMachine::PrimerOnPrimed);
}

void MergeMachine::WhenDisabled() {
  if (_knifeSwitch) {
    _knifeSwitch->SwitchUp.Remove(*this, &MergeMachine::OnKnifeSwitchUp);
    _knifeSwitch->SwitchDown.Remove(*this, &MergeMachine::OnKnifeSwitchDown);
  }
  if (_primer) _primer->UnsubscribeOnPrimed(*this, &MergeMachine::PrimerOnPrimed);
}

// Without a primer the machine never counts as primed, so a throw blows the connection.
bool MergeMachine::IsPrimed() const { return _primer && _primer->IsPrimed(); }

void MergeMachine::SetAnimatorState(States state) {
  if (_stateController) _stateController->SetState(state);
}

void MergeMachine::SetSwitchGrabbable(bool grabbable) {
  if (!_knifeSwitch) return;
  if (const Ref<VPObject> object = _knifeSwitch->GetBaseObjSafe()) object->ungrabbable = !grabbable;
}

void MergeMachine::PowerUp() {
  if (_primer) _primer->SetPoweredState(true);
  if (_primerFxState) _primerFxState->SetState(FxStateComponent::State::Waiting);
  if (_connectivityModule) _connectivityModule->PowerUp();
}

void MergeMachine::PrepareForPriming() {
  if (_primerFxState) _primerFxState->SetState(FxStateComponent::State::Attention, true);
  if (_primer) _primer->SetPoweredState(true);
  if (_primerLidObject) _primerLidObject->SetState(ToggleRotationObject::State::Open);
  SetAnimatorState(States::Priming);
}

void MergeMachine::ForcePrimed() {
  if (_primer) _primer->ForcePrimed();
}

// Reached by a full charge and by ForcePrimed() alike, so both ways leave the machine in the same
// condition.
void MergeMachine::PrimerOnPrimed() {
  EnableSwitch();
  SetAnimatorState(States::ReadyForSwitch);
  if (_primerFxState) _primerFxState->SetState(FxStateComponent::State::Success);
}

void MergeMachine::EnableSwitch() {
  SetSwitchGrabbable(true);
  if (_switchFxState) _switchFxState->SetState(FxStateComponent::State::Attention, true);
}

void MergeMachine::OnKnifeSwitchDown() {
  // A throw during the blown phase is ignored, so that two of these routines can't overlap.
  if (_inSwitchBlownRoutine) return;
  if (const Ref<VPObject> object = _knifeSwitch ? _knifeSwitch->GetBaseObjSafe() : nullptr) {
    object->DropMe();
  }
  SetSwitchGrabbable(false);
  // The connection is attempted only when the machine is primed, as the test stops at the first
  // failure. A machine without a connectivity module needs nothing but the priming. After a good
  // throw the switch stays ungrabbable.
  if (!IsPrimed() || (_connectivityModule && !_connectivityModule->TryMakeConnection())) {
    GlobalCoroutineContainer::AddThread(C_SwitchBlown(), this);
    return;
  }
  _isActivated = true;
  SetAnimatorState(States::Merging);
  if (_switchFxState) _switchFxState->SetState(FxStateComponent::State::Success);
  VPParticleManager::PlayParticle(this, ParticleTypes::Confetti,
                                  _knifeSwitch->GetTransform()->GetPosition());
}

Routine MergeMachine::C_SwitchBlown() {
  _inSwitchBlownRoutine = true;
  float remaining = Random::Range(_blownTimerRange.x, _blownTimerRange.y);
  if (_stateController) _stateController->SetConnectionBlown();
  if (_knifeSwitch) {
    VPParticleManager::PlayParticle(this, ParticleTypes::Lightning,
                                    _knifeSwitch->GetTransform()->GetPosition());
  }
  // Forced, because the light may still show Failed from an earlier blown throw, and its sound
  // would then not play again.
  if (_switchFxState) _switchFxState->SetState(FxStateComponent::State::Failed, true, true);
  while (remaining > 0.0f) {
    co_yield Wait::NextFrame();
    remaining -= Time::Delta();
  }
  // The primed flag isn't touched, so another throw needs no new charge. The routine's own flag is
  // cleared last: a SwitchDown raised while the lever is being put back would still be ignored.
  SetSwitchGrabbable(true);
  if (_knifeSwitch) _knifeSwitch->HardSetUp();
  _inSwitchBlownRoutine = false;
}

void MergeMachine::OnUnplugged() {
  if (_stateController) _stateController->SetUnplugged();
}

// Puts the animator in the same state as a finished merge, but also powers down the connectivity
// module, which OnMergeComplete() leaves running.
void MergeMachine::ConnectionLost() {
  SetAnimatorState(States::MergeComplete);
  if (_connectivityModule) _connectivityModule->PowerDown();
}

void MergeMachine::OnMergeComplete() { SetAnimatorState(States::MergeComplete); }

}  // namespace vp
