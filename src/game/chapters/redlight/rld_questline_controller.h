#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

/// Owns the district's quest progress while the red light district is loaded.
class RLDQuestlineController final : public Component {
 public:
  std::shared_ptr<RLDQuestlineControllerSaveData> GetData() const { return _data; }

  /// When the oar quest starts.
  Event<> OnHasStartedQuest;

  /// The bound record, and what marks the district's save dirty.
  std::shared_ptr<RLDQuestlineControllerSaveData> _data =
      std::make_shared<RLDQuestlineControllerSaveData>();
  std::function<void()> _onSaveDataUpdated;

 private:
  VP_DESCRIBED(RLDQuestlineController);
  // TODO(redlight): bind the saved record at load, pass the milestone on, keep the four progress
  // flags with their side effects, and match the quest rewards.
};

}  // namespace vp
