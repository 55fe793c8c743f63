#pragma once

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "support/world_test.h"

namespace vp {

/// A small square screen, and a main camera at the origin that sees 90 degrees against black.
class PictureTest : public WorldTest {
 protected:
  static constexpr int kSize = 64;

  PictureTest() {
    Screen::SetSize({kSize, kSize});
    LoadObjects(R"({"name": "Eye", "tag": "MainCamera",
                    "components": {"Camera": {"fieldOfView": 90, "clear": "Color"}}})");
  }
  ~PictureTest() override { Graphics::DetachContext(); }

  /// The colour at which a point of the world shows.
  static Vec3 ColorAt(const Bitmap& picture, Vec3 point) {
    const Vec2Int pixel = FloorToInt(Camera::GetMain()->WorldToScreen(point).XY());
    return picture.GetPixel(pixel.x, pixel.y).Rgb();
  }
  static Vec3 ColorAhead() { return ColorAt(Graphics::Capture(), Vec3::Forward()); }
};

}  // namespace vp
