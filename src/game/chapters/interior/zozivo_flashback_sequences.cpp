#include "game/chapters/interior/zozivo_flashback_sequences.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BaseZozivoFlashbackSequence, VPSequenceBigCoroutine) {}
void BaseZozivoFlashbackSequence::Initialize(Ref<InteriorQuestManager> manager) {
  questManager = manager;
  isInitialized = true;
  // TODO(interior): the flashback's frame waits here for its goo and queues its scheduler
  // request, which it stores in the manager.
}

VP_DESCRIBE(ZozivoFlashbackSequence1Survivor, BaseZozivoFlashbackSequence) {}
VP_DESCRIBE(ZozivoFlashbackSequence2ZozivoJoins, BaseZozivoFlashbackSequence) {}
VP_DESCRIBE(ZozivoFlashbackSequence3LivingLaVidaZozivo, BaseZozivoFlashbackSequence) {}
VP_DESCRIBE(ZozivoFlashbackSequence4Decimation, BaseZozivoFlashbackSequence) {}

// TODO(interior): the six stages of each flashback's frame.
Routine ZozivoFlashbackSequence1Survivor::SequenceBody() { co_return; }
Routine ZozivoFlashbackSequence2ZozivoJoins::SequenceBody() { co_return; }
Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::SequenceBody() { co_return; }
Routine ZozivoFlashbackSequence4Decimation::SequenceBody() { co_return; }

}  // namespace vp
