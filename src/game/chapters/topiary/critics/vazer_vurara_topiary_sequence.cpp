#include "game/chapters/topiary/critics/vazer_vurara_topiary_sequence.h"

#include "engine/content/describe.h"
#include "game/enemies/sculptures/garden/sculpture_garden.h"

namespace vp {

VP_DESCRIBE(VazerVuraraTopiarySequence, VPSequenceBigCoroutine) {
  VP_FIELDS(tunnelDoor, retractingWall);
}

void VazerVuraraTopiarySequence::MarkEnemySculptureApproached(
    Ref<ApproachEnemySculptureTrigger> trigger) {
  // TODO(topiary): accepted only after two critiques and during the tour, which then interrupts
  // the critique and wakes the sculptures.
  if (state == State::TourCritiques) approachedTrigger = trigger;
}

Routine VazerVuraraTopiarySequence::SequenceBody() {
  // TODO(topiary): the intro, the critiques, the door, the awakening and the fight.
  co_return;
}

}  // namespace vp
