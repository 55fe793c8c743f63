#pragma once

#include "engine/ui/ui_rect.h"

namespace vp {

class Camera;
class Graphic;

/// Layers the graphics at and below its object: children over their parents, and later siblings
/// over earlier ones.
class Canvas final : public Component {
 public:
  enum class Mode {
    World,   ///< Where its transform puts it.
    Screen,  ///< Over the finished picture, with positions in pixels from the bottom left.
  };

  /// Graphics adopt it when they are enabled.
  Mode mode = Mode::World;
  /// A higher order goes on top of other canvases; among equals, the nearer one does.
  int sortingOrder = 0;
  /// The camera that screen points refer to; the main camera while there is none.
  Ref<Camera> eventCamera;

  /// The active and enabled ones, in no particular order.
  static const std::vector<Ref<Canvas>>& GetEnabled();

  /// The active and enabled graphics that belong to no canvas further down, bottom first.
  void VisitGraphics(FunctionRef<void(Graphic&)> visit) const;

 private:
  VP_DESCRIBED(Canvas);

  void WhenEnabled() override;
  void WhenDisabled() override;
};
VP_ENUM(Canvas::Mode, World, Screen);

/// Finds the graphics under a point, on the canvas of its object or the nearest one above.
class GraphicRayCaster final : public Component {
 public:
  struct Hit {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Vec3 point;  ///< In the world, or in pixels on a screen canvas.
  };

  /// The ray targets whose rectangles hold the point, topmost first. A world canvas takes the point
  /// through its event camera, and has no hits without a camera.
  std::vector<Hit> Raycast(Vec2 screenPoint) const;
  /// The same along a ray.
  std::vector<Hit> Raycast(const Ray& ray) const;

 private:
  VP_DESCRIBED(GraphicRayCaster);
};

}  // namespace vp
