/*
 * Answers for the player's abilities through one shared instance. The verdicts come from the
 * restricters kept in the base class; what is added here is the list for blanket restrictions and
 * a text report of who blocks what. Init empties the restricters, so whoever registers has to do
 * so after it.
 */
#include "game/shell/restrictions/vp_ability_permission.h"

#include "engine/base/immortal.h"
#include "game/dialogue/actions/dialogue_action_restriction_manager.h"

namespace vp {

using enum VPRestrictableAbility;

// The size is part of the type: an entry removed without lowering 19 leaves a zero at the end, and
// zero is AnyTool.
const std::array<VPRestrictableAbility, 19> VPAbilityPermission::AllRestrictableAbilities{
    AnyTool,
    SwapPerspective,
    ChangeToolLeft,
    ChangeToolRight,
    ShopVacTool,
    HackingGloveTool,
    SimpleManipulatorTool,
    ConfettiTool,
    MindHandTool,
    DataJoystickMove,
    DataQuickTurn,
    DataTeleport,
    MechTurnPulleys,
    MechArmLevers,
    MechThrottle,
    MechJump,
    Speak,
    MindHandGrabber,
    MindSnap};

VPAbilityPermission::VPAbilityPermission()
    : dialogueActionRestrictionManager(Create<DialogueActionRestrictionManager>()) {}

VPAbilityPermission& VPAbilityPermission::Instance() { return Immortal<VPAbilityPermission>(); }

void VPAbilityPermission::Init() {
  // Empties the dictionary first, so a second Init again leaves 19 pairs and not 38.
  QmGenericRestrictionManager::Init();
  for (VPRestrictableAbility ability : AllRestrictableAbilities) {
    permissionDictionary.emplace_back(ability, true);
  }
}

std::string VPAbilityPermission::DumpDebugStatuses() const {
  std::string report;
  // Walks the raw numbers 0 to 24: 6 gets a line though no enumerator has it, and 8, which has two
  // names, gets one line.
  for (int value = 0; value < ToInt(COUNT); ++value) {
    const auto ability = static_cast<VPRestrictableAbility>(value);
    if (Permitted(ability)) {
      report += fmt::format("{0}: Permitted\n", ability);
      continue;
    }
    std::string blockers;
    // Permitted has said no, so forceAllowAll is off and at least one live restricter forbids the
    // ability. The test below must match the one in Permitted, or the report names the wrong
    // blockers.
    for (Restricter restricter : GetAbilityRestricters()) {
      if (!restricter || restricter->IsPermitted(ability)) continue;
      if (!blockers.empty()) blockers += ", ";
      blockers += restricter.GetObject()->GetLabel();
    }
    report += fmt::format("{0}: Blocked by {1}\n", ability, blockers);
  }
  return report;
}

}  // namespace vp
