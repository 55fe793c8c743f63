/*
 * Answers, for the components derived from it, which of Zozivo's flashbacks the quest manager has
 * at the moment, and turns its class into a number. Nothing is cached, so each question goes back
 * to the manager, and with no manager the answer is the same as with no flashback.
 */
#include "game/chapters/interior/zozivo/base_zozivo_flashback_enabler.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"

namespace vp {

VP_DESCRIBE(BaseZozivoFlashbackEnabler, Component) {}

Routine BaseZozivoFlashbackEnabler::WaitForSequenceToInitialize() { co_yield Wait::NextFrame(); }

Ref<BaseZozivoFlashbackSequence> BaseZozivoFlashbackEnabler::CurrentFlashbackSequence() {
  return InteriorQuestManager::Instance
             ? InteriorQuestManager::Instance->GetCurrentFlashbackSequence()
             : nullptr;
}

int BaseZozivoFlashbackEnabler::CurrentFlashbackNumber() {
  const Ref<BaseZozivoFlashbackSequence> sequence = CurrentFlashbackSequence();
  if (!sequence) return 0;
  // Exactly these classes: a flashback of another kind matches none.
  const BaseZozivoFlashbackSequence& enabled = *sequence;
  // Taken through a reference to the object, typeid gives the class it was created as; a class
  // derived from one of the four would therefore yield 0.
  const std::type_info& type = typeid(enabled);
  if (type == typeid(ZozivoFlashbackSequence1Survivor)) return 1;
  if (type == typeid(ZozivoFlashbackSequence2ZozivoJoins)) return 2;
  if (type == typeid(ZozivoFlashbackSequence3LivingLaVidaZozivo)) return 3;
  if (type == typeid(ZozivoFlashbackSequence4Decimation)) return 4;
  return 0;
}

bool BaseZozivoFlashbackEnabler::IsAFlashbackEnabled() {
  static bool hasSaidWhyNot = false;
  if (CurrentFlashbackSequence()) return true;
  // The exchange sets the flag and returns its old value, and the static is shared by all
  // enablers, so the warning appears once per run of the program.
  if (!std::exchange(hasSaidWhyNot, true)) {
    Log::Warning(
        "None of Zozivo's memories is playing, so this one waits: it plays when its headset is put "
        "on in the mech, as the quiet place's story leads to it");
  }
  return false;
}

}  // namespace vp
