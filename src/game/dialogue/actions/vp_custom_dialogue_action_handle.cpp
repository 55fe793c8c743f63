/*
 * Derives an action's identity from its name and arguments, once, in the constructor: the hash it
 * is matched by, the slot of each argument and the strings that describe it.
 */
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"

#include <array>

#include "game/core/text/text_helpers.h"
#include "game/dialogue/actions/declared_dialogue_actions.h"

namespace vp {

// The initializers read `name`, not `actionName`, which has been moved from by then.
VPCustomDialogueActionHandle::VPCustomDialogueActionHandle(
    std::string actionName, std::string actionDescription,
    std::vector<std::shared_ptr<CdaArg>> actionArguments)
    : name(std::move(actionName)),
      nameLowercase(ToLowerCase(name)),
      description(std::move(actionDescription)),
      arguments(std::move(actionArguments)),
      hash(VPDialogueAction::ActionStringToHash(name)),
      functionSuffix(name) {
  DeclaredDialogueActions::Add(hash);
  std::array<int, ToInt(CdaArg::Kind::COUNT)> countOfKind{};
  std::string labels;
  for (const auto& argument : arguments) {
    // Slots count from 0 within each kind: int, bool, int get 0, 0, 1, meaning int1, bool1, int2.
    argument->offset = countOfKind.at(ToInt(argument->GetParmType()))++;
    if (!labels.empty()) labels += ", ";
    labels += argument->GetName();
  }
  parmsString = "(" + labels + ")";

  // A leading underscore does not split: "_Open" keeps an empty prefix and its whole name as the
  // suffix.
  const size_t underscore = name.find('_');
  if (underscore != std::string::npos && underscore > 0) {
    apiPrefix = name.substr(0, underscore);
    functionSuffix = name.substr(underscore + 1);
  }
}

}  // namespace vp
