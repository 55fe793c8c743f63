#include "game/chapters/spa/trials/soccer_ball.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(SoccerBall, Component) {}

}  // namespace vp
