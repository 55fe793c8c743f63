#pragma once

#include <memory>

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/behaviour/behavior_tree_status.h"
#include "engine/scene/component.h"

namespace vp {

struct FrameTask;
namespace detail {
class BehaviorTreeRun;
}

/// Runs one tree asset on its scene object, once a frame while it is enabled and the object is
/// active, and owns the tree's variables. docs/engine.md gives the rules of the run.
class BehaviorTreeComponent : public Component {
 public:
  BehaviorTreeComponent();
  ~BehaviorTreeComponent() override;

  /// Makes new tasks from the asset and wakes them; none stops the tree and frees its tasks. A
  /// running tree runs the new one from its root in the next tick.
  void SetAsset(Ref<BehaviorTreeAsset> newAsset);
  Ref<BehaviorTreeAsset> GetAsset() const { return asset; }
  /// The variables' values now become those that a restart restores.
  void SaveResetValues();
  /// Starts at the root in the next tick, or resumes a paused tree. On an inactive object, it
  /// starts once the object is active.
  void EnableBehavior();
  /// Stops the tree, ending every task; or pauses it, keeping them.
  void DisableBehavior(bool pause = false);

  /// Null when the tree declares no variable of that name.
  std::shared_ptr<BehaviorTreeVariable> GetVariable(std::string_view name) const;
  /// False when there is no such variable or it refuses the value.
  bool SetVariableValue(std::string_view name, const BehaviorTreeValue& value);
  /// The same, and a restart restores this value from now on.
  bool SetVariableAndResetValue(std::string_view name, const BehaviorTreeValue& value);
  /// At once, to the tasks that listen for that name. Nobody listening is no error.
  void SendEvent(std::string_view name);

  /// Running while the root runs, paused too; else how the root last ended; Inactive before a
  /// start and after a stop.
  BehaviorTreeStatus GetExecutionStatus() const;
  bool IsPaused() const { return state == State::Paused; }
  /// The label of the deepest task that runs, or empty.
  std::string GetActiveTaskLabel() const;

  /// Whether task starts and ends are reported through `Log`.
  virtual bool LoggingEnabled() const { return logTaskChanges; }
  virtual void Log(std::string_view text);
  virtual void LogError(std::string_view text);

  bool startWhenEnabled = true;
  bool restartWhenComplete = false;
  /// Whether the tree pauses while its object is inactive, rather than stop.
  bool pauseWhenDisabled = true;
  bool logTaskChanges = false;

 protected:
  void WhenLoaded() override;
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(BehaviorTreeComponent);
  friend class BehaviorTreeManager;
  friend class detail::BehaviorTreeRun;

  enum class State { Stopped, Running, Paused };

  /// What a hook of the tree asked for, done as the hook returns. A later request replaces one of
  /// the same or a lower kind.
  struct Request {
    enum class Kind { None, Pause, Restart, Stop, SetAsset, Destroy };
    Kind kind = Kind::None;
    Ref<BehaviorTreeAsset> asset;
  };

  void Tick(int pass);
  void Restart();
  void Defer(Request::Kind kind, Ref<BehaviorTreeAsset> newAsset = nullptr);
  void ApplyPending();
  void EnterHook() { ++hookDepth; }
  void LeaveHook() { --hookDepth; }
  bool IsHalted() const { return pending.kind != Request::Kind::None; }

  void Assign(Ref<BehaviorTreeAsset> newAsset);
  void Stop();
  void Pause();
  void Resume();
  void RestartNow();
  void Retire();

  Ref<BehaviorTreeAsset> asset;
  Json variables;  // first values by name, which may name scene objects

  std::unique_ptr<detail::BehaviorTreeRun> run;
  std::vector<BehaviorTreeValue> resetValues;
  Request pending;
  State state = State::Stopped;
  BehaviorTreeStatus executionStatus = BehaviorTreeStatus::Inactive;
  int hookDepth = 0;
  int enabledInPass = -1;  // the pass in which the root became due, which it waits out
  bool isRootDue = false;
  bool isPausedForInactive = false;
  bool isDueOnActivation = false;
  bool isRestartDueOnResume = false;
};

/// The runtime's shared entry points.
class BehaviorTreeManager {
 public:
  /// Ends the running tasks, restores the saved variables and starts at the root in the next
  /// tick; a paused tree does that on resuming, and a stopped one only restores.
  static void Restart(Ref<BehaviorTreeComponent> tree);

 private:
  friend class BehaviorTreeComponent;
  static void Enlist(BehaviorTreeComponent& tree);
  static void Retire(std::unique_ptr<detail::BehaviorTreeRun> run);
  static void TickAll();

  static const FrameTask kTickTask;
  static const FrameTask kFreeTask;
};

}  // namespace vp
