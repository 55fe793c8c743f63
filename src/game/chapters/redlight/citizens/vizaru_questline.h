#pragma once

#include <memory>
#include <vector>

#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class RestrictionController;
class VPConversationBeatData;
class VPNpcVizaruRLD;

/// Marks Vizaru Pizzini's body.
class VPVizaru final : public Component {
 private:
  VP_DESCRIBED(VPVizaru);
};

/// Vizaru Pizzini wants something sparkly from the Dozezuvid and pays with a pizza topping. Until
/// the questline is done a stopper blocks the mech's way.
class VizarupizziniQuestline final : public BaseRLDQuestline {
 public:
  using Steps = VizarupizziniQuestlineSaveData::Steps;
  using SaveData = VizarupizziniQuestlineSaveData;

  std::shared_ptr<QuestlineSaveData> QuestlineData() const override { return _data; }
  void LoadQuestline(std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) override;
  void OnStatusChanged(QuestStatus status) override;
  void OnRewardTurnedIn() override;

  void SetStepComplete(Steps completedStep);
  void SetSequenceActive(int step);
  void SetRestricted(bool nowRestricted);
  /// For content: the spare debris replaces the used.
  void RefreshRequiredDebris();

  Ref<VPNpcVizaruRLD> Vizaru() const { return vizaruNpc; }
  std::shared_ptr<SaveData> GetSaveData() const { return _data; }
  Ref<SceneObject> RequiredDebrisCopy() const { return _requiredDebrisCopy; }

 private:
  VP_DESCRIBED(VizarupizziniQuestline);

  Routine C_HandTasksOn(int step);

  std::vector<Ref<BaseRLDQuestSequenceBase>> _sequences;
  Ref<VPNpcVizaruRLD> vizaruNpc;
  Ref<SceneObject> _requiredDebris;
  Ref<SceneObject> _requiredDebrisCopy;
  Ref<SceneObject> _mechStopper;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<RestrictionController> restrictions;
  std::shared_ptr<SaveData> _data = std::make_shared<SaveData>();
};

/// Vizaru gets his swimsuit, spins, and hands over the pizza topping.
class VizaruPizziniSequence_Ending final : public BaseRLDQuestSequence<VizarupizziniQuestline> {
 public:
  static constexpr float secondsToGiveVizaru = 3.0f;

  void OnSetActive() override {}
  void HandOverVizaru();
  void GetsReward();
  void StartSpinNow();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VizaruPizziniSequence_Ending);

  Routine C_HandOverVizaru();

  Ref<VPConversationBeatData> myVizaruConvo;
};

/// After the ending: nothing more to say.
class VizaruPizziniSequence_PostEnding final : public BaseRLDQuestSequence<VizarupizziniQuestline> {
 public:
  void OnSetActive() override {}

 protected:
  Routine SequenceBody() override { co_return; }

 private:
  VP_DESCRIBED(VizaruPizziniSequence_PostEnding);
};

}  // namespace vp
