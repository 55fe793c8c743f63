/*
 * Ties tasks to the described fields an asset may set, and to a shared slot table through which
 * small references find them. Construction reserves room in the table, `GetSelfRef` takes a slot
 * on first use, `Get` looks the task up by slot and generation, and destruction hands the slot
 * back for another task. The helpers in `detail` walk the same kind of field descriptions to find
 * shared variables and references in a record, and build a task from its class.
 */
#include "engine/behaviour/behavior_tree_task.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/behaviour/internal/behavior_tree_run.h"
#include "engine/behaviour/internal/task_fields.h"
#include "engine/content/describe.h"
#include "engine/content/value_access.h"

namespace vp {

VP_DESCRIBE(BehaviorTreeTask) { VP_FIELDS(name, disabled); }
VP_DESCRIBE(BehaviorTreeAction, BehaviorTreeTask) {}
VP_DESCRIBE(BehaviorTreeConditional, BehaviorTreeTask) {}
VP_DESCRIBE(BehaviorTreeParentTask, BehaviorTreeTask) {}
VP_DESCRIBE(BehaviorTreeComposite, BehaviorTreeParentTask) { VP_FIELD_AS("abort", abortType); }
VP_DESCRIBE(BehaviorTreeDecorator, BehaviorTreeParentTask) {}

namespace {

// Slots for the tasks that handed out a `BehaviorTreeTaskRef`; a slot's generation moves on as its
// task is freed, which empties every reference to it. Slot 0 stays empty.
struct TaskSlot {
  BehaviorTreeTask* task = nullptr;
  uint32_t generation = 1;
};

struct TaskSlots {
  std::vector<TaskSlot> slots{1};
  std::vector<uint32_t> free;
  size_t tasksAlive = 0;
};

TaskSlots& GetTaskSlots() { return Immortal<TaskSlots>(); }

}  // namespace

// Say a task holds slot 3 at generation 1. Freeing it makes the generation 2, and the next task
// given slot 3 hands out references with 2, so an old reference still holding 1 yields null rather
// than the newcomer.
BehaviorTreeTask* BehaviorTreeTaskRef::Get() const {
  if (slot == 0) return nullptr;
  const TaskSlot& entry = GetTaskSlots().slots[slot];
  return entry.generation == generation ? entry.task : nullptr;
}

// Every task counts itself as it is made, so that the table has a slot in hand for each task alive
// and a task handing out its reference in the middle of a fight takes nothing from the heap.
BehaviorTreeTask::BehaviorTreeTask() {
  TaskSlots& table = GetTaskSlots();
  const size_t most = ++table.tasksAlive + 1;  // slot 0 stays empty
  if (table.slots.capacity() < most) {
    // If nine tasks are alive, making the tenth gives `most` = 11; with a capacity of 10 the table
    // grows to 20. Doubling spares a reallocation for each further task, and `free` gets the same
    // room so that the destructor's `push_back` needs no heap.
    table.slots.reserve(std::max(most, 2 * table.slots.capacity()));
    table.free.reserve(table.slots.capacity());
  }
}

BehaviorTreeTask::~BehaviorTreeTask() {
  TaskSlots& table = GetTaskSlots();
  --table.tasksAlive;
  if (refSlot == 0) return;
  TaskSlot& entry = table.slots[refSlot];
  entry.task = nullptr;
  ++entry.generation;
  table.free.push_back(refSlot);
}

BehaviorTreeTaskRef BehaviorTreeTask::GetSelfRef() {
  TaskSlots& table = GetTaskSlots();
  if (refSlot == 0) {
    if (table.free.empty()) {
      refSlot = static_cast<uint32_t>(table.slots.size());
      table.slots.emplace_back();
    } else {
      refSlot = table.free.back();
      table.free.pop_back();
    }
    // The generation is left alone: if the slot had an earlier task, that task's destructor
    // already raised it.
    table.slots[refSlot].task = this;
  }
  return {refSlot, table.slots[refSlot].generation};
}

std::string BehaviorTreeTask::GetLabel() const {
  if (!name.empty()) return name;
  if (run) return run->GetPlanLabel(*this);
  return std::string(NameOfType(typeid(*this)));
}

Ref<SceneObject> BehaviorTreeTask::GetSceneObject() const {
  return tree ? tree->GetSceneObject() : nullptr;
}

Ref<Transform> BehaviorTreeTask::GetTransform() const {
  return tree ? tree->GetTransform() : nullptr;
}

void BehaviorTreeTask::RegisterEvent(std::string_view eventName, std::function<void()> handler) {
  // Without a run the handler is dropped silently, so registering before the runtime has set `run`
  // has no effect.
  if (run) run->RegisterEvent(*this, eventName, std::move(handler));
}

namespace detail {
namespace {

// Compares exact type ids and keeps the first match. Casting to the concrete type before
// converting to `SharedVariable*` lets the compiler adjust the pointer to the base.
template <class... Shared>
SharedVariable* FindShared(const ValueType& type, void* value) {
  SharedVariable* found = nullptr;
  ((found = found ? found : (*type.id == typeid(Shared) ? static_cast<Shared*>(value) : nullptr)),
   ...);
  return found;
}

}  // namespace

// Looks one level into lists, passing the list's own field with each element; optionals and lists
// inside lists are passed over.
void ForEachSharedField(const ClassInfo& info, void* record,
                        FunctionRef<void(const FieldInfo& field, SharedVariable& shared)> visit) {
  for (const FieldInfo& field : info.GetFields()) {
    void* value = static_cast<char*>(record) + field.offset;
    if (SharedVariable* shared = AsSharedVariable(*field.type, value)) {
      visit(field, *shared);
    } else if (field.type->kind == ValueType::Kind::List) {
      for (size_t i = 0; i < field.type->getCount(value); ++i) {
        if (SharedVariable* element =
                AsSharedVariable(*field.type->element, field.type->getElement(value, i))) {
          visit(field, *element);
        }
      }
    }
  }
}

bool HoldsReferences(const FieldInfo& field) {
  const ValueType* type = field.type;
  while (type->kind == ValueType::Kind::List || type->kind == ValueType::Kind::Optional) {
    type = type->element;
  }
  return type->kind == ValueType::Kind::Reference;
}

std::shared_ptr<BehaviorTreeTask> NewTask(const ClassInfo& info, void** record) {
  std::shared_ptr<void> made = info.CreateRecord();
  *record = made.get();
  // `CreateRecord` gives the start of the record, which need not be the address of its
  // `BehaviorTreeTask` part, so that offset is added. The returned pointer shares ownership of the
  // whole record, while `*record` owns nothing.
  auto* task = reinterpret_cast<BehaviorTreeTask*>(static_cast<char*>(made.get()) +
                                                   info.GetOffsetOf(ClassOf<BehaviorTreeTask>()));
  return std::shared_ptr<BehaviorTreeTask>(std::move(made), task);
}

}  // namespace detail

SharedVariable* AsSharedVariable(const ValueType& type, void* value) {
  if (type.kind != ValueType::Kind::Plain) return nullptr;
  return detail::FindShared<SharedVariable, SharedBool, SharedInt, SharedFloat, SharedVector3,
                            SharedTransform, SharedSceneObject, SharedObject>(type, value);
}

}  // namespace vp
