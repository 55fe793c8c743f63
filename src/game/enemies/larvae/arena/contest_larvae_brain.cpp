#include "game/enemies/larvae/arena/contest_larvae_brain.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

namespace vp {

VP_DESCRIBE(ContestLarvaeBrain, Component) { VP_FIELDS(baseBrain, body); }

}  // namespace vp
