#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class RLDQuestlineController;
class RLDQuestRewardObj;
class VPSpawnPoint;

/// A citizen of the district who asks the player for help: the citizen's saved progress and the
/// sequences of its steps. The citizens stay away until the player has met the pawn-shop owner.
class BaseRLDQuestline : public Component {
 public:
  using QuestStatus = RLDQuestlineSaveData::QuestStatus;
  using QuestlineSaveData = RLDQuestlineSaveData;

  /// The questline's own part of the district record.
  virtual std::shared_ptr<QuestlineSaveData> QuestlineData() const = 0;
  /// Where the player comes back when the game was saved while one of its sequences ran.
  virtual Ref<VPSpawnPoint> GetLoadSpawnPoint();
  /// Binds the record, disarms every sequence but the active step's and restores what the board and
  /// the task list show.
  virtual void LoadQuestline(
      std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) = 0;
  virtual void OnStatusChanged(QuestStatus status) = 0;
  /// When the pawn shop takes the reward in trade.
  virtual void OnRewardTurnedIn() = 0;

  QuestStatus GetStatus() const;
  /// Then `OnStatusChanged`.
  void SetStatus(QuestStatus status);

  void OnSceneLoad(Ref<RLDQuestlineController> controller);
  /// Outside the district's milestone the questline is hidden; its reward always is.
  void OnSetMilestone(VPMilestone milestone);

  void OnStartedSequence();
  void OnSequenceCompleted();
  void OnAbortedSequence();
  /// The reward becomes the player's, and the questline is done.
  void OnCompletedQuestline();
  void SetQuestlineActive(bool isActive);

  Ref<RLDQuestRewardObj> GetRewardObj() const { return _rewardObj; }
  Ref<RLDQuestlineController> GetQuestlineController() const { return _questlineController; }

  VPMilestone CurrentMilestone = VPMilestone::NONE;

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<VPSpawnPoint> _defaultLoadPoint;
  Ref<RLDQuestRewardObj> _rewardObj;

 private:
  VP_DESCRIBED(BaseRLDQuestline);

  void OnMetPawnshopOwner();

  Ref<RLDQuestlineController> _questlineController;
};

}  // namespace vp
