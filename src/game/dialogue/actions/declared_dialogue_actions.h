#pragma once

#include <string>
#include <string_view>

namespace vp {

struct VPDialogueAction;

/// The custom actions that code declares a `VPCustomDialogueActionHandle` for: only those can have
/// a consumer, since every subscription goes through a handle.
class DeclaredDialogueActions {
 public:
  /// By the handle's constructor.
  static void Add(int hash);
  /// What is wrong with an action that content places, or nothing: a custom action whose name no
  /// handle has, unless the name says it is a placeholder.
  static std::string FindProblem(const VPDialogueAction& action);
};

}  // namespace vp
