#include "game/chapters/redlight/arena_admittance_sequence.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ArenaAdmittanceSequence, VPScriptedSequence) { VP_FIELDS(onProgress); }

}  // namespace vp
