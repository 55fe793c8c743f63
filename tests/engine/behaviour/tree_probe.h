#pragma once

#include <string>
#include <vector>

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/behaviour/builtin/composites.h"
#include "support/world_test.h"

namespace vp {

/// What the probes of a test have noted, in order: "A start", "A update", "root child Success".
std::vector<std::string>& ProbeNotes();
int CountNotes(std::string_view note);
/// What the last probe of effect "ref" handed out of itself.
BehaviorTreeTaskRef& HandedOutRef();

/// An action that runs `runningTicks` ticks, then answers `result`, noting every hook. `effect`
/// names something that it does to its own tree in its first update.
class ProbeAction final : public BehaviorTreeAction {
 public:
  void OnAwake() override { Note("awake"); }
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override { Note("end"); }
  void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnConditionalAbort() override { Note("abort"); }

 private:
  VP_DESCRIBED(ProbeAction);
  void Note(std::string_view hook) const;

  std::string tag;
  int runningTicks = 0;
  BehaviorTreeStatus result = BehaviorTreeStatus::Success;
  std::string effect;
  Ref<SceneObject> mark;

  int updates = 0;
};

/// A sequence that notes each child's end.
class ProbeSequence final : public bt::Sequence {
 public:
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;

 private:
  VP_DESCRIBED(ProbeSequence);

  std::string tag;
};

class BehaviourTest : public WorldTest {
 protected:
  /// Adds a tree asset of the given root and variables as "trees/<name>".
  static void AddTree(std::string_view name, std::string_view root,
                      std::string_view variables = "[]");
  /// An object "Enemy" whose tree runs that asset.
  static Ref<BehaviorTreeComponent> Spawn(std::string_view tree, std::string_view extra = "");
};

}  // namespace vp
