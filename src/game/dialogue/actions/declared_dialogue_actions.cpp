#include "game/dialogue/actions/declared_dialogue_actions.h"

#include <unordered_set>

#include "engine/base/immortal.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/actions/vp_dialogue_action.h"

namespace vp {
namespace {

/// Handles are constants made as the program starts, so the set is whole before any content loads.
std::unordered_set<int>& GetDeclaredHashes() { return Immortal<std::unordered_set<int>>(); }

}  // namespace

void DeclaredDialogueActions::Add(int hash) { GetDeclaredHashes().insert(hash); }

void DeclaredDialogueActions::Check(const VPDialogueAction& action, std::string_view field,
                                    std::vector<std::string>& problems) {
  if (action.outputType != VPDialogueAction::OutputType::CustomString) return;
  // Placeholders are for lines whose action is still to be written; playing one only notes it.
  if (ToLowerCase(action.functionName).find("placeholder") != std::string::npos) return;
  if (GetDeclaredHashes().contains(VPDialogueAction::ActionStringToHash(action.functionName))) {
    return;
  }
  problems.push_back(
      fmt::format("{}.functionName: no code declares the action \"{}\", so nothing can consume it",
                  field, action.functionName));
}

}  // namespace vp
