#include "game/enemies/larvae/invasion/interior_larvae_brain.h"

#include "engine/content/describe.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

namespace vp {

VP_DESCRIBE(InteriorLarvaeBrain, Component) { VP_FIELDS(baseBrain, body); }

}  // namespace vp
