#pragma once

#include <optional>

#include "game/shell/menus/pointers/menu_caster.h"

namespace vp {
class Canvas;
class LineRenderer;
}  // namespace vp

namespace vp::Vennport::Menus {

class BaseSelectable;

/// The pointer for a menu that stands in the game's world: a ray from the player's right hand, or
/// on a flat screen from the eye through the aim dot.
class InWorldMenuUser final : public Component {
 public:
  void Initialize();
  /// Leaves the hovered selectable as it is.
  void DeInitialize();

 private:
  VP_DESCRIBED(InWorldMenuUser);

  void WhenWoken() override;
  void WhenDestroyed() override { DeInitialize(); }
  void EveryFrame() override;
  void OnMainCameraChanged();
  void Hover(Ref<BaseSelectable> found);

  Ref<Canvas> _canvas;
  Ref<Transform> _castOriginParent;
  Ref<Transform> _castOrigin;
  Ref<Transform> _castEnd;
  Ref<LineRenderer> _castLineRenderer;

  std::optional<MenuCaster> _menuCaster;
  bool _isActive = false;
  bool _selectableIsActive = false;  // its context accepted _previousSelectable
  Ref<BaseSelectable> _previousSelectable;
};

}  // namespace vp::Vennport::Menus
