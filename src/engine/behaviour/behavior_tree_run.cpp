/*
 * Makes the live variables and tasks of one tree from its asset and walks them tick by tick. A
 * tick first asks again the conditionals whose changed answer may abort a running branch, then
 * continues from the root: leaves are updated, and parents take their children's results until a
 * child keeps running or the parent ends. Task hooks are called through `Call`, which logs an
 * exception and raises the component's hook depth. A hook that asks to change the tree makes
 * `IsHalted` true, and the walk then returns Running up to the root, leaving the tasks as they are
 * for the component to end, pause or replace.
 */
#include "engine/behaviour/internal/behavior_tree_run.h"

#include <algorithm>

#include "engine/behaviour/builtin/conditionals.h"
#include "engine/behaviour/internal/task_fields.h"
#include "engine/content/scene_reference.h"
#include "engine/content/value_access.h"
#include "engine/content/value_reader.h"

namespace vp::detail {
namespace {

using Status = BehaviorTreeStatus;

/// Reads a task's fields, following references from the tree's object.
class TaskFieldReader final : public ValueReader {
 public:
  explicit TaskFieldReader(Ref<SceneObject> from)
      : ValueReader(UnknownMembers::Refuse), origin(from) {}

 private:
  Ref<Object> Resolve(const std::string& reference) override {
    if (!origin) Fail("a tree made outside a scene object follows no reference");
    return FollowReference(*origin, reference);
  }

  Ref<Object> MakeInline(const ClassInfo&, const Json&) override {
    Fail("name the object by a reference");
  }

