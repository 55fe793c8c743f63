#include "game/chapters/redlight/rld_questline_controller.h"

#include "engine/scene/prelude.h"
#include "game/characters/district/hints/rld_acolyte_manager.h"

namespace vp {

VP_DESCRIBE(RLDQuestlineController, Component) {
  VP_FIELDS(OnHasStartedQuest, acolyteManager);
  VP_OPERATIONS(SetMilestone);
}

void RLDQuestlineController::OnSceneLoaded(std::shared_ptr<RLDQuestlineControllerSaveData> data,
                                           std::function<void()> onSaveDataUpdated) {
  _data = data ? std::move(data) : std::make_shared<RLDQuestlineControllerSaveData>();
  _onSaveDataUpdated = std::move(onSaveDataUpdated);
  if (!_data->AcolyteSaveData) _data->AcolyteSaveData = std::make_shared<RLDAcolyteSaveData>();
  // TODO(redlight): first the milestone, Zodida's compound and the pawn shop, and the rewards.
  if (acolyteManager) acolyteManager->OnSceneLoaded(this, _data->AcolyteSaveData);
}

void RLDQuestlineController::SetMilestone(VPMilestone milestone) {
  // TODO(redlight): the pawn shop's milestone and every questline's.
  if (acolyteManager) acolyteManager->OnSetMilestone(milestone);
}

}  // namespace vp
