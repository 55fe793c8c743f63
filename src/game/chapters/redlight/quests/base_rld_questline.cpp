/*
 * Keeps a questline's saved status in step with its sequences and decides when its scene object is
 * active. Loading goes through the controller, which hands over the record; sequences then report
 * starts, aborts and completions, which become status changes. `Completed` is final for those
 * three reports.
 */
#include "game/chapters/redlight/quests/base_rld_questline.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/mech/spawn/vp_spawn_point.h"

namespace vp {

VP_DESCRIBE(BaseRLDQuestline, Component) {
  VP_FIELDS(_defaultLoadPoint, _rewardObj);
  VP_READOUT("Status", self.GetStatus());
}

Ref<VPSpawnPoint> BaseRLDQuestline::GetLoadSpawnPoint() { return _defaultLoadPoint; }

BaseRLDQuestline::QuestStatus BaseRLDQuestline::GetStatus() const {
  // With no record bound, the status reads as `NotStarted`.
  const std::shared_ptr<QuestlineSaveData> data = QuestlineData();
  return data ? data->Status : QuestStatus::NotStarted;
}

void BaseRLDQuestline::SetStatus(QuestStatus status) {
  if (const std::shared_ptr<QuestlineSaveData> data = QuestlineData()) data->Status = status;
  // The hook runs even when there is no record to write to, and after the write when there is one.
  OnStatusChanged(status);
}

void BaseRLDQuestline::OnSceneLoad(Ref<RLDQuestlineController> controller) {
  _questlineController = controller;
  LoadQuestline(controller->GetData());
  if (!controller->GetHasMetWithPawnshopOwner()) {
    // Loading the scene again before the meeting adds no second listener, because the add is
    // unique.
    controller->OnMeetWithPawnshopOwner.AddUnique(*this, &BaseRLDQuestline::OnMetPawnshopOwner);
    SetQuestlineActive(false);
  }
}

void BaseRLDQuestline::OnMetPawnshopOwner() {
  // The listener removes itself while the event is being raised, so a later raise does not load
  // the questline again.
  _questlineController->OnMeetWithPawnshopOwner.Remove(*this,
                                                       &BaseRLDQuestline::OnMetPawnshopOwner);
  SetQuestlineActive(true);
  LoadQuestline(_questlineController->GetData());
}

void BaseRLDQuestline::OnSetMilestone(VPMilestone milestone) {
  CurrentMilestone = milestone;
  // This can switch the questline off but never on, so a questline hidden for the missing meeting
  // stays hidden.
  if (milestone != VPMilestone::_150_PlazaDestroyed_RedLightDistrict) SetQuestlineActive(false);
  if (_rewardObj) _rewardObj->GetSceneObject()->SetActive(false);
}

void BaseRLDQuestline::OnStartedSequence() {
  // A step's body runs up to its first wait as it starts, and an ending completes the questline
  // there: that stays.
  if (GetStatus() != QuestStatus::Completed) SetStatus(QuestStatus::Started_Active);
}

void BaseRLDQuestline::OnSequenceCompleted() {
  // When the last step completes the questline and then finishes, this call finds `Completed` and
  // leaves it.
  if (GetStatus() != QuestStatus::Completed) SetStatus(QuestStatus::Started_InActive);
}

void BaseRLDQuestline::OnAbortedSequence() {
  if (GetStatus() == QuestStatus::NotStarted) {
    Log::Error("Shouldn't be able to leave a sequence in a NotStarted Questline?");
  }
  if (GetStatus() != QuestStatus::Completed) SetStatus(QuestStatus::Started_InActive);
}

void BaseRLDQuestline::OnCompletedQuestline() {
  // The reward is marked first, so `OnStatusChanged` already finds it acquired.
  if (_rewardObj) _rewardObj->SetIsAquiredByPlayer(true);
  SetStatus(QuestStatus::Completed);
}

void BaseRLDQuestline::SetQuestlineActive(bool isActive) { GetSceneObject()->SetActive(isActive); }

void BaseRLDQuestline::WhenEnabled() {
  if (_rewardObj) {
    _rewardObj->OnTurnedIntoPawnShop.AddUnique(*this, &BaseRLDQuestline::OnRewardTurnedIn);
  }
}

void BaseRLDQuestline::WhenDisabled() {
  if (_rewardObj)
    _rewardObj->OnTurnedIntoPawnShop.Remove(*this, &BaseRLDQuestline::OnRewardTurnedIn);
}

}  // namespace vp
