#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/object.h"

namespace vp::Vennport::Transitions {

/// How a transition looks and how long it takes, in scaled seconds. Out runs padding, animation and
/// hold; in runs hold, animation and padding. Shared by `shared_ptr`, and reusable.
struct TransitionArgs {
  /// A function to call once, at a fraction of the animation.
  class Callback {
   public:
    Callback(float t, std::function<void()> onTransitionCallback)
        : _t(t), _onTransitionCallback(std::move(onTransitionCallback)) {}

    /// Calls the function if `t` has reached its time. True once it has been called.
    bool Evaluate(float t);

   private:
    float _t;
    std::function<void()> _onTransitionCallback;
    bool _isCalled = false;
  };

  /// Spent covered.
  float Hold = 0.1f;
  /// Spent uncovered.
  float Padding = 0.0f;
  float Duration = 0.5f;
  vp::Color Color = vp::Color::Black();
  /// From 0, uncovered, to 1, covered.
  vp::Curve Curve = vp::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  /// Dropped at the end of a run.
  std::vector<std::shared_ptr<Callback>> TransitionCallbacks;

  /// New arguments for a slightly slower transition than the constructor's.
  static std::shared_ptr<TransitionArgs> Default();

  bool HasCallbacks() const { return !TransitionCallbacks.empty(); }
  void AddCallback(Callback callback);
  void ClearCallbacks() { TransitionCallbacks.clear(); }

  VP_DESCRIBED(TransitionArgs);
};

}  // namespace vp::Vennport::Transitions
