#pragma once

#include "game/shell/menus/context/base_view.h"

namespace vp {
class VPMusicEvent;
}

namespace vp::Vennport::Menus {

/// The menu's front page. Of its three ways into the game it offers the one that fits.
class MenuLandingView final : public BaseView {
  VP_DESCRIBED(MenuLandingView);

  void Internal_Init() override;
  Ref<SceneObject> ChooseButton() const;

  Ref<SceneObject> _firstTimeButton;
  Ref<SceneObject> _continueGameButton;
  Ref<SceneObject> _returnFromMenuButton;
  Ref<VPMusicEvent> _firstTimeMenuMusic;
};

}  // namespace vp::Vennport::Menus
