#pragma once

#include "engine/base/enum.h"
#include "engine/math/geometry.h"
#include "engine/scene/transform.h"

namespace vp {

/// Where content sits in a rectangle that it does not fill.
enum class Alignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};
VP_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The share of the spare room that lies to the left of the content, and the share above it.
constexpr Vec2 GetSpareShares(Alignment alignment) {
  return {float(ToInt(alignment) % 3) * 0.5f, float(ToInt(alignment) / 3) * 0.5f};
}

/// A rectangle in its object's local xy plane, seen from -z. The transform places it.
class UiRect final : public Component {
 public:
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};  ///< Where the object's origin lies: (0, 0) is the lower left corner.

  /// In local space.
  Rect GetRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

  /// Whether a ray in the world passes through it, from either side. `distance` is along the ray.
  bool Raycast(const Ray& ray, float& distance) const;

 private:
  VP_DESCRIBED(UiRect);
};

}  // namespace vp
