/*
 * Keeps a list of forbidden abilities and registers it with the global permission object while the
 * component is enabled. Disabling withdraws the registration but not the list, so the same
 * restrictions return with the next enabling.
 */
#include "game/shell/restrictions/restriction_controller.h"

#include "engine/content/describe.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

VP_DESCRIBE(RestrictionController, Component) { VP_OPERATIONS(SetRestriction, RemoveRestriction); }

void RestrictionController::SetRestriction(VPRestrictableAbility ability) {
  // Each ability is held at most once and not counted: two calls to set it are undone by a single
  // removal.
  if (std::ranges::count(_currentRestrictions, ability) == 0)
    _currentRestrictions.push_back(ability);
}

void RestrictionController::RemoveRestriction(VPRestrictableAbility ability) {
  // Removing an ability that is not restricted changes nothing.
  std::erase(_currentRestrictions, ability);
}

void RestrictionController::SetRestrictions(std::span<const VPRestrictableAbility> abilities) {
  for (VPRestrictableAbility ability : abilities) SetRestriction(ability);
}

void RestrictionController::RemoveRestrictions(std::span<const VPRestrictableAbility> abilities) {
  for (VPRestrictableAbility ability : abilities) RemoveRestriction(ability);
}

bool RestrictionController::IsPermitted(VPRestrictableAbility ability) const {
  return std::ranges::count(_currentRestrictions, ability) == 0;
}

void RestrictionController::WhenEnabled() { VPAbilityPermission::Instance().AddRestricter(this); }

void RestrictionController::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

}  // namespace vp
