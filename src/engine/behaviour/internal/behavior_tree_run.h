#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/behaviour/behavior_tree_task.h"

namespace vp::bt {
class HasReceivedEvent;
}

namespace vp::detail {

/// One assignment of an asset to a tree: its tasks and variables, and the state of their runs.
/// The rules it follows are in docs/engine.md. Runs, their lists, tasks and variables come from the
/// block pool, since trees are made anew at every assignment: as enemies spawn, say.
class BehaviorTreeRun : public PooledBlocks {
 public:
  BehaviorTreeRun(BehaviorTreeComponent& owner, const BehaviorTreeAsset& asset);
  ~BehaviorTreeRun();
  BehaviorTreeRun(const BehaviorTreeRun&) = delete;
  BehaviorTreeRun& operator=(const BehaviorTreeRun&) = delete;

  /// `OnAwake` on every task, in the asset's order.
  void Awake();

  /// One tick: conditional aborts first, then the running tasks; `startRoot` starts the root.
  /// Answers the root's status afterwards. It stops early when a hook asks the tree for a change.
  BehaviorTreeStatus Tick(bool startRoot);
  bool IsRootRunning() const { return root->isRunning; }
  /// Ends every running task, deepest first, and forgets what aborts and events were keeping.
  void EndAll();
  void Pause(bool paused);

  std::shared_ptr<BehaviorTreeVariable> FindVariable(std::string_view name) const;
  const PooledVector<std::shared_ptr<BehaviorTreeVariable>>& GetVariables() const {
    return variables;
  }
  void SendEvent(std::string_view name);
  void RegisterEvent(BehaviorTreeTask& task, std::string_view name, std::function<void()> handler);

  std::string GetPlanLabel(const BehaviorTreeTask& task) const;
  const BehaviorTreeTask* FindDeepestRunning() const;

 private:
  /// A child of a composite with conditional aborts that is a conditional, perhaps under
  /// decorators, and what its composite last saw of it.
  struct Watch {
    enum class Mode { Off, Recorded, Self, LowerPriority };
    BehaviorTreeComposite* composite;
    int childIndex;
    BehaviorTreeConditional* conditional;
    Mode mode = Mode::Off;
    BehaviorTreeStatus last = BehaviorTreeStatus::Inactive;
  };

  struct EventHandler {
    size_t hash;
    std::string name;
    BehaviorTreeTask* task;  // null once dropped
    std::shared_ptr<std::function<void()>> handler;
  };

  void ReadFields(const BehaviorTreeAsset::TaskPlan& plan, void* record);
  void BindShared(const BehaviorTreeTask& task, const ClassInfo& info, void* record);
  void SetFirstValues(const BehaviorTreeAsset& asset);
  void FindWatches();

  template <class F>
  bool Call(const BehaviorTreeTask& task, const char* hook, F&& body);
  template <class F>
  void GuardedVariable(const std::string& name, F&& body);
  bool IsHalted() const { return tree.IsHalted(); }

  BehaviorTreeStatus Start(BehaviorTreeTask& task);
  BehaviorTreeStatus Continue(BehaviorTreeTask& task);
  BehaviorTreeStatus UpdateLeaf(BehaviorTreeTask& task);
  BehaviorTreeStatus Advance(BehaviorTreeParentTask& parent);
  BehaviorTreeStatus StartAll(BehaviorTreeParentTask& parent);
  BehaviorTreeStatus ContinueAll(BehaviorTreeParentTask& parent);
  bool AskCanExecute(BehaviorTreeParentTask& parent);
  void ChildEnded(BehaviorTreeParentTask& parent, BehaviorTreeTask& child,
                  BehaviorTreeStatus status);
  BehaviorTreeStatus EndParent(BehaviorTreeParentTask& parent);
  /// A run that ends: `OnEnd`, and what the tree kept for it.
  void Finish(BehaviorTreeTask& task, BehaviorTreeStatus status);
  /// Ends a running task from outside, its running children first.
  void End(BehaviorTreeTask& task, bool isAborted);
  void EndChildren(BehaviorTreeParentTask& parent, bool isAborted);
  void PauseBelow(BehaviorTreeTask& task, bool paused);

  void EvaluateAborts();
  /// The composite where a watch's conditional and the task that runs meet, or null when its
  /// answer cannot abort anything now; `childIndex` is the meeting composite's child on the way.
  BehaviorTreeParentTask* FindMeeting(const Watch& watch, int& childIndex) const;
  BehaviorTreeStatus Reevaluate(const Watch& watch);
  void Abort(BehaviorTreeParentTask& meeting, int childIndex);
  void SetWatchModes(const BehaviorTreeComposite& composite, Watch::Mode from, Watch::Mode to);

  void DropEvents(const BehaviorTreeTask& task);
  void Report(std::string_view what) const;

  BehaviorTreeComponent& tree;
  RefBase source;  // the asset, whose plan names each task as its check did
  PooledVector<std::shared_ptr<BehaviorTreeTask>> tasks;  // in the asset's order
  BehaviorTreeTask* root = nullptr;
  PooledVector<std::shared_ptr<BehaviorTreeVariable>> variables;
  PooledVector<Watch> watches;     // by the conditionals' order
  PooledVector<int> watchOfChild;  // by task: its watch as a composite's child
  PooledVector<EventHandler> eventHandlers;
  PooledVector<bt::HasReceivedEvent*> eventFlags;
  int tick = 0;
  int sendingEvents = 0;
};

}  // namespace vp::detail
