#pragma once

#include <memory>
#include <vector>

#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class BaseRLDQuestSequenceBase;
class RestrictionController;
class VPNpc;

/// Zor asks the player to bring back her friend Melba from the gazebo, and pays with a feather.
class ZorQuestline final : public BaseRLDQuestline {
 public:
  using Steps = ZorQuestlineSaveData::Steps;
  using SaveData = ZorQuestlineSaveData;

  std::shared_ptr<QuestlineSaveData> QuestlineData() const override { return _data; }
  void LoadQuestline(std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) override;
  void OnStatusChanged(QuestStatus /*status*/) override {}
  void OnRewardTurnedIn() override;

  /// Arms the next step and saves; the ending also completes the questline.
  void SetStepComplete(Steps completedStep);
  void SetRestricted(bool restricted);

  Ref<VPNpc> Zor() const { return zorNpc; }
  std::shared_ptr<SaveData> GetSaveData() const { return _data; }

 private:
  VP_DESCRIBED(ZorQuestline);

  void ArmStep(int step);
  Routine C_RestoreTasks();

  std::vector<Ref<BaseRLDQuestSequenceBase>> _sequences;
  Ref<VPNpc> zorNpc;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<RestrictionController> restrictions;

  std::shared_ptr<RLDQuestlineControllerSaveData> _questlineSaveData;
  std::shared_ptr<SaveData> _data = std::make_shared<SaveData>();
};

}  // namespace vp
