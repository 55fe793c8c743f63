/*
 * Writes ability and tool states into the game data, either as milestone promises or as a direct
 * action. A promise applies its start value when its own milestone begins and its end value once a
 * later one is set.
 */
#include "game/shell/restrictions/unlock_promises.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(AbilityPromise, BaseMilestonePromise) {
  VP_FIELDS(_ability, _milestoneStartsValue, _milestoneEndsValue);
}

void AbilityPromise::OnBeginMilestone() {
  VPGameData::ABILITIES->SetAbility(_ability, _milestoneStartsValue);
}

void AbilityPromise::ForceFulfillPromise() {
  VPGameData::ABILITIES->SetAbility(_ability, _milestoneEndsValue);
}

// Only the end value counts. With false at the start and true at the end, the promise stays open
// until the ability is granted; with equal values it is fulfilled from the beginning.
bool AbilityPromise::IsPromiseFulfilled() const {
  return VPGameData::ABILITIES->GetAbilityState(_ability) == _milestoneEndsValue;
}

VP_DESCRIBE(ToolsPromise, BaseMilestonePromise) {
  VP_FIELDS(_toolKey, _milestoneStartValue, _milestoneEndValue);
}

void ToolsPromise::OnBeginMilestone() {
  VPGameData::TOOLS->SetToolLockedState(_toolKey, _milestoneStartValue);
}

void ToolsPromise::ForceFulfillPromise() {
  VPGameData::TOOLS->SetToolLockedState(_toolKey, _milestoneEndValue);
}

bool ToolsPromise::IsPromiseFulfilled() const {
  return VPGameData::TOOLS->IsToolUnlocked(_toolKey) == _milestoneEndValue;
}

VP_DESCRIBE(SetAbilityAction, Component) {
  VP_FIELDS(_ability, _isEnabled);
  VP_OPERATIONS(SetAbilityState);
}

void SetAbilityAction::SetAbilityState() {
  VPGameData::ABILITIES->SetAbility(_ability, _isEnabled);
}

}  // namespace vp
