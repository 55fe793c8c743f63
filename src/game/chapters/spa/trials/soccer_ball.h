#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Marks the stadium's soccer ball, which Wheelers chase and count as an important hit.
class SoccerBall final : public Component {
 private:
  VP_DESCRIBED(SoccerBall);
};

}  // namespace vp
