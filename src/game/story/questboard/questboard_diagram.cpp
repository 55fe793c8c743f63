/*
 * Describes the base types for quest sequences and diagrams, with their parents.
 */
#include "game/story/questboard/questboard_diagram.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BaseQuestboardSequence, VPSequenceBigCoroutine) {}

VP_DESCRIBE(QuestboardDiagram, Component) {}

}  // namespace vp