  Ref<SceneObject> origin;
};

// The abort type is tested as bit flags, so a type that joins both kinds passes for Self and for
// LowerPriority.
bool HasAbort(const BehaviorTreeComposite& composite, BehaviorTreeAbort kind) {
  return (static_cast<int>(composite.GetAbortType()) & static_cast<int>(kind)) != 0;
}

}  // namespace

// The order matters: variables exist before the tasks that bind to them by name, the component's
// values replace the declared ones, and the watches are found once every task has its parent.
BehaviorTreeRun::BehaviorTreeRun(BehaviorTreeComponent& owner, const BehaviorTreeAsset& asset)
    : tree(owner), source(&asset) {
  variables.reserve(asset.GetVariables().size());
  for (const BehaviorTreeAsset::VariableDeclaration& declared : asset.GetVariables()) {
    auto variable = MakePooledShared<BehaviorTreeVariable>(declared.name, declared.kind);
    variable->SetTree(owner);
    // Only the value is guarded. A variable whose value cannot be read is reported but still
    // added, so that lookups and bindings by name find it.
    GuardedVariable(declared.name, [&] {
      variable->SetValue(BehaviorTreeAsset::ReadValue(declared.kind, declared.value, nullptr));
    });
    variables.push_back(std::move(variable));
  }
  SetFirstValues(asset);

  const std::vector<BehaviorTreeAsset::TaskPlan>& plan = asset.GetPlan();
  tasks.reserve(plan.size());
  // Each task's number of children, so that every parent's list is made once; `FindWatches` then
  // fills the same room with what it is for.
  watchOfChild.assign(plan.size(), 0);
  for (const BehaviorTreeAsset::TaskPlan& planned : plan) {
    if (planned.parent >= 0) ++watchOfChild[planned.parent];
  }
  for (size_t i = 0; i < plan.size(); ++i) {
    void* record = nullptr;
    std::shared_ptr<BehaviorTreeTask> task = NewTask(*plan[i].info, &record);
    task->tree = owner;
    task->run = this;
    task->treeIndex = static_cast<int>(i);
    task->asParent = dynamic_cast<BehaviorTreeParentTask*>(task.get());
    task->asComposite = dynamic_cast<BehaviorTreeComposite*>(task.get());
    // Called before the fields are read, so that what `OnReset` sets gives way to the values in
    // the asset.
    Call(*task, "OnReset", [&] { task->OnReset(); });
    ReadFields(plan[i], record);
    // Follows `ReadFields`, because the name to bind to is part of what a field holds.
    BindShared(*task, *plan[i].info, record);
    if (task->asParent) task->asParent->children.reserve(watchOfChild[i]);
    if (plan[i].parent >= 0) {
      // The plan lists a parent before its children, so the parent's task has already been made.
      BehaviorTreeParentTask* parent = tasks[plan[i].parent]->asParent;
      task->parent = parent;
      task->indexInParent = parent->GetChildCount();
      parent->children.push_back(task.get());
    }
    // Gathered once, so that `SendEvent` and `EndAll` reach these conditionals without a search.
    if (auto* flag = dynamic_cast<bt::HasReceivedEvent*>(task.get())) eventFlags.push_back(flag);
    tasks.push_back(std::move(task));
  }
  root = tasks.front().get();
  FindWatches();
}

BehaviorTreeRun::~BehaviorTreeRun() {
  // A routine may keep a task past its tree.
  for (const auto& task : tasks) task->run = nullptr;
}

void BehaviorTreeRun::SetFirstValues(const BehaviorTreeAsset& asset) {
  if (!tree.variables.IsObject()) return;
  for (const Json::Member& member : tree.variables.AsObject()) {
    // Guarded one by one, so that a bad value does not keep the others from being set.
    GuardedVariable(member.name, [&] {
      const BehaviorTreeAsset::VariableDeclaration* declared = asset.FindVariable(member.name);
      if (!declared) Fail("tree {} has no such variable", asset.GetName());
      const SceneObject* origin = tree.GetSceneObject().Get();
      // Not null here: the name is declared, and the constructor has made a variable for each
      // declaration.
      FindVariable(member.name)
          ->SetValue(BehaviorTreeAsset::ReadValue(declared->kind, member.value, origin));
    });
  }
}

void BehaviorTreeRun::ReadFields(const BehaviorTreeAsset::TaskPlan& plan, void* record) {
  TaskFieldReader reader(tree.GetSceneObject());
  for (const Json::Member& member : plan.fields->AsObject()) {
    // The children are tasks of their own in the plan.
    if (member.name == "children") continue;
    Guarded(&tree, plan.label, [&] { reader.ReadField(RecordView{plan.info, record}, member); });
  }
}

void BehaviorTreeRun::BindShared(const BehaviorTreeTask& task, const ClassInfo& info,
                                 void* record) {
  ForEachSharedField(info, record, [&](const FieldInfo& field, SharedVariable& shared) {
    // The field's own variable gets the tree too, as it stays in use when no name is given or the
    // binding is refused.
    shared.GetVariable().SetTree(tree);
    const std::string& name = shared.GetBindingName();
    if (name.empty()) return;
    std::shared_ptr<BehaviorTreeVariable> variable = FindVariable(name);
    if (variable && shared.Fits(variable->GetKind())) {
      // Fields bound to one name share one variable, so what one task writes the others read.
      shared.Bind(std::move(variable));
    } else {
      Report(fmt::format("{}: {}: cannot stand for variable \"{}\"", GetPlanLabel(task), field.name,
                         name));
    }
  });
}

void BehaviorTreeRun::FindWatches() {
  watchOfChild.assign(tasks.size(), -1);
  // Counts all conditionals, which is an upper bound, as some of them get no watch.
  watches.reserve(std::ranges::count_if(tasks, [](const auto& task) {
    return dynamic_cast<const BehaviorTreeConditional*>(task.get()) != nullptr;
  }));
  for (const auto& task : tasks) {
    auto* conditional = dynamic_cast<BehaviorTreeConditional*>(task.get());
    if (!conditional) continue;
    // Up through decorators to the nearest parent that is no decorator.
    BehaviorTreeTask* top = conditional;
    while (top->parent && dynamic_cast<BehaviorTreeDecorator*>(top->parent)) top = top->parent;
    // For a sequence whose first child is a decorator around a conditional, `top` is the
    // decorator, the composite is the sequence and the watched index is 0. A conditional without
    // such a composite above it gets no watch.
    BehaviorTreeComposite* composite = top->parent ? top->parent->asComposite : nullptr;
    if (!composite || composite->GetAbortType() == BehaviorTreeAbort::None) continue;
    // Stored under the composite's direct child, whose end `ChildEnded` sees, and not under the
    // conditional deeper down.
    watchOfChild[top->treeIndex] = static_cast<int>(watches.size());
    watches.push_back({composite, top->indexInParent, conditional});
  }
}

void BehaviorTreeRun::Awake() {
  for (const auto& task : tasks) Call(*task, "OnAwake", [&] { task->OnAwake(); });
}

// As `Guarded`, with the variable's label made only for a report.
template <class F>
void BehaviorTreeRun::GuardedVariable(const std::string& name, F&& body) {
  try {
    body();
  } catch (...) {
    LogException(&tree, fmt::format("variable \"{}\"", name));
  }
}

// Returns false only when the body threw; whether the hook asked for a change is for `IsHalted` to
// tell. A result that the body assigns keeps the caller's first value after an exception, so
// callers set a sensible one beforehand. The exception is caught before `LeaveHook`, which keeps
// the depth balanced; otherwise later requests would wait for good.
template <class F>
bool BehaviorTreeRun::Call(const BehaviorTreeTask& task, const char* hook, F&& body) {
  tree.EnterHook();
  bool isDone = true;
  try {
    body();
  } catch (...) {
    isDone = false;
    const std::string_view assetName =
        tree.GetAsset() ? std::string_view(tree.GetAsset()->GetName()) : "(none)";
    LogException(&tree, fmt::format("tree {}, {} in {}", assetName, GetPlanLabel(task), hook));
  }
  tree.LeaveHook();
  return isDone;
}

void BehaviorTreeRun::Report(std::string_view what) const {
  const std::string_view assetName =
      tree.GetAsset() ? std::string_view(tree.GetAsset()->GetName()) : "(none)";
  Log::Error("{}: tree {}: {}", tree.GetLabel(), assetName, what);
}

std::string BehaviorTreeRun::GetPlanLabel(const BehaviorTreeTask& task) const {
  const size_t index = static_cast<size_t>(task.treeIndex);
  const auto* asset = static_cast<const BehaviorTreeAsset*>(source.GetObject());
  // Without the asset, or with an index outside its plan, the task's own name has to do. A
  // negative index becomes a huge unsigned one and fails the same test.
  if (!asset || index >= asset->GetPlan().size()) return std::string(task.GetName());
  return asset->GetPlan()[index].label;
}

// ----------------------------------------------------------------------------------------------
// Ticks

BehaviorTreeStatus BehaviorTreeRun::Tick(bool startRoot) {
  // Compared with `startedTick` to tell whether a task has already started in this tick.
  ++tick;
  if (root->isRunning) {
    // Before the walk, so that a branch that is aborted is not updated once more, and its
    // replacement can start in the same tick.
    EvaluateAborts();
    if (IsHalted()) return Status::Running;
    return Continue(*root);
  }
  // With nothing running and no start asked for, this is how the root last ended.
  return startRoot ? Start(*root) : root->status;
}

BehaviorTreeStatus BehaviorTreeRun::Start(BehaviorTreeTask& task) {
  task.isRunning = true;
  task.startedTick = tick;
  task.status = Status::Running;
  if (BehaviorTreeParentTask* parent = task.asParent) {
    parent->activeChild = -1;
    parent->pendingChild = -1;
    parent->hasChildRun = false;
    parent->lastChildStatus = Status::Inactive;
    if (const BehaviorTreeComposite* composite = task.asComposite) {
      for (Watch& watch : watches) {
        // What the conditionals answered in an earlier run of this composite no longer counts; a
        // watch comes back when its branch ends again.
        if (watch.composite == composite) watch.mode = Watch::Mode::Off;
      }
    }
  }
  if (tree.LoggingEnabled()) tree.Log(fmt::format("Started {}", GetPlanLabel(task)));
  const bool isStarted = Call(task, "OnStart", [&] { task.OnStart(); });
  // The task is left marked as running, so that a pending stop finds it and calls its `OnEnd`.
  if (IsHalted()) return Status::Running;
  if (!isStarted) {
    // A task whose `OnStart` threw fails, but still gets its `OnEnd`.
    Finish(task, Status::Failure);
    return Status::Failure;
  }
  if (BehaviorTreeParentTask* parent = task.asParent) {
    return parent->CanRunParallelChildren() ? StartAll(*parent) : Advance(*parent);
  }
  return UpdateLeaf(task);
}

BehaviorTreeStatus BehaviorTreeRun::UpdateLeaf(BehaviorTreeTask& task) {
  // This stands when `OnUpdate` throws.
  Status status = Status::Failure;
  Call(task, "OnUpdate", [&] { status = task.OnUpdate(); });
  // A leaf that answers Inactive has not said that it succeeded.
  if (status == Status::Inactive) status = Status::Failure;
  task.status = status;
  // A leaf that asks for a change while it updates stays running whatever it answered: a stop then
  // ends it, and after a pause it is updated again.
  if (IsHalted() || status == Status::Running) return Status::Running;
  Finish(task, status);
  return status;
}

BehaviorTreeStatus BehaviorTreeRun::Continue(BehaviorTreeTask& task) {
  BehaviorTreeParentTask* parent = task.asParent;
  if (!parent) return UpdateLeaf(task);
  if (parent->CanRunParallelChildren()) return ContinueAll(*parent);
  // No child is active after an abort, or while a chosen child waits in `pendingChild`; `Advance`
  // then picks up from there.
  if (parent->activeChild >= 0) {
    BehaviorTreeTask& child = *parent->children[parent->activeChild];
    const Status status = Continue(child);
    if (IsHalted() || status == Status::Running) return Status::Running;
    parent->activeChild = -1;
    ChildEnded(*parent, child, status);
    if (IsHalted()) return Status::Running;
  }
  return Advance(*parent);
}

// Runs children one after another within the tick for as long as they end at once. It leaves with
// Running when a child keeps running, when the next child has to wait for the next tick or when a
// hook asked for a change, and otherwise ends the parent.
BehaviorTreeStatus BehaviorTreeRun::Advance(BehaviorTreeParentTask& parent) {
  while (true) {
    int index = parent.pendingChild;
    if (index >= 0) {
      // This child was chosen in an earlier tick, so the parent is not asked again.
      parent.pendingChild = -1;
    } else {
      if (!AskCanExecute(parent)) return IsHalted() ? Status::Running : EndParent(parent);
      // If this throws, `index` is still negative, and the range check below reports it and ends
      // the parent.
      Call(parent, "CurrentChildIndex", [&] { index = parent.CurrentChildIndex(); });
      if (IsHalted()) return Status::Running;
      if (index < 0 || index >= parent.GetChildCount()) {
        Report(fmt::format("{} chose child {} of {}", GetPlanLabel(parent), index,
                           parent.GetChildCount()));
        return EndParent(parent);
      }
    }
    BehaviorTreeTask& child = *parent.children[index];
    if (child.startedTick == tick) {
      // Each task starts at most once a tick, so that no loop over children can hang.
      parent.pendingChild = index;
      return Status::Running;
    }
    if (child.disabled) {
      // Marked as started although it does not run, so that a parent looping over a disabled child
      // waits for the next tick as well.
      child.startedTick = tick;
      ChildEnded(parent, child, Status::Inactive);
      if (IsHalted()) return Status::Running;
      continue;
    }
    parent.activeChild = index;
    const Status status = Start(child);
    if (IsHalted() || status == Status::Running) return Status::Running;
    parent.activeChild = -1;
    ChildEnded(parent, child, status);
    if (IsHalted()) return Status::Running;
  }
}

// Starts the children in order, but the parent is asked after each one that ends at once, and may
// finish before the later ones have started. `EndParent` then ends those that already run.
BehaviorTreeStatus BehaviorTreeRun::StartAll(BehaviorTreeParentTask& parent) {
  parent.pendingChild = -1;
  for (BehaviorTreeTask* child : parent.children) {
    if (child->startedTick == tick) continue;
    Status status = Status::Inactive;
    child->startedTick = tick;
    if (!child->disabled) {
      status = Start(*child);
      if (IsHalted()) return Status::Running;
      if (status == Status::Running) continue;
    }
    ChildEnded(parent, *child, status);
    if (IsHalted()) return Status::Running;
    if (!AskCanExecute(parent)) return IsHalted() ? Status::Running : EndParent(parent);
  }
  const bool isAnyRunning = std::ranges::any_of(
      parent.children, [](const BehaviorTreeTask* child) { return child->isRunning; });
  return isAnyRunning ? Status::Running : EndParent(parent);
}

BehaviorTreeStatus BehaviorTreeRun::ContinueAll(BehaviorTreeParentTask& parent) {
  // A conditional abort asked for every child to start again.
  if (parent.pendingChild >= 0) return StartAll(parent);
  bool isAnyRunning = false;
  for (BehaviorTreeTask* child : parent.children) {
    // A child that has ended rests until the parent, or an abort, starts all of them again.
    if (!child->isRunning) continue;
    const Status status = Continue(*child);
    if (IsHalted()) return Status::Running;
    if (status == Status::Running) {
      isAnyRunning = true;
      continue;
    }
    ChildEnded(parent, *child, status);
    if (IsHalted()) return Status::Running;
    if (!AskCanExecute(parent)) return IsHalted() ? Status::Running : EndParent(parent);
  }
  return isAnyRunning ? Status::Running : EndParent(parent);
}

// False means that the parent is done, that its hook threw or that a change is pending. Callers
// check `IsHalted` afterwards, because only the first two may end the parent.
bool BehaviorTreeRun::AskCanExecute(BehaviorTreeParentTask& parent) {
  bool canExecute = false;
  Call(parent, "CanExecute", [&] { canExecute = parent.CanExecute(); });
  return canExecute && !IsHalted();
}

void BehaviorTreeRun::ChildEnded(BehaviorTreeParentTask& parent, BehaviorTreeTask& child,
                                 BehaviorTreeStatus status) {
  // Inactive marks a disabled child. It leaves the parent's result alone, but `OnChildExecuted` is
  // still called for it, so that the parent can move on.
  if (status != Status::Inactive) {
    parent.lastChildStatus = status;
    parent.hasChildRun = true;
    if (const int index = watchOfChild[child.treeIndex]; index >= 0) {
      Watch& watch = watches[index];
      watch.last = status;
      // Self lets the conditional be asked again while the composite runs. Recorded only keeps the
      // answer until `Finish` turns it into LowerPriority or Off.
      watch.mode = HasAbort(*watch.composite, BehaviorTreeAbort::Self) ? Watch::Mode::Self
                                                                       : Watch::Mode::Recorded;
    }
  }
  Call(parent, "OnChildExecuted", [&] { parent.OnChildExecuted(status); });
}

// The result is that of the last child that ran, or the parent's own answer when none did, and
// `OverrideStatus` has the last word. If that hook throws, the status it was given stands.
BehaviorTreeStatus BehaviorTreeRun::EndParent(BehaviorTreeParentTask& parent) {
  Status status = parent.hasChildRun ? parent.lastChildStatus : Status::Failure;
  if (!parent.hasChildRun) {
    Call(parent, "GetStatusWithoutChildren", [&] { status = parent.GetStatusWithoutChildren(); });
  }
  const Status seen = status;
  Call(parent, "OverrideStatus", [&] { status = parent.OverrideStatus(seen); });
  // A parallel parent may finish while children still run. They end before it does, without
  // `OnConditionalAbort`, as no conditional caused this.
  EndChildren(parent, false);
  Finish(parent, status);
  return status;
}

void BehaviorTreeRun::Finish(BehaviorTreeTask& task, BehaviorTreeStatus status) {
  // Cleared before `OnEnd`, so that ending the tree from that hook does not end this task a second
  // time.
  task.isRunning = false;
  task.status = status;
  if (const BehaviorTreeComposite* composite = task.asComposite) {
    // Once the composite has ended, its conditionals matter only if they may interrupt what runs
    // after it; the others fall silent.
    const bool keeps = HasAbort(*composite, BehaviorTreeAbort::LowerPriority);
    const Watch::Mode next = keeps ? Watch::Mode::LowerPriority : Watch::Mode::Off;
    SetWatchModes(*composite, Watch::Mode::Self, next);
    SetWatchModes(*composite, Watch::Mode::Recorded, next);
  }
  Call(task, "OnEnd", [&] { task.OnEnd(); });
  // After `OnEnd`, so that handlers registered in that hook go as well.
  DropEvents(task);
  if (tree.LoggingEnabled()) {
    tree.Log(fmt::format("Ended {} with {}", GetPlanLabel(task), EnumName(status)));
  }
}

// Cuts a running task short: its children first, then `OnConditionalAbort` if a conditional is the
// cause, then `OnEnd`. Tasks that do not run are passed over, so a start is matched by one end.
// The status is left as it was, which for a parent is Running.
void BehaviorTreeRun::End(BehaviorTreeTask& task, bool isAborted) {
  if (!task.isRunning) return;
  if (BehaviorTreeParentTask* parent = task.asParent) EndChildren(*parent, isAborted);
  if (isAborted) Call(task, "OnConditionalAbort", [&] { task.OnConditionalAbort(); });
  Finish(task, task.status);
}

void BehaviorTreeRun::EndChildren(BehaviorTreeParentTask& parent, bool isAborted) {
  // The last started ends first; a sequential parent runs only one at a time.
  for (auto child = parent.children.rbegin(); child != parent.children.rend(); ++child) {
    End(**child, isAborted);
  }
  parent.activeChild = -1;
  parent.pendingChild = -1;
}

void BehaviorTreeRun::EndAll() {
  End(*root, false);
  // Cleared after the root has ended, because `Finish` may just have set some of them to
  // LowerPriority.
  for (Watch& watch : watches) watch.mode = Watch::Mode::Off;
  for (bt::HasReceivedEvent* flag : eventFlags) flag->Clear();
}

void BehaviorTreeRun::Pause(bool paused) { PauseBelow(*root, paused); }

// Tells the deepest running tasks first, on pausing and on resuming alike.
void BehaviorTreeRun::PauseBelow(BehaviorTreeTask& task, bool paused) {
  if (!task.isRunning) return;
  if (const BehaviorTreeParentTask* parent = task.asParent) {
    for (auto child = parent->children.rbegin(); child != parent->children.rend(); ++child) {
      PauseBelow(**child, paused);
    }
  }
  Call(task, "OnPause", [&] { task.OnPause(paused); });
}

const BehaviorTreeTask* BehaviorTreeRun::FindDeepestRunning() const {
  const BehaviorTreeTask* deepest = root->isRunning ? root : nullptr;
  while (deepest) {
    const BehaviorTreeParentTask* parent = deepest->asParent;
    if (!parent) break;
    // Below a parallel parent this follows the first running child in list order, even if a later
    // one runs deeper.
    const auto running = std::ranges::find_if(
        parent->children, [](const BehaviorTreeTask* child) { return child->isRunning; });
    if (running == parent->children.end()) break;
    deepest = *running;
  }
  return deepest;
}

// ----------------------------------------------------------------------------------------------
// Conditional aborts

void BehaviorTreeRun::SetWatchModes(const BehaviorTreeComposite& composite, Watch::Mode from,
                                    Watch::Mode to) {
  for (Watch& watch : watches) {
    if (watch.composite == &composite && watch.mode == from) watch.mode = to;
  }
}

// An abort needs a changed answer: a conditional that succeeded and succeeds again leaves the
// running branch alone. The new answer is stored before the abort, so the same change does not
// trigger twice. Later watches are then judged against the tree as the abort left it.
void BehaviorTreeRun::EvaluateAborts() {
  for (Watch& watch : watches) {
    int childIndex = -1;
    BehaviorTreeParentTask* meeting = FindMeeting(watch, childIndex);
    if (!meeting) continue;
    const Status status = Reevaluate(watch);
    if (IsHalted()) return;
    if (status == watch.last) continue;
    watch.last = status;
    Abort(*meeting, childIndex);
    if (IsHalted()) return;
  }
}

// Finds the running composite at which the watched branch could interrupt what runs now, and the
// index of the child there that leads to the watch. Null means that the conditional need not be
// asked in this tick.
BehaviorTreeParentTask* BehaviorTreeRun::FindMeeting(const Watch& watch, int& childIndex) const {
  BehaviorTreeComposite& composite = *watch.composite;
  const BehaviorTreeTask& branch = *composite.children[watch.childIndex];
  if (watch.mode == Watch::Mode::Self) {
    if (!composite.isRunning || branch.isRunning) return nullptr;
    const bool isLater =
        composite.CanRunParallelChildren() || composite.activeChild > watch.childIndex;
    childIndex = watch.childIndex;
    return isLater ? &composite : nullptr;
  }
  if (watch.mode != Watch::Mode::LowerPriority || composite.isRunning) return nullptr;
  // Up to the nearest running composite: the task that runs follows this one there, or not.
  const BehaviorTreeTask* below = &composite;
  for (BehaviorTreeParentTask* above = composite.parent; above; above = above->parent) {
    if (!above->isRunning || !above->asComposite) {
      below = above;
      continue;
    }
    childIndex = below->indexInParent;
    if (above->CanRunParallelChildren()) {
      const bool isLaterRunning =
          std::any_of(above->children.begin() + childIndex + 1, above->children.end(),
                      [](const BehaviorTreeTask* child) { return child->isRunning; });
      return isLaterRunning ? above : nullptr;
    }
    // In a selector whose child 0 is a sequence that failed and whose child 1 now runs, the
    // sequence's watch climbs to the selector, and 1 > 0 makes that the meeting place. The search
    // stops at the nearest running composite, even when the answer there is no.
    return above->activeChild > childIndex ? above : nullptr;
  }
  return nullptr;
}

// Asks the conditional with `OnUpdate` alone, without starting or ending it. The answer then
// passes through the decorators up to the composite's direct child, because `watch.last` holds
// that child's status; comparing the bare answer would see a change below an inverting decorator
// where there is none.
BehaviorTreeStatus BehaviorTreeRun::Reevaluate(const Watch& watch) {
  Status status = Status::Failure;
  Call(*watch.conditional, "OnUpdate", [&] { status = watch.conditional->OnUpdate(); });
  for (BehaviorTreeTask* below = watch.conditional; below->parent != watch.composite;) {
    BehaviorTreeParentTask& decorator = *below->parent;
    const Status seen = status;
    Call(decorator, "OverrideStatus", [&] { status = decorator.OverrideStatus(seen); });
    below = &decorator;
  }
  return status;
}

void BehaviorTreeRun::Abort(BehaviorTreeParentTask& meeting, int childIndex) {
  EndChildren(meeting, true);
  // Lets the parent move its own position to the child that leads to the watch, before the walk
  // asks it again.
  Call(meeting, "OnChildConditionalAbort", [&] { meeting.OnChildConditionalAbort(childIndex); });
  // A parallel parent starts all its children again.
  if (meeting.CanRunParallelChildren()) meeting.pendingChild = 0;
}

// ----------------------------------------------------------------------------------------------
// Variables and events

std::shared_ptr<BehaviorTreeVariable> BehaviorTreeRun::FindVariable(std::string_view name) const {
  const size_t hash = HashBehaviorTreeName(name);
  for (const auto& variable : variables) {
    // The hash rules out most names cheaply, and the name itself settles a collision.
    if (variable->GetNameHash() == hash && variable->GetName() == name) return variable;
  }
  return nullptr;
}

void BehaviorTreeRun::RegisterEvent(BehaviorTreeTask& task, std::string_view name,
                                    std::function<void()> handler) {
  // The name is copied, as the caller's view may not last. Registering twice makes two entries,
  // and both are called.
  eventHandlers.push_back({HashBehaviorTreeName(name), std::string(name), &task,
                           MakePooledShared<std::function<void()>>(std::move(handler))});
}

void BehaviorTreeRun::DropEvents(const BehaviorTreeTask& task) {
  for (EventHandler& handler : eventHandlers) {
    // Only blanked, because `SendEvent` may be walking the list by index; the entries are erased
    // when no event is being sent.
    if (handler.task == &task) handler.task = nullptr;
  }
  if (sendingEvents == 0) {
    std::erase_if(eventHandlers, [](const EventHandler& handler) { return !handler.task; });
  }
}

void BehaviorTreeRun::SendEvent(std::string_view name) {
  const size_t hash = HashBehaviorTreeName(name);
  // A count and not a flag, since a handler may send an event itself; only the outermost call
  // cleans the list.
  ++sendingEvents;
  // Handlers that register others meanwhile hear only the next event.
  const size_t count = eventHandlers.size();
  for (size_t i = 0; i < count; ++i) {
    const EventHandler& handler = eventHandlers[i];
    if (!handler.task || handler.hash != hash || handler.name != name) continue;
    // Held here, as handlers may register others and so move the list.
    const std::shared_ptr<std::function<void()>> call = handler.handler;
    Call(*handler.task, "an event handler", [&] { (*call)(); });
  }
  --sendingEvents;
  if (sendingEvents == 0) {
    std::erase_if(eventHandlers, [](const EventHandler& handler) { return !handler.task; });
  }
  // The flags hear the event after the handlers, whether or not any handler listened.
  for (bt::HasReceivedEvent* flag : eventFlags) flag->Receive(hash, name);
}

}  // namespace vp::detail
