#include "game/characters/razoze/razoze.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(Razoze, VPObjectBehavior) { VP_FIELDS(dialogue); }

}  // namespace vp
