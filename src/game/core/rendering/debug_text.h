#pragma once

#include <string_view>

#include "engine/math/color.h"
#include "engine/scene/object.h"

namespace vp {
class Camera;
}

/// Labels over the picture that last one frame. Positions and sizes are pixels, and a font is named
/// by its asset in the content folder "Fonts".
namespace vp::ZoUtil {

/// `position` is the label's top left corner, from the screen's top left.
void DrawText(Vec2 position, std::string_view text, int fontSize, Color fontColor,
              std::string_view font = {});
/// Centred at `offset` from the screen's centre, y downward.
void DrawCenteredText(Vec2 offset, std::string_view text, int fontSize, Color fontColor,
                      std::string_view font);
/// Centred at `offset` from where the camera sees the point, y upward. Nothing without a camera.
void DrawTextAtWorldPosition(Vec3 worldPt, std::string_view text, int fontSize, Color fontColor,
                             Ref<Camera> cam, Vec2 offset = {});

}  // namespace vp::ZoUtil
