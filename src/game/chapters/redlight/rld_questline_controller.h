#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class RLDAcolyteManager;

/// Owns the district's quest progress while the red light district is loaded.
class RLDQuestlineController final : public Component {
 public:
  std::shared_ptr<RLDQuestlineControllerSaveData> GetData() const { return _data; }
  /// Binds the loaded record (a fresh one when there is none), with what marks it dirty, and hands
  /// the acolytes their part of it.
  void OnSceneLoaded(std::shared_ptr<RLDQuestlineControllerSaveData> data,
                     std::function<void()> onSaveDataUpdated);
  void SetMilestone(VPMilestone milestone);

  /// When the oar quest starts.
  Event<> OnHasStartedQuest;

  /// The bound record, and what marks the district's save dirty.
  std::shared_ptr<RLDQuestlineControllerSaveData> _data =
      std::make_shared<RLDQuestlineControllerSaveData>();
  std::function<void()> _onSaveDataUpdated;

 private:
  VP_DESCRIBED(RLDQuestlineController);

  Ref<RLDAcolyteManager> acolyteManager;
};

}  // namespace vp
