#pragma once

#include "engine/ui/ui_rect.h"

namespace vp {

/// Arranges its active children that have a `UiRect` in rows, left to right and top to bottom,
/// within its own rectangle. It does so after `AfterFrame` of every frame in which it is enabled;
/// once disabled, it leaves them where they are.
class GridLayout final : public Component {
 public:
  Vec2 cellSize{100.0f, 100.0f};  ///< Every child gets this size.
  Vec2 spacing;
  int columns = 0;  ///< 0 for as many as fit.
  Alignment alignment = Alignment::TopLeft;

  void Arrange();

 private:
  VP_DESCRIBED(GridLayout);

  void WhenEnabled() override;
  void WhenDisabled() override;
};

}  // namespace vp
