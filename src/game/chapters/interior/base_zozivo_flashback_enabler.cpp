/*
 * Gives flashback components a one-frame wait and a lookup of the current flashback; derived code
 * should wait before asking, and must accept null when there is no quest manager.
 */
#include "game/chapters/interior/base_zozivo_flashback_enabler.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo_flashback_sequences.h"

namespace vp {

VP_DESCRIBE(BaseZozivoFlashbackEnabler, Component) {}

Routine BaseZozivoFlashbackEnabler::WaitForSequenceToInitialize() { co_yield Wait::NextFrame(); }

Ref<BaseZozivoFlashbackSequence> BaseZozivoFlashbackEnabler::CurrentFlashbackSequence() {
  return InteriorQuestManager::Instance
             ? InteriorQuestManager::Instance->GetCurrentFlashbackSequence()
             : nullptr;
}

}  // namespace vp
