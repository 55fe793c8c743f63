/*
 * Picks a transition by style, runs it and keeps at most one showing. Each run goes through
 * SwitchTo, which stops and hides the previous transition, and then a global routine waits for the
 * new one to finish. The shared root stays active after a transition out, to keep the view
 * covered, and is switched off after a transition in. Camera changes and the start of each render
 * are passed on to the active transition alone.
 */
#include "game/shell/menus/transitions/transition_controller.h"

#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp::Vennport::Transitions {
namespace {

constexpr float kScriptedPadding = 0.1f;

const VPCustomDialogueActionHandle cda_RunTransition("Transitions_RunTransition",
                                                     "Run a transition (fade in, out, etc.)",
                                                     EnumCdaArg<BaseTransition::Style>("Style"),
                                                     BoolCdaArg("Is Transition Out"),
                                                     FloatCdaArg("Duration"), ColorCdaArg("Color"));

}  // namespace

VP_DESCRIBE(TransitionController, Component) {
  VP_FIELDS(_root, _allTransitions);
  VP_OPERATIONS(RunScriptedTransition);
  VP_READOUT("IsInTransition", self.IsInTransition());
  VP_READOUT("IsTransitionedOut", self.IsTransitionedOut());
}

std::map<BaseTransition::Style, Ref<BaseTransition>> TransitionController::_transitionDictionary;

void TransitionController::WhenWoken() {
  // The dictionary is static, so entries left by an earlier controller must go before this one
  // adds its own.
  _transitionDictionary.clear();
  for (Ref<BaseTransition> transition : _allTransitions) {
    // The first transition of a style wins, as emplace does not replace an entry. A duplicate is
    // neither initialised nor hidden here.
    if (!_transitionDictionary.emplace(transition->GetMyStyle(), transition).second) {
      Log::Warning("Duplicate Transition Implementation for style: {0} is ignored",
                   transition->GetMyStyle());
      continue;
    }
    transition->Init(*this);
    transition->SetTransitionActive(false);
  }
  Frame::OnBeginRender().Add(*this, &TransitionController::RefreshTransitionPlacement);
}

void TransitionController::WhenStarted() {
  // The subscription lasts until the controller is destroyed, not merely until it is disabled.
  dgSubscriptions.AddGlobalSubscription(
      cda_RunTransition, false, [this](const VPDialogueAction& action) {
        RunScriptedTransition(Style(action.enum1), action.bool1, action.float1, action.color1);
      });
}

void TransitionController::WhenDestroyed() { dgSubscriptions.UnsubscribeAll(); }

void TransitionController::WhenEnabled() {
  VPCameraAccess::OnMainCameraChanged.Add(*this, &TransitionController::OnMainCameraChanged);
  // The camera may have changed while nothing was listening, so the present one is fetched at
  // once.
  OnMainCameraChanged();
}

void TransitionController::WhenDisabled() {
  VPCameraAccess::OnMainCameraChanged.Remove(*this, &TransitionController::OnMainCameraChanged);
}

void TransitionController::OnMainCameraChanged() {
  SetTransitionCamera(VPCameraAccess::GetMainCamera());
}

void TransitionController::SetTransitionCamera(Ref<Camera> transitionCamera) {
  // With no main camera the last known one is kept.
  if (!transitionCamera) return;
  _activeCamera = transitionCamera;
  if (_activeTransition) _activeTransition->OnMainCameraUpdated(_activeCamera);
}

void TransitionController::RefreshTransitionPlacement() {
  if (_activeTransition) _activeTransition->RefreshCameraPlacement();
}

BaseTransition::State TransitionController::GetCurrentTransitionState() const {
  return _activeTransition ? _activeTransition->GetCurrentState() : BaseTransition::State::Idle;
}

// Tells whether the root is showing, so it is already true while a transition in either direction
// is running.
bool TransitionController::IsTransitionedOut() const { return _root->IsActiveSelf(); }

Ref<BaseTransition> TransitionController::GetTransition(Style style) {
  const auto entry = _transitionDictionary.find(style);
  return entry == _transitionDictionary.end() ? nullptr : entry->second;
}

void TransitionController::SwitchTo(Style style) {
  const Ref<BaseTransition> transition = GetTransition(style);
  // Checked before anything is stopped, so a missing style is reported while the present
  // transition is still untouched.
  if (!transition) Fail("Add a transition of the style {} to _allTransitions", style);
  if (_activeTransition) _activeTransition->SetTransitionActive(false);
  running.StopIfActive();
  // A routine that is stopped does not reach its own last lines, so the flag has to be cleared
  // here.
  _isInTransition = false;
  _root->SetActive(true);
  _activeTransition = transition;
  transition->SetTransitionActive(true);
}

RoutineHandle TransitionController::RunTransition(Style style, std::shared_ptr<TransitionArgs> args,
                                                  bool isTransitionOut) {
  if (!args) args = std::make_shared<TransitionArgs>();
  SwitchTo(style);
  // Inactive transitions are not told of camera changes, so this one may have missed some since it
  // last ran.
  _activeTransition->OnMainCameraUpdated(_activeCamera);
  // Sets the starting look right away, ahead of the same call in the transition's own routine.
  _activeTransition->InitializeState(*args, isTransitionOut);
  running = GlobalCoroutineContainer::AddGlobalThread(C_RunTransition(args, isTransitionOut));
  return running;
}

Routine TransitionController::C_RunTransition(std::shared_ptr<TransitionArgs> args,
                                              bool isTransitionOut) {
  _isInTransition = true;
  co_yield _activeTransition->RunTransition(args, isTransitionOut);
  // A finished transition in leaves the state at Idle and the root is hidden; a finished
  // transition out leaves IdleOut and the root stays. The routine runs globally, hence the test
  // that the root still exists.
  if (_root && GetCurrentTransitionState() == BaseTransition::State::Idle) _root->SetActive(false);
  _isInTransition = false;
  running = nullptr;
}

RoutineHandle TransitionController::RunScriptedTransition(Style style, bool isTransitionOut,
                                                          float duration, Color color) {
  const auto args = std::make_shared<TransitionArgs>();
  // Hold keeps its default of 0.1, so a scripted transition out with a duration of 1 takes about
  // 0.1 + 1 + 0.1 = 1.2 seconds.
  args->Padding = kScriptedPadding;
  args->Duration = duration;
  args->Color = color;
  return RunTransition(style, args, isTransitionOut);
}

void TransitionController::HardSetToState(Style style, std::shared_ptr<TransitionArgs> args,
                                          bool isOut) {
  // Stops a run that is still going, so that it cannot overwrite the look set next. No new routine
  // is started.
  SwitchTo(style);
  _activeTransition->InitializeState(args ? *args : TransitionArgs(), isOut);
}

}  // namespace vp::Vennport::Transitions
