/*
 * Picks a test by the type that the variable holds at the moment and turns the answer into success
 * or failure.
 */
#include "game/enemies/sculptures/behaviourtree/bt_con_variable_is_set.h"

#include "engine/content/describe.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"

namespace vp {

VP_DESCRIBE(BTCon_VariableIsSet, BehaviorTreeConditional) { VP_FIELDS(btVariable); }

BehaviorTreeStatus BTCon_VariableIsSet::OnUpdate() {
  const BehaviorTreeValue value = btVariable.GetValue();
  if (const bool* flag = std::get_if<bool>(&value))
    return VPBTreeUtility::BoolToSuccessStatus(*flag);
  if (const Vec3* vector = std::get_if<Vec3>(&value)) {
    return VPBTreeUtility::BoolToSuccessStatus(*vector != Vec3());
  }
  // Numbers pass even at zero: an int 0 is still a held value, unlike the empty alternative.
  return VPBTreeUtility::BoolToSuccessStatus(!std::holds_alternative<std::monostate>(value));
}

}  // namespace vp
