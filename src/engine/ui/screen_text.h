#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/ui_rect.h"

namespace vp {

class Font;

/// Labels over the picture that last one frame, for developers' read-outs.
namespace ScreenText {

/// `position` is in pixels from the screen's bottom left, and `anchor` names the point of the label
/// that lies there. `fontSize` is in pixels.
void Draw(Vec2 position, std::string_view text, float fontSize, Color color,
          Alignment anchor = Alignment::TopLeft, Ref<Font> font = nullptr);

}  // namespace ScreenText
}  // namespace vp
