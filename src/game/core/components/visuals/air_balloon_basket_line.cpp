/*
 * Every frame, four two-point lines are stretched from the corners of one object to the matching
 * corners of another, so they follow both. One helper places both ends of a line, and the two
 * signs passed to it pick the corner.
 */
#include "game/core/components/visuals/air_balloon_basket_line.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"

namespace vp {

VP_DESCRIBE(AirBalloonBasketLine, Component) {
  VP_FIELDS(basket, balloon, basketYOffset, basketXZOffset, balloonYOffset, balloonXZOffset, line1,
            line2, line3, line4);
}

void AirBalloonBasketLine::WhenStarted() {
  for (Ref<LineRenderer> line : {line1, line2, line3, line4}) line->SetPositionCount(2);
}

void AirBalloonBasketLine::EveryFrame() {
  DrawRope(*line1, -1.0f, -1.0f);
  DrawRope(*line2, 1.0f, -1.0f);
  DrawRope(*line3, -1.0f, 1.0f);
  DrawRope(*line4, 1.0f, 1.0f);
}

// With the default offsets, signs (-1, 1) join (-0.255, 0.7, 0.255) on the basket to (-0.45,
// -6.15, 0.45) on the balloon.
void AirBalloonBasketLine::DrawRope(LineRenderer& line, float signX, float signZ) const {
  const Vec3 basketOffset(signX * basketXZOffset, basketYOffset, signZ * basketXZOffset);
  const Vec3 balloonOffset(signX * balloonXZOffset, balloonYOffset, signZ * balloonXZOffset);
  line.SetPosition(0, VPTransform(*basket->GetTransform()).TransformPoint(basketOffset));
  line.SetPosition(1, VPTransform(*balloon->GetTransform()).TransformPoint(balloonOffset));
}

}  // namespace vp
