#pragma once

#include "engine/scene/component.h"

namespace vp {
class EnvironmentProperties;
}

namespace vp::Vennport::Menus {

class BaseView;

/// Loads the current milestone's scene in the background, unless the menu is a pause.
class MainMenuPreloader final : public Component {
  VP_DESCRIBED(MainMenuPreloader);

  void WhenEnabled() override;
};

/// Replaces the fog, sky and light of the player's surroundings by the menu's own.
class MainMenuEnvironmentController final : public Component {
  VP_DESCRIBED(MainMenuEnvironmentController);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<EnvironmentProperties> _environmentProperties;
};

/// A hidden part of a view, which shuts again whenever the view closes.
class SecretMenuParent final : public Component {
 public:
  void SetOpen() { Show(true); }

 private:
  VP_DESCRIBED(SecretMenuParent);

  void WhenWoken() override;
  void Show(bool isOpened);

  Ref<SceneObject> _root;
  Ref<BaseView> _parentView;
  bool _isOpened = false;
};

}  // namespace vp::Vennport::Menus
