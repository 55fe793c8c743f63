#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Where a task of a behaviour tree stands. The numbers are those that stored trees and callers
/// use.
enum class BehaviorTreeStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };
VP_ENUM(BehaviorTreeStatus, Inactive, Failure, Success, Running);

/// Which running tasks a composite's conditionals may stop when their answer changes. Self: the
/// composite's own later children. LowerPriority: tasks that follow the composite after it ended.
enum class BehaviorTreeAbort { None = 0, Self = 1, LowerPriority = 2, Both = 3 };
VP_ENUM(BehaviorTreeAbort, None, Self, LowerPriority, Both);

}  // namespace vp
