/*
 * Runs one covering or uncovering animation with its waits, and tracks which state the view is in.
 * RunTransition starts an outer routine that sets the first look, waits, runs the subclass's
 * animation and waits again. The lerp version turns elapsed time into a single number from the
 * curve and leaves drawing it to its subclass.
 */
#include "game/shell/menus/transitions/base_transition.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/transitions/transition_controller.h"

namespace vp::Vennport::Transitions {

VP_DESCRIBE(BaseTransition, Component) { VP_FIELDS(_root); }

void BaseTransition::Init(TransitionController& controller) { Controller = controller; }

void BaseTransition::SetTransitionActive(bool isActive) {
  if (!isActive) running.StopIfActive();
  _root->SetActive(isActive);
}

RoutineHandle BaseTransition::RunTransition(std::shared_ptr<TransitionArgs> args,
                                            bool isTransitionOut) {
  running =
      GlobalCoroutineContainer::AddThread(C_Internal_RunTransition(args, isTransitionOut), *this);
  return running;
}

Routine BaseTransition::C_Internal_RunTransition(std::shared_ptr<TransitionArgs> args,
                                                 bool isTransitionOut) {
  // Set before the first wait, so that the starting look stands through it.
  InitializeState(*args, isTransitionOut);
  _currentState = isTransitionOut ? State::MovingOut : State::MovingIn;

  // With a padding of 0.1, a duration of 0.5 and a hold of 0.2, a transition out waits 0.1 before
  // the animation and 0.2 after it; a transition in swaps the two.
  const float before = isTransitionOut ? args->Padding : args->Hold;
  if (before > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(before, *this);
  co_yield GlobalCoroutineContainer::AddThread(C_RunTransition(args, isTransitionOut), *this);
  const float after = isTransitionOut ? args->Hold : args->Padding;
  if (after > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(after, *this);

  _currentState = isTransitionOut ? State::IdleOut : State::Idle;
  // The arguments may be used for another run, which must not inherit these callbacks.
  args->ClearCallbacks();
  running = nullptr;
}

VP_DESCRIBE(BaseLerpTransition, BaseTransition) {}

void BaseLerpTransition::InitializeState(const TransitionArgs& args, bool isTransitionOut) {
  SetArgs(args);
  UpdateTransitionTime(isTransitionOut ? 0.0f : 1.0f);
}

Routine BaseLerpTransition::C_RunTransition(std::shared_ptr<TransitionArgs> args,
                                            bool isTransitionOut) {
  SetArgs(*args);
  const auto callbacks = args->TransitionCallbacks;  // a callback may change the list
  const float duration = args->Duration;
  float timer = 0.0f;
  // The look is set at least once, even for a duration of 0, where the fraction is 1 straight
  // away. The loop ends only when the timer has passed the duration: with 0.5, a timer of 0.48
  // goes round again and 0.52 is the last step, so callbacks placed at 1 are reached.
  do {
    timer += Time::Delta();
    const float fraction = duration > 0.0f ? timer / duration : 1.0f;
    for (const auto& callback : callbacks) callback->Evaluate(fraction);
    UpdateTransitionTime(args->Curve.Evaluate(isTransitionOut ? fraction : 1.0f - fraction));
    co_yield Wait::NextFrame();
  } while (timer <= duration);
}

}  // namespace vp::Vennport::Transitions
