#pragma once

#include "engine/base/function_ref.h"
#include "engine/behaviour/behavior_tree_task.h"
#include "engine/content/class_info.h"

namespace vp::detail {

/// Each shared field of a task record, also those in lists.
void ForEachSharedField(const ClassInfo& info, void* record,
                        FunctionRef<void(const FieldInfo& field, SharedVariable& shared)> visit);

/// A field that holds references, which a tree resolves from its own object.
bool HoldsReferences(const FieldInfo& field);

/// A new task of the class, with its record; throws for an abstract class.
std::shared_ptr<BehaviorTreeTask> NewTask(const ClassInfo& info, void** record);

}  // namespace vp::detail
