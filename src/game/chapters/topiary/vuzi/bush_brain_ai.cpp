#include "game/chapters/topiary/vuzi/bush_brain_ai.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BushBrainAI, Component) { VP_FIELDS(sculptAttackEvent); }

}  // namespace vp
