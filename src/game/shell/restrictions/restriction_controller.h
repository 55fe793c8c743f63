#pragma once

#include <span>

#include "engine/scene/component.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

/// A set of forbidden abilities that counts while the component is enabled. Whoever makes one with
/// `Create`, outside any scene object, adds and removes it as a restricter, and destroys it.
class RestrictionController : public Component, public IAbilityRestricter {
 public:
  void SetRestriction(VPRestrictableAbility ability);
  void RemoveRestriction(VPRestrictableAbility ability);
  void SetRestrictions(std::span<const VPRestrictableAbility> abilities);
  void RemoveRestrictions(std::span<const VPRestrictableAbility> abilities);

  bool IsPermitted(VPRestrictableAbility ability) const override;

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(RestrictionController);

  std::vector<VPRestrictableAbility> _currentRestrictions;
};

}  // namespace vp
