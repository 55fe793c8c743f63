#pragma once

#include <map>

#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/shell/menus/transitions/base_transition.h"

namespace vp::Vennport::Transitions {

/// Runs the screen transitions, one at a time, in front of the active camera.
class TransitionController final : public Component {
 public:
  using Style = BaseTransition::Style;

  /// Interrupts the running transition. Null arguments stand for new ones; a style that has no
  /// transition throws.
  RoutineHandle RunTransition(Style style, std::shared_ptr<TransitionArgs> args,
                              bool isTransitionOut);
  /// As dialogue asks for one.
  RoutineHandle RunScriptedTransition(Style style, bool isTransitionOut, float duration,
                                      Color color);
  /// Shows at once the look with which that direction starts: false covers the view.
  void HardSetToState(Style style, std::shared_ptr<TransitionArgs> args, bool isOut);

  /// An absent camera is ignored.
  void SetTransitionCamera(Ref<Camera> transitionCamera);
  void RefreshTransitionPlacement();

  BaseTransition::State GetCurrentTransitionState() const;
  bool IsInTransition() const { return _isInTransition; }
  /// From the start of any transition until a transition in has ended.
  bool IsTransitionedOut() const;
  /// Empty for a style that has none.
  static Ref<BaseTransition> GetTransition(Style style);

 private:
  VP_DESCRIBED(TransitionController);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void OnMainCameraChanged();

  /// Stops whatever runs, and shows the transition of that style.
  void SwitchTo(Style style);
  Routine C_RunTransition(std::shared_ptr<TransitionArgs> args, bool isTransitionOut);

  static std::map<Style, Ref<BaseTransition>> _transitionDictionary;

  Ref<SceneObject> _root;
  std::vector<Ref<BaseTransition>> _allTransitions;

  Ref<BaseTransition> _activeTransition;
  Ref<Camera> _activeCamera;
  RoutineHandle running;
  DgActionSubscriptionGroup dgSubscriptions;
  bool _isInTransition = false;
};

}  // namespace vp::Vennport::Transitions
