#pragma once

#include <memory>

#include "engine/behaviour/behavior_tree_status.h"
#include "engine/behaviour/behavior_tree_variable.h"

namespace vp {

class VPObject;
class VPSpatialTarget;

/// What the game's tasks make of tree variables. None of these fails loudly: an unusable value,
/// no variable or a destroyed object gives false with the empty answer.
class VPBTreeUtility {
 public:
  /// Success for true, Failure for false.
  static BehaviorTreeStatus BoolToSuccessStatus(bool isSuccessful);

  /// A scene object or any component gives a target on its transform, a vector a fixed point;
  /// true when the target is set and valid.
  static bool TryGetTargetFromVar(const BehaviorTreeVariable& input, VPSpatialTarget& target);
  static bool TryGetTargetFromVar(const std::shared_ptr<BehaviorTreeVariable>& input,
                                  VPSpatialTarget& target);

  /// The transform of a scene object or component.
  static bool TryGetTransformFromVar(const BehaviorTreeVariable& input, Ref<Transform>& trans);

  /// The object itself, a behaviour's owner, or the object on a scene object or a component's.
  static bool TryGetVPObjectFromVar(const BehaviorTreeVariable& input, Ref<VPObject>& outObj);
  static bool TryGetVPObjectFromVar(const std::shared_ptr<BehaviorTreeVariable>& input,
                                    Ref<VPObject>& outObj);
};

}  // namespace vp
