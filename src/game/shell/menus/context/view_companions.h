#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace vp {
class Animator;
}

namespace vp::Vennport::Menus {

class BaseSelectable;
class BaseView;

/// Knows which selectables belong to a view.
class BaseViewSelectableManager : public Component {
 public:
  virtual std::vector<Ref<BaseSelectable>> GetViewSelectables() const = 0;
  virtual void Init(BaseView& view) = 0;
};

/// All below the view's root, inactive ones too.
class GetChildrenViewSelectableManager final : public BaseViewSelectableManager {
 public:
  std::vector<Ref<BaseSelectable>> GetViewSelectables() const override { return _selectables; }
  void Init(BaseView& view) override;

 private:
  VP_DESCRIBED(GetChildrenViewSelectableManager);

  std::vector<Ref<BaseSelectable>> _selectables;
};

/// Shows and hides a view's selectables.
class BaseViewSelectablesDisplay : public Component {
 public:
  RoutineHandle DisplayAllViewSelectables(bool isShowing, Ref<BaseViewSelectableManager> manager);

 protected:
  virtual Routine ShowSelectables(Ref<BaseViewSelectableManager> manager) = 0;
  virtual Routine HideSelectables(Ref<BaseViewSelectableManager> manager) = 0;

  /// Tells each in turn, with `gap` seconds after each if one is given, and waits for none of them.
  static Routine C_DisplayEach(Ref<BaseViewSelectableManager> manager, bool isShowing,
                               std::optional<float> gap);
};

class SimultaneousViewSelectablesDisplay final : public BaseViewSelectablesDisplay {
  VP_DESCRIBED(SimultaneousViewSelectablesDisplay);

  Routine ShowSelectables(Ref<BaseViewSelectableManager> manager) override;
  Routine HideSelectables(Ref<BaseViewSelectableManager> manager) override;
};

/// One after another.
class WaterfallViewSelectablesDisplay final : public BaseViewSelectablesDisplay {
  VP_DESCRIBED(WaterfallViewSelectablesDisplay);

  Routine ShowSelectables(Ref<BaseViewSelectableManager> manager) override;
  Routine HideSelectables(Ref<BaseViewSelectableManager> manager) override;

  // Seconds.
  float _timeBetweenShowing = 0.1f;
  float _timeBetweeenHiding = 0.05f;
};

/// Shows and hides a view's panel.
class BaseViewDisplayControl : public Component {
 public:
  RoutineHandle DisplayView();
  RoutineHandle HideView();

 protected:
  virtual Routine C_DisplayView() = 0;
  virtual Routine C_HideView() = 0;
};

/// By an animator, waiting for as long as the state that it enters lasts.
class AnimatorViewDisplayControl final : public BaseViewDisplayControl {
  VP_DESCRIBED(AnimatorViewDisplayControl);

  Routine C_DisplayView() override;
  Routine C_HideView() override { return C_Animate(false); }
  Routine C_Animate(bool doDisplay);

  Ref<Animator> _animator;
  float _speed = 1.0f;
};

}  // namespace vp::Vennport::Menus
