/*
 * Each load arms a flag, and the first root activation after it uses the flag up and starts the
 * walk through the sequence manager.
 */
#include "game/chapters/spa/autowalk/rezovudov_autowalk_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_sequence_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(RezovudovAutowalkSaveManager, VPSceneSaveManagerBase) {}

Routine RezovudovAutowalkSaveManager::OnLoad() {
  awaitingFirstActivation = true;
  co_return;
}

void RezovudovAutowalkSaveManager::OnRootActivate() {
  // The first activation after a load starts the walk's sequences, once the scene's objects are on.
  if (!std::exchange(awaitingFirstActivation, false)) return;
  const Ref<VPSceneRoot> root = GetMySceneRoot();
  // With a scene root, only its children are searched; the static instance is used just when there
  // is no root.
  const Ref<RezovudovAutowalkSequenceManager> manager =
      root ? root->FindInChildren<RezovudovAutowalkSequenceManager>()
           : RezovudovAutowalkSequenceManager::Instance();
  if (manager) {
    manager->StartAutowalkSequences();
  } else {
    Log::Error("The Rezovudov autowalk scene has no RezovudovAutowalkSequenceManager");
  }
}

}  // namespace vp
