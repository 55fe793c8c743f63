/*
 * Draws labels by bringing each caller's coordinates into pixels from the bottom left, with y
 * upward, which is what Draw takes. The two screen variants flip y, while the world variant takes
 * its pixel from the camera and adds the offset as it is.
 */
#include "game/core/rendering/debug_text.h"

#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/ui/font.h"
#include "engine/ui/screen_text.h"

namespace vp::ZoUtil {
namespace {

void Draw(Vec2 fromBottomLeft, std::string_view text, int fontSize, Color color, Alignment anchor,
          std::string_view font = {}) {
  // Without a font name, a null font is passed on.
  const Ref<Font> loaded =
      font.empty() ? nullptr : Content::Load<Font>(fmt::format("Fonts/{}", font));
  ScreenText::Draw(fromBottomLeft, text, static_cast<float>(fontSize), color, anchor, loaded);
}

}  // namespace

void DrawText(Vec2 position, std::string_view text, int fontSize, Color fontColor,
              std::string_view font) {
  const float height = Screen::GetSize().ToFloat().y;
  // On a screen 1080 pixels high, y = 100 becomes 980.
  Draw({position.x, height - position.y}, text, fontSize, fontColor, Alignment::TopLeft, font);
}

void DrawCenteredText(Vec2 offset, std::string_view text, int fontSize, Color fontColor,
                      std::string_view font) {
  const Vec2 center = Screen::GetSize().ToFloat() * 0.5f;
  // On a 1920 by 1080 screen, an offset of (0, 100) lands at (960, 440), below the centre.
  Draw(center + Vec2(offset.x, -offset.y), text, fontSize, fontColor, Alignment::Center, font);
}

void DrawTextAtWorldPosition(Vec3 worldPt, std::string_view text, int fontSize, Color fontColor,
                             Ref<Camera> cam, Vec2 offset) {
  if (cam)
    Draw(cam->WorldToScreen(worldPt).XY() + offset, text, fontSize, fontColor, Alignment::Center);
}

}  // namespace vp::ZoUtil
