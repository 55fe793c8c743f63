#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/behaviour/behavior_tree_status.h"
#include "engine/behaviour/behavior_tree_variable.h"
#include "engine/scene/scene_object.h"

namespace vp {

class BehaviorTreeComponent;
class BehaviorTreeParentTask;
class BehaviorTreeComposite;
class BehaviorTreeTask;
namespace detail {
class BehaviorTreeRun;
}

/// Names a task until it is freed, as a `std::weak_ptr` would, but small and plain enough for a
/// `std::function` to hold without the heap.
class BehaviorTreeTaskRef {
 public:
  BehaviorTreeTaskRef() = default;
  /// Null once the task was freed, or when empty.
  BehaviorTreeTask* Get() const;

 private:
  friend class BehaviorTreeTask;
  BehaviorTreeTaskRef(uint32_t slot, uint32_t generation) : slot(slot), generation(generation) {}

  uint32_t slot = 0;  // 0 names nothing
  uint32_t generation = 0;
};

/// The base of every task of a behaviour tree. A task is a described record that a tree asset names
/// by class and configures by its fields; each assignment of the asset to a tree makes new ones,
/// which live until the next assignment. The runtime calls the hooks; docs/engine.md gives their
/// order. A task's member routines and listeners keep it alive, as a shared record's do.
class BehaviorTreeTask : public std::enable_shared_from_this<BehaviorTreeTask> {
 public:
  BehaviorTreeTask();
  BehaviorTreeTask(const BehaviorTreeTask&) = delete;
  BehaviorTreeTask& operator=(const BehaviorTreeTask&) = delete;
  virtual ~BehaviorTreeTask();

  /// Once, when the tree takes the asset, after every task got its fields and before any starts.
  virtual void OnAwake() {}
  /// As each run begins, in the tick of its first `OnUpdate`.
  virtual void OnStart() {}
  /// Once a tick while it runs. Running goes on; Success or Failure ends the run.
  virtual BehaviorTreeStatus OnUpdate() { return BehaviorTreeStatus::Success; }
  /// As every run ends, whatever ended it.
  virtual void OnEnd() {}
  virtual void OnPause(bool /*paused*/) {}
  /// Before `OnEnd`, when a conditional abort ends the run.
  virtual void OnConditionalAbort() {}
  /// Before the asset's fields are read into a new task.
  virtual void OnReset() {}

  const std::string& GetName() const { return name; }
  bool IsDisabled() const { return disabled; }
  /// Its name, or else its class and its place in the tree: "root/children[2] Wait".
  std::string GetLabel() const;

  Ref<BehaviorTreeComponent> GetTree() const { return tree; }
  Ref<SceneObject> GetSceneObject() const;
  Ref<Transform> GetTransform() const;
  template <class T>
  Ref<T> GetComponent() const {
    const Ref<SceneObject> owner = GetSceneObject();
    return owner ? owner->FindComponent<T>() : nullptr;
  }

  bool IsRunning() const { return isRunning; }
  /// What its last `OnUpdate` of a run answered; Inactive before its first.
  BehaviorTreeStatus GetStatus() const { return status; }

 protected:
  /// Calls `handler` each time the tree is sent the event, until this run of the task ends.
  void RegisterEvent(std::string_view eventName, std::function<void()> handler);
  /// For callbacks that the task hands out: it may be freed before they come.
  std::weak_ptr<BehaviorTreeTask> GetSelf() { return weak_from_this(); }
  /// The same for callbacks that must stay small: the first call takes a slot, which is kept.
  BehaviorTreeTaskRef GetSelfRef();

 private:
  VP_DESCRIBED(BehaviorTreeTask);
  friend class detail::BehaviorTreeRun;

  std::string name;
  bool disabled = false;
  uint32_t refSlot = 0;  // taken by GetSelfRef

  // Set by the runtime.
  Ref<BehaviorTreeComponent> tree;
  detail::BehaviorTreeRun* run = nullptr;
  BehaviorTreeParentTask* parent = nullptr;
  // This task as a parent and as a composite, or null: the tick asks for them at every step.
  BehaviorTreeParentTask* asParent = nullptr;
  BehaviorTreeComposite* asComposite = nullptr;
  int indexInParent = -1;
  int treeIndex = 0;  // in the order of the asset, root first
  int startedTick = -1;
  BehaviorTreeStatus status = BehaviorTreeStatus::Inactive;
  bool isRunning = false;
};

/// A leaf that acts.
class BehaviorTreeAction : public BehaviorTreeTask {
 private:
  VP_DESCRIBED(BehaviorTreeAction);
};

/// A leaf that tests, answering Success or Failure. Composites with conditional aborts run its
/// `OnUpdate` again by itself to see whether the answer changed.
class BehaviorTreeConditional : public BehaviorTreeTask {
 private:
  VP_DESCRIBED(BehaviorTreeConditional);
};

/// A task with children, which it runs one after another or side by side.
class BehaviorTreeParentTask : public BehaviorTreeTask {
 public:
  /// Which child runs next. Asked only after `CanExecute` said yes.
  virtual int CurrentChildIndex() const { return 0; }
  /// Whether to run (another) child; no ends the parent.
  virtual bool CanExecute() { return true; }
  virtual void OnChildExecuted(BehaviorTreeStatus /*childStatus*/) {}
  /// A conditional abort re-enters the parent at that child.
  virtual void OnChildConditionalAbort(int /*childIndex*/) {}
  /// The parent's own status as it ends, from that of the last child that ran.
  virtual BehaviorTreeStatus OverrideStatus(BehaviorTreeStatus status) const { return status; }
  /// Whether it starts all its children at once, in which case `CanExecute` says whether it goes
  /// on after each child ends.
  virtual bool CanRunParallelChildren() const { return false; }
  /// Its status when it ends before any child ran.
  virtual BehaviorTreeStatus GetStatusWithoutChildren() const {
    return BehaviorTreeStatus::Failure;
  }

  std::span<BehaviorTreeTask* const> GetChildren() const { return children; }
  int GetChildCount() const { return static_cast<int>(children.size()); }
  BehaviorTreeTask& GetChild(int index) const { return *children.at(index); }

 private:
  VP_DESCRIBED(BehaviorTreeParentTask);
  friend class detail::BehaviorTreeRun;

  PooledVector<BehaviorTreeTask*> children;  // owned by the tree, as this is
  int activeChild = -1;                      // the child that runs, of a sequential parent
  int pendingChild = -1;                     // to start next tick: it already ran in this one
  BehaviorTreeStatus lastChildStatus = BehaviorTreeStatus::Inactive;
  bool hasChildRun = false;
};

/// A parent of any number of children, whose conditionals may abort other tasks.
class BehaviorTreeComposite : public BehaviorTreeParentTask {
 public:
  BehaviorTreeAbort GetAbortType() const { return abortType; }

 private:
  VP_DESCRIBED(BehaviorTreeComposite);

  BehaviorTreeAbort abortType = BehaviorTreeAbort::None;
};

/// A parent of exactly one child, which changes how or whether it runs.
class BehaviorTreeDecorator : public BehaviorTreeParentTask {
 public:
  using BehaviorTreeParentTask::GetChild;
  BehaviorTreeTask& GetChild() const { return GetChild(0); }

 private:
  VP_DESCRIBED(BehaviorTreeDecorator);
};

}  // namespace vp
