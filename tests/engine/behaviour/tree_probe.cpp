/*
 * Holds the probes that tests put into behaviour trees to see which hooks run and in what order.
 * Each probe appends lines that begin with its tag to one shared list, and the tests read or count
 * them. A probe can also disturb its own tree from inside its update. The fixture's helpers wrap
 * JSON fragments into a tree asset and into an object that runs it.
 */
#include "tree_probe.h"

#include "engine/content/content.h"
#include "engine/content/describe.h"

namespace vp {

// The updates counter is not described, so a tree file cannot set it.
VP_DESCRIBE(ProbeAction, BehaviorTreeAction) { VP_FIELDS(tag, runningTicks, result, effect, mark); }
VP_DESCRIBE(ProbeSequence, bt::Sequence) { VP_FIELDS(tag); }

// The list lasts as long as the process. Tests that run several cases clear it between them.
std::vector<std::string>& ProbeNotes() {
  static std::vector<std::string> notes;
  return notes;
}

BehaviorTreeTaskRef& HandedOutRef() {
  static BehaviorTreeTaskRef ref;
  return ref;
}

int CountNotes(std::string_view note) {
  return static_cast<int>(std::ranges::count(ProbeNotes(), note));
}

void ProbeAction::OnStart() {
  // Counting begins anew with each run, so a restarted probe performs its effect again.
  updates = 0;
  Note("start");
}

BehaviorTreeStatus ProbeAction::OnUpdate() {
  Note("update");
  // The note above is written first, so an effect that throws still leaves its "update" behind.
  // The increment happens before the effect, which thus takes place in the first update of a run.
  if (updates++ == 0 && !effect.empty()) {
    if (effect == "throw") Fail("the probe broke");
    if (effect == "clear") GetTree()->SetAsset(nullptr);
    if (effect == "destroy") DestroyImmediately(GetSceneObject());
    if (effect == "restart") BehaviorTreeManager::Restart(GetTree());
    if (effect == "ref") HandedOutRef() = GetSelfRef();
    if (effect == "stop") GetTree()->DisableBehavior();
    if (effect == "pause") GetTree()->DisableBehavior(true);
  }
  // With runningTicks 3, updates 1 to 3 answer Running and the 4th gives the result. These members
  // are read after the effect, so the task must outlive a clear or destroy asked for above.
  return updates > runningTicks ? result : BehaviorTreeStatus::Running;
}

void ProbeAction::Note(std::string_view hook) const {
  ProbeNotes().push_back(fmt::format("{} {}", tag, hook));
}

void ProbeSequence::OnChildExecuted(BehaviorTreeStatus childStatus) {
  // Noted before the base class acts, so this line stands ahead of whatever the sequence does in
  // response.
  ProbeNotes().push_back(fmt::format("{} child {}", tag, EnumName(childStatus)));
  Sequence::OnChildExecuted(childStatus);
}

void ProbeSequence::OnChildConditionalAbort(int childIndex) {
  ProbeNotes().push_back(fmt::format("{} reenter {}", tag, childIndex));
  Sequence::OnChildConditionalAbort(childIndex);
}

void BehaviourTest::AddTree(std::string_view name, std::string_view root,
                            std::string_view variables) {
  // Root and variables are spliced in as raw JSON. Doubled braces are how fmt writes a single one.
  Content::AddMemoryFile(
      fmt::format("trees/{}.json", name),
      fmt::format(R"({{"class": "BehaviorTreeAsset", "variables": {}, "root": {}}})", variables,
                  root));
}

Ref<BehaviorTreeComponent> BehaviourTest::Spawn(std::string_view tree, std::string_view extra) {
  // The extra text follows the asset's value directly, so unless empty it must begin with a comma,
  // as in a further member of the component.
  LoadObjects(fmt::format(
      R"({{"name": "Enemy", "components": {{"BehaviorTreeComponent": {{"asset": "@trees/{}"{}}}}}}})",
      tree, extra));
  return Find<BehaviorTreeComponent>("Enemy");
}

}  // namespace vp
