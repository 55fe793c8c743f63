#pragma once

#include "engine/scene/component.h"

namespace vp::Vennport::Menus {

class BaseSelectable;
class BaseView;

/// Chooses the view with which a context opens. It may choose none.
class BaseStartingViewProvider : public Component {
 public:
  virtual Ref<BaseView> GetStartingView() const = 0;
};

class DirectStartingViewProvider final : public BaseStartingViewProvider {
 public:
  Ref<BaseView> GetStartingView() const override { return _startingView; }

 private:
  VP_DESCRIBED(DirectStartingViewProvider);

  Ref<BaseView> _startingView;
};

/// The health warning at boot, and the landing view once the menu has been opened from play.
class VPFirstTimeMenuStartingView final : public BaseStartingViewProvider {
 public:
  Ref<BaseView> GetStartingView() const override;

 private:
  VP_DESCRIBED(VPFirstTimeMenuStartingView);

  Ref<BaseView> _healthWarningView;
  Ref<BaseView> _landingView;
};

class BaseStartSelectableProvider : public Component {
 public:
  virtual Ref<BaseSelectable> GetStartSelectable() const = 0;
};

class DirectReferenceStartSelectableProvider final : public BaseStartSelectableProvider {
 public:
  Ref<BaseSelectable> GetStartSelectable() const override { return _startSelectable; }

 private:
  VP_DESCRIBED(DirectReferenceStartSelectableProvider);

  Ref<BaseSelectable> _startSelectable;
};

}  // namespace vp::Vennport::Menus
