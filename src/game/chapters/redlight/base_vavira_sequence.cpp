/*
 * Describes BaseVaviraSequence to the engine, with no fields or operations.
 */
#include "game/chapters/redlight/base_vavira_sequence.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BaseVaviraSequence, VPSequenceBigCoroutine) {}

}  // namespace vp
