/*
 * Builds transition arguments and fires their callbacks, each at most once, when the animation's
 * fraction reaches the callback's time.
 */
#include "game/shell/menus/transitions/transition_args.h"

#include "engine/content/describe.h"

namespace vp::Vennport::Transitions {

VP_DESCRIBE(TransitionArgs) { VP_FIELDS(Hold, Padding, Duration, Color, Curve); }

bool TransitionArgs::Callback::Evaluate(float t) {
  if (_isCalled) return true;
  if (t < _t) return false;
  // Set before the call, so a function that leads back into Evaluate is not called a second time.
  _isCalled = true;
  if (_onTransitionCallback) _onTransitionCallback();
  return true;
}

std::shared_ptr<TransitionArgs> TransitionArgs::Default() {
  const auto args = std::make_shared<TransitionArgs>();
  args->Hold = 0.2f;
  args->Padding = 0.2f;
  args->Duration = 0.7f;
  return args;
}

void TransitionArgs::AddCallback(Callback callback) {
  TransitionCallbacks.push_back(std::make_shared<Callback>(std::move(callback)));
}

}  // namespace vp::Vennport::Transitions
