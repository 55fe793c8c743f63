#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

/// The restrictions that dialogue lines set and lift. It belongs to no scene object.
class DialogueActionRestrictionManager final : public Component,
                                               public IAbilityRestricter,
                                               public DialogueActionDefiner {
 public:
  static const VPCustomDialogueActionHandle cda_AddRestricter;
  static const VPCustomDialogueActionHandle cda_RemoveRestricter;

  /// Starts listening to dialogue, and registers as a restricter.
  void Init();
  /// Lifts every restriction and undoes `Init`.
  void Dispose();
  void ResetAllRestricted() { restrictedAbilities.fill(false); }

  /// `None` is ignored; so is a number that is no ability, with an error line.
  void SetRestrictionsFromDgAction(bool shouldAllow, VPRestrictableAbility ability1,
                                   VPRestrictableAbility ability2);
  bool IsPermitted(VPRestrictableAbility ability) const override;

 private:
  VP_DESCRIBED(DialogueActionRestrictionManager);

  void Subscribe(const VPCustomDialogueActionHandle& handle, bool shouldAllow);

  DgActionSubscriptionGroup dgSubscriptions;
  std::array<bool, ToInt(VPRestrictableAbility::COUNT)> restrictedAbilities{};
};

}  // namespace vp
