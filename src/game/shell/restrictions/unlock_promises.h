#pragma once

#include "game/shell/milestones/milestone_promise.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {

/// Gives an ability one saved state when its milestone begins, and another once it is past.
class AbilityPromise final : public BaseMilestonePromise {
 public:
  VPGameData::AbilitiesSaveData::Ability GetAbility() const { return _ability; }
  bool GetStartValue() const { return _milestoneStartsValue; }
  bool GetEndValue() const { return _milestoneEndsValue; }

  void OnBeginMilestone() override;
  void ForceFulfillPromise() override;
  bool IsPromiseFulfilled() const override;

 private:
  VP_DESCRIBED(AbilityPromise);

  VPGameData::AbilitiesSaveData::Ability _ability{};
  bool _milestoneStartsValue = false;
  bool _milestoneEndsValue = false;
};

/// The same for a tool; true means unlocked.
class ToolsPromise final : public BaseMilestonePromise {
 public:
  /// What `_toolKey` may be.
  static std::span<const std::string_view> GetKeys() {
    return VPGameData::UnlockedToolsSaveData::AllToolKeys;
  }

  void OnBeginMilestone() override;
  void ForceFulfillPromise() override;
  bool IsPromiseFulfilled() const override;

 private:
  VP_DESCRIBED(ToolsPromise);

  std::string _toolKey;
  bool _milestoneStartValue = false;
  bool _milestoneEndValue = false;
};

/// Grants or takes an ability when a scene event says so.
class SetAbilityAction final : public Component {
 public:
  void SetAbilityState();

 private:
  VP_DESCRIBED(SetAbilityAction);

  VPGameData::AbilitiesSaveData::Ability _ability{};
  bool _isEnabled = false;
};

}  // namespace vp
