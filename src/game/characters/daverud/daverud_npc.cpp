/*
 * Ties Daverud's parts together: the fields are described to the engine, the base class's emotion
 * manager is handed out as his own type, and the cane is told its owner at start.
 */
#include "game/characters/daverud/daverud_npc.h"

#include "engine/scene/prelude.h"
#include "game/characters/daverud/daverud_cane.h"
#include "game/characters/daverud/daverud_emotion_manager.h"
#include "game/characters/daverud/daverud_eye.h"
#include "game/characters/daverud/daverud_storage.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/talkers/daverud_talker.h"

namespace vp {

VP_DESCRIBE(DaverudNpc, VPNpc) {
  VP_FIELDS(cane, eye, storage, talker, wholeBodyTrigger, headTrigger);
}

Ref<DaverudEmotionManager> DaverudNpc::GetDaverudEmotionManager() const {
  return emotionManager.As<DaverudEmotionManager>();
}

void DaverudNpc::WhenStarted() {
  VPNpc::WhenStarted();
  // Comes after the base start, so the VPNpc part has started when the cane receives him.
  cane->InitializeFromNpc(this);
}

}  // namespace vp
