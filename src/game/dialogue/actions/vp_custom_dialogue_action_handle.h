#pragma once

#include "game/dialogue/actions/cda_arg.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"

namespace vp {

/// A named hook that dialogue can fire. Declare it once, as a constant that lasts the run, and
/// subscribe through a group that is a member of the subscriber:
///
///   const VPCustomDialogueActionHandle cda_Open("Hatch_Open", "Opens it", FloatCdaArg("Angle"));
///   ...
///   dgSubscriptions.AddGlobalSubscription(
///       cda_Open, false, [this](const VPDialogueAction& action) { Open(action.float1); });
///
/// Arguments of one kind take the action's fields of that kind in turn: `float1`, then `float2`.
class VPCustomDialogueActionHandle {
 public:
  template <std::derived_from<CdaArg>... Args>
  VPCustomDialogueActionHandle(std::string name, std::string description, Args... arguments)
      : VPCustomDialogueActionHandle(
            std::move(name), std::move(description),
            std::vector<std::shared_ptr<CdaArg>>{std::make_shared<Args>(std::move(arguments))...}) {
  }
  VPCustomDialogueActionHandle(std::string name, std::string description,
                               std::vector<std::shared_ptr<CdaArg>> arguments);
  VPCustomDialogueActionHandle(const VPCustomDialogueActionHandle&) = delete;

  const std::string& ToString() const { return name; }

  std::string name;
  std::string nameLowercase;
  std::string description;
  std::vector<std::shared_ptr<CdaArg>> arguments;
  /// Actions are matched by this alone.
  int32_t hash;
  /// The name before and after its first underscore.
  std::string apiPrefix;
  std::string functionSuffix;
  /// "(int A, bool B)".
  std::string parmsString;

  // Reserved for authoring tools.
  const ClassInfo* typeRegistrant = nullptr;
  int index = 0;
};

/// As a base, marks a class that declares actions, for authoring tools to find.
struct DialogueActionDefiner {};

}  // namespace vp
