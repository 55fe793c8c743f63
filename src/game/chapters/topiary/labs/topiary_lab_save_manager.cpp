#include "game/chapters/topiary/labs/topiary_lab_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(TopiaryLabSaveManager, VPSceneSaveManagerBase) {}

Routine TopiaryLabSaveManager::OnLoad() {
  // The scene's objects are still asleep, so the hub is looked for among the inactive ones too.
  const Ref<TopiaryLabSceneController> hub =
      FindInScenes<TopiaryLabSceneController>(Search::IncludeInactive);
  if (hub) {
    hub->HandleLoad(*GetData(), MilestoneManager::CurrentMilestone());
  } else {
    Log::Warning("The labs' save was restored with no TopiaryLabSceneController in the scenes");
  }
  co_return;
}

}  // namespace vp
