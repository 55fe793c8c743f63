#pragma once

#include "engine/scene/component.h"

namespace vp {

class LineRenderer;

/// Draws the four ropes from a basket's corners up to its balloon.
class AirBalloonBasketLine final : public Component {
  VP_DESCRIBED(AirBalloonBasketLine);

  void WhenStarted() override;
  void EveryFrame() override;
  void DrawRope(LineRenderer& line, float signX, float signZ) const;

  Ref<SceneObject> basket;
  Ref<SceneObject> balloon;
  // Metres, whatever the scale.
  float basketYOffset = 0.7f;
  float basketXZOffset = 0.255f;
  float balloonYOffset = -6.15f;
  float balloonXZOffset = 0.45f;
  Ref<LineRenderer> line1;
  Ref<LineRenderer> line2;
  Ref<LineRenderer> line3;
  Ref<LineRenderer> line4;
};

}  // namespace vp
