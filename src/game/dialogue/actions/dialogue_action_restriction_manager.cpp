#include "game/dialogue/actions/dialogue_action_restriction_manager.h"

#include "engine/content/describe.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

VP_DESCRIBE(DialogueActionRestrictionManager, Component) {}

void DialogueActionRestrictionManager::Init() {
  // TODO(dialogue): subscribe Restrictions_Forbid and Restrictions_Reallow to SetRestricted.
  VPAbilityPermission::Instance().AddRestricter(this);
}

void DialogueActionRestrictionManager::Dispose() {
  restricted.fill(false);
  VPAbilityPermission::Instance().RemoveRestricter(this);
  // TODO(dialogue): unsubscribe both actions.
}

void DialogueActionRestrictionManager::SetRestricted(VPRestrictableAbility ability,
                                                     bool isRestricted) {
  if (ability != VPRestrictableAbility::None) restricted.at(ToInt(ability)) = isRestricted;
}

bool DialogueActionRestrictionManager::IsPermitted(VPRestrictableAbility ability) const {
  const size_t index = ToInt(ability);
  return index >= restricted.size() || !restricted[index];
}

}  // namespace vp
