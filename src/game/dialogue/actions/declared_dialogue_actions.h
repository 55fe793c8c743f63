#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp {

struct VPDialogueAction;

/// The custom actions that code declares a `VPCustomDialogueActionHandle` for: only those can have
/// a consumer, since every subscription goes through a handle.
class DeclaredDialogueActions {
 public:
  /// By the handle's constructor.
  static void Add(int hash);
  /// Adds "field: …" to `problems` for an action that content places where it is a custom action
  /// whose name no handle has, unless the name says it is a placeholder.
  static void Check(const VPDialogueAction& action, std::string_view field,
                    std::vector<std::string>& problems);
};

}  // namespace vp
