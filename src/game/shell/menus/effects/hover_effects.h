#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {
class Graphic;
}

namespace vp::Vennport::Menus {

/// Highlights a selectable while the pointer rests on it.
class BaseHoverEffectBehaviour : public Component {
 public:
  virtual void Init() = 0;
  virtual void SetHover(bool isHovered) = 0;
};

class HoverEffectCollection final : public BaseHoverEffectBehaviour {
 public:
  void Init() override;
  void SetHover(bool isHovered) override;

 private:
  VP_DESCRIBED(HoverEffectCollection);

  std::vector<Ref<BaseHoverEffectBehaviour>> _hoverEffects;
};

class ColorChangeHoverEffect final : public BaseHoverEffectBehaviour {
 public:
  void Init() override { SetHover(false); }
  void SetHover(bool isHovered) override;

 private:
  VP_DESCRIBED(ColorChangeHoverEffect);

  Ref<Graphic> _graphic;
  Color _hoverColor = Color::White();
  Color _defaultColor = Color::White();
};

/// An effect with a second state, by which a toggle marks its chosen value.
class BaseHoverAndAltEffectBehaviour : public BaseHoverEffectBehaviour {
 public:
  void Init() override { Refresh(_isHovered, _isAltActive); }
  void SetHover(bool isHovered) override { Refresh(_isHovered = isHovered, _isAltActive); }
  void SetAltState(bool isActive) { Refresh(_isHovered, _isAltActive = isActive); }

 protected:
  virtual void Refresh(bool isHovered, bool isAltActive) = 0;

 private:
  bool _isHovered = false;
  bool _isAltActive = false;
};

/// A text is also set in bold capitals, and underlined in the second state.
class TwoStateColorChangeHoverEffect final : public BaseHoverAndAltEffectBehaviour {
  VP_DESCRIBED(TwoStateColorChangeHoverEffect);

  void Refresh(bool isHovered, bool isAltActive) override;

  Ref<Graphic> _graphic;
  Color _defaultColor = Color::White();
  Color _hoveredColor = Color::White();
  Color _altColor = Color::White();
  Color _altHoveredColor = Color::White();
};

}  // namespace vp::Vennport::Menus
