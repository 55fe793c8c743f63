/*
 * Delivers a flag to its diagram through the board; without a class or a matching diagram, the
 * flag is dropped.
 */
#include "game/story/questboard/questboard_flag.h"

#include "game/story/questboard/questboard.h"

namespace vp {

void QuestboardFlag::TryPushFlag(Questboard& questboard) const {
  if (!diagramClass) return;
  if (const Ref<QuestboardDiagram> diagram = questboard.FindDiagram(diagramClass())) {
    diagram->PushFlag(*this);
  }
}

}  // namespace vp
