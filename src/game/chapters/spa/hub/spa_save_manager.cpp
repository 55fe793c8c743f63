#include "game/chapters/spa/hub/spa_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"

namespace vp {

VP_DESCRIBE(SpaSaveManager, VPSceneSaveManagerBase) { VP_OPERATIONS(SaveSpaData); }

namespace {

/// The scrunch bud is the player's from the climbing wall on.
constexpr SpaSaveData::Sequence kLastWithoutScrunchBud = SpaSaveData::Sequence::scrunch;

}  // namespace

Routine SpaSaveManager::OnLoad() {
  const std::shared_ptr<SpaSaveData> data = GetData();
  if (data->activeSequence > kLastWithoutScrunchBud) {
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
  }
  // A level loads before its objects wake, so the hub may not have registered yet.
  Ref<SpaLevelController> controller = SpaLevelController::i;
  if (!controller) controller = FindInScenes<SpaLevelController>(Search::IncludeInactive);
  if (controller) {
    controller->LoadFromSave(*data);
  } else {
    Log::Warning("The spa's save was restored with no SpaLevelController in the scenes");
  }
  co_return;
}

}  // namespace vp
