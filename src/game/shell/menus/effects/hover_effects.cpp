/*
 * Turns hover changes into colours on a graphic, either directly or through a collection that
 * hands each call to its effects. A collection is an effect itself, so collections can be nested.
 */
#include "game/shell/menus/effects/hover_effects.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/scene/hierarchy_helpers.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(HoverEffectCollection, Component) { VP_FIELDS(_hoverEffects); }

void HoverEffectCollection::Init() {
  for (Ref<BaseHoverEffectBehaviour> effect : _hoverEffects) {
    if (effect) {
      effect->Init();
    } else {
      // An empty entry is logged here, with its place in the hierarchy, and then passed over
      // silently by SetHover.
      Log::Info("Null Hover: {}", ZoExtensions::GetFullHierarchyAsString(*this));
    }
  }
}

void HoverEffectCollection::SetHover(bool isHovered) {
  for (Ref<BaseHoverEffectBehaviour> effect : _hoverEffects) {
    if (effect) effect->SetHover(isHovered);
  }
}

VP_DESCRIBE(ColorChangeHoverEffect, Component) { VP_FIELDS(_graphic, _hoverColor, _defaultColor); }

void ColorChangeHoverEffect::SetHover(bool isHovered) {
  _graphic->SetColor(isHovered ? _hoverColor : _defaultColor);
}

VP_DESCRIBE(TwoStateColorChangeHoverEffect, Component) {
  VP_FIELDS(_graphic, _defaultColor, _hoveredColor, _altColor, _altHoveredColor);
}

// The base class keeps both flags and passes them together whenever either is set, so the look
// depends on nothing that was shown before.
void TwoStateColorChangeHoverEffect::Refresh(bool isHovered, bool isAltActive) {
  if (!_graphic) return;
  const Color atRest = isAltActive ? _altColor : _defaultColor;
  const Color hovered = isAltActive ? _altHoveredColor : _hoveredColor;
  _graphic->SetColor(isHovered ? hovered : atRest);

  // Graphics that are not text get the colour alone.
  if (const Ref<Text> text = _graphic.As<Text>()) {
    const FontStyle mark = isAltActive ? FontStyle::Underline : FontStyle::Normal;
    text->SetFontStyle(FontStyle::Bold | FontStyle::UpperCase | mark);
  }
}

}  // namespace vp::Vennport::Menus
