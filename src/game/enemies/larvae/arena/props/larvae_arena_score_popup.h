#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class Text;

/// Points that float up from a contestant, face the player and fade out.
class LarvaeArenaScorePopup final : public Component {
 public:
  /// The handle of its climb; at its end the popup is inactive.
  RoutineHandle Initialize(Vec3 spawnPosition, Color color, std::string text);

  float lifespan = 1.5f;       // seconds
  float travelUpSpeed = 1.5f;  // metres a second

 private:
  VP_DESCRIBED(LarvaeArenaScorePopup);

  Routine C_Climb(Vec3 start, Color color);

  Ref<Text> textMesh;
  Curve opacityCurve = Curve({{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});  // alpha over 0..1
};

}  // namespace vp
