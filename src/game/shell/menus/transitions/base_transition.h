#pragma once

#include "engine/scene/component.h"
#include "game/shell/menus/transitions/transition_args.h"

namespace vp {
class Camera;
}

namespace vp::Vennport::Transitions {

class TransitionController;

/// One way of hiding the world. A transition out covers the view, and a transition in uncovers it.
class BaseTransition : public Component {
 public:
  enum class Style { Fade, Circle };
  enum class State {
    Idle,  ///< Uncovered.
    MovingIn,
    MovingOut,
    IdleOut,  ///< Covered.
  };

  virtual Style GetMyStyle() const = 0;
  virtual void Init(TransitionController& controller);
  virtual void OnMainCameraUpdated(Ref<Camera> /*newMainCam*/) {}
  virtual void RefreshCameraPlacement() {}
  /// Shows the look with which that direction starts.
  virtual void InitializeState(const TransitionArgs& args, bool isTransitionOut) = 0;

  State GetCurrentState() const { return _currentState; }
  Ref<TransitionController> GetController() const { return Controller; }
  /// Shows or hides it. Hiding stops it.
  void SetTransitionActive(bool isActive);
  RoutineHandle RunTransition(std::shared_ptr<TransitionArgs> args, bool isTransitionOut);

 protected:
  /// The animation alone, without hold and padding.
  virtual Routine C_RunTransition(std::shared_ptr<TransitionArgs> args, bool isTransitionOut) = 0;

 private:
  VP_DESCRIBED(BaseTransition);

  Routine C_Internal_RunTransition(std::shared_ptr<TransitionArgs> args, bool isTransitionOut);

  Ref<SceneObject> _root;

  Ref<TransitionController> Controller;
  State _currentState = State::Idle;
  RoutineHandle running;
};
VP_ENUM(BaseTransition::Style, Fade, Circle);
VP_ENUM(BaseTransition::State, Idle, MovingIn, MovingOut, IdleOut);

/// A transition whose look is one number: 0 is uncovered and 1 covered.
class BaseLerpTransition : public BaseTransition {
 public:
  void InitializeState(const TransitionArgs& args, bool isTransitionOut) override;

 protected:
  Routine C_RunTransition(std::shared_ptr<TransitionArgs> args, bool isTransitionOut) override;
  virtual void SetArgs(const TransitionArgs& args) = 0;
  virtual void UpdateTransitionTime(float t) = 0;

 private:
  VP_DESCRIBED(BaseLerpTransition);
};

}  // namespace vp::Vennport::Transitions
