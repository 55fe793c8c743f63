#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

/// The restrictions that dialogue lines set and lift. It belongs to no scene object.
class DialogueActionRestrictionManager final : public Component, public IAbilityRestricter {
 public:
  /// Starts listening to dialogue, and registers as a restricter.
  void Init();
  /// Lifts every restriction and undoes `Init`.
  void Dispose();

  /// `None` is ignored.
  void SetRestricted(VPRestrictableAbility ability, bool isRestricted);
  bool IsPermitted(VPRestrictableAbility ability) const override;

 private:
  VP_DESCRIBED(DialogueActionRestrictionManager);

  std::array<bool, ToInt(VPRestrictableAbility::COUNT)> restricted{};
};

}  // namespace vp
