/*
 * Holds one flag per ability, which two dialogue actions set and clear and `IsPermitted` reads.
 * `Init` subscribes to both actions and registers this object as a restricter; `Dispose` takes
 * both back. Since they are flags and not counts, one reallow lifts an ability however many lines
 * have forbidden it.
 */
#include "game/dialogue/actions/dialogue_action_restriction_manager.h"

#include "engine/content/describe.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

using AbilityArg = EnumCdaArg<VPRestrictableAbility>;

// Both arguments are of one kind, so they stand for `enum1` and `enum2`, which the callback in
// `Subscribe` reads in this order.
const VPCustomDialogueActionHandle DialogueActionRestrictionManager::cda_AddRestricter(
    "Restrictions_Forbid",
    "Restrict up to 2 player abilities until reallowed. Set Ability 2 to \"None\" if only 1 "
    "restriction is desired",
    AbilityArg("Ability 1"), AbilityArg("Ability 2"));

const VPCustomDialogueActionHandle DialogueActionRestrictionManager::cda_RemoveRestricter(
    "Restrictions_Reallow",
    "Re-allows up to 2 abilities forbidden by Restrictions_Forbid. Set Ability 2 to \"None\" if "
    "only 1 un-restriction is desired",
    AbilityArg("Ability 1"), AbilityArg("Ability 2"));

VP_DESCRIBE(DialogueActionRestrictionManager, Component) {}

void DialogueActionRestrictionManager::Init() {
  // The flag is `shouldAllow`: false forbids, true lifts.
  Subscribe(cda_AddRestricter, false);
  Subscribe(cda_RemoveRestricter, true);
  VPAbilityPermission::Instance().AddRestricter(this);
}

void DialogueActionRestrictionManager::Subscribe(const VPCustomDialogueActionHandle& handle,
                                                 bool shouldAllow) {
  // The false keeps the subscription after its first action, so lines can forbid and reallow
  // repeatedly. Capturing `this` relies on `dgSubscriptions` being a member, which ends the
  // callbacks with the object at the latest.
  dgSubscriptions.AddGlobalSubscription(
      handle, false, [this, shouldAllow](const VPDialogueAction& action) {
        SetRestrictionsFromDgAction(shouldAllow, VPRestrictableAbility(action.enum1),
                                    VPRestrictableAbility(action.enum2));
      });
}

void DialogueActionRestrictionManager::Dispose() {
  // Clears the flags too, so that a later `Init` starts with nothing forbidden.
  ResetAllRestricted();
  VPAbilityPermission::Instance().RemoveRestricter(this);
  dgSubscriptions.UnsubscribeAll();
}

void DialogueActionRestrictionManager::SetRestrictionsFromDgAction(bool shouldAllow,
                                                                   VPRestrictableAbility ability1,
                                                                   VPRestrictableAbility ability2) {
  for (const VPRestrictableAbility ability : {ability1, ability2}) {
    if (ability == VPRestrictableAbility::None) continue;
    // As a `size_t`, a negative number becomes a huge one, so the single comparison below rejects
    // it along with those past the end.
    const size_t index = ToInt(ability);
    if (index < restrictedAbilities.size()) {
      // Forbidding the ability numbered 3 with `None` as the second sets flag 3 and leaves the
      // rest as they were.
      restrictedAbilities[index] = !shouldAllow;
    } else {
      Log::Error("A dialogue restriction names {}, which is no ability", ToInt(ability));
    }
  }
}

bool DialogueActionRestrictionManager::IsPermitted(VPRestrictableAbility ability) const {
  const size_t index = ToInt(ability);
  // A number outside the table has no flag that could forbid it, so it counts as permitted; the
  // order of the tests keeps it from being used as an index.
  return index >= restrictedAbilities.size() || !restrictedAbilities[index];
}

}  // namespace vp
