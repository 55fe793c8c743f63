#pragma once

#include "engine/behaviour/behavior_tree_task.h"

namespace vp {

/// Succeeds while a variable of any kind holds something: a true bool, a vector other than zero,
/// or any other value at all.
class BTCon_VariableIsSet final : public BehaviorTreeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BTCon_VariableIsSet);

  SharedVariable btVariable;
};

}  // namespace vp
