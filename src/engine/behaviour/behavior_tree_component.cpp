/*
 * Carries out what the game and the scene ask of a behaviour tree, and ticks the listed trees once
 * in each pass. While a task's code runs, `hookDepth` is above zero, and a change that would end,
 * pause or replace the run waits in `pending`; `ApplyPending` does it once the depth is back at
 * zero. Outside such code, the public calls make the change directly and then apply whatever its
 * own hooks asked for. A registry shared by all trees holds the list to tick and the runs that
 * were replaced, which are freed after the pass.
 */
#include "engine/behaviour/behavior_tree_component.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/behaviour/internal/behavior_tree_run.h"
#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/content/scene_reference.h"
#include "engine/scene/frame.h"

namespace vp {
namespace {

/// Every tree that has ever started, in that order, and the runs that were replaced.
struct Registry {
  std::vector<Ref<BehaviorTreeComponent>> trees;
  // Kept until the end of a pass, so that replacing a tree does not destroy its tasks while
  // `TickAll` still walks the list.
  std::vector<std::unique_ptr<detail::BehaviorTreeRun>> retired;
  int pass = 0;
  bool isInPass = false;
};

Registry& GetRegistry() { return Immortal<Registry>(); }

}  // namespace

/// Ahead of the navigation agents, which walk where the tasks sent them.
const FrameTask BehaviorTreeManager::kTickTask(FramePhase::Animation, &TickAll, -200);
// Runs retired after the last pass have no later one to clear them.
const FrameTask BehaviorTreeManager::kFreeTask(FramePhase::Quit,
                                               [] { GetRegistry().retired.clear(); });

VP_DESCRIBE(BehaviorTreeComponent, Component) {
  VP_FIELDS(asset, startWhenEnabled, restartWhenComplete, pauseWhenDisabled, logTaskChanges,
            variables);
  VP_OPERATIONS(EnableBehavior, SaveResetValues, SendEvent);
  // The C++ method takes a flag, so each of its two meanings gets an operation that needs no
  // argument.
  VP_OPERATION_AS("DisableBehavior", [](BehaviorTreeComponent& tree) { tree.DisableBehavior(); });
  VP_OPERATION_AS("PauseBehavior", [](BehaviorTreeComponent& tree) { tree.DisableBehavior(true); });
  VP_READOUT("status", EnumName(self.GetExecutionStatus()));
  VP_READOUT("paused", self.IsPaused());
  VP_READOUT("task", self.GetActiveTaskLabel());
}

// Defined here because the header only declares `BehaviorTreeRun`, and destroying the `unique_ptr`
// to it needs the full type.
BehaviorTreeComponent::BehaviorTreeComponent() = default;
BehaviorTreeComponent::~BehaviorTreeComponent() = default;

// ----------------------------------------------------------------------------------------------
// What the game calls

void BehaviorTreeComponent::SetAsset(Ref<BehaviorTreeAsset> newAsset) {
  if (hookDepth > 0) return Defer(Request::Kind::SetAsset, newAsset);
  Assign(newAsset);
  ApplyPending();
}

// The saved values stand in the order of the run's variables and are matched to them by index
// alone. Without a run the list is left empty, and a restart restores nothing.
void BehaviorTreeComponent::SaveResetValues() {
  resetValues.clear();
  if (!run) return;
  for (const auto& variable : run->GetVariables()) resetValues.push_back(variable->GetValue());
}

void BehaviorTreeComponent::EnableBehavior() {
  if (asset && !run) Assign(asset);
  // Still null when there is no asset or its plan is empty.
  if (!run) return;
  if (!IsActiveAndEnabled()) {
    isDueOnActivation = true;
    return;
  }
  if (state == State::Paused) {
    Resume();
  } else if (state == State::Stopped) {
    state = State::Running;
    isRootDue = true;
    Registry& registry = GetRegistry();
    // A tree enabled within pass 7 keeps 7 here, so `Tick(7)` leaves the root alone and `Tick(8)`
    // starts it. Outside a pass, -1 matches no pass, and the next one starts it.
    enabledInPass = registry.isInPass ? registry.pass : -1;
    BehaviorTreeManager::Enlist(*this);
  }
  ApplyPending();
}

void BehaviorTreeComponent::DisableBehavior(bool pause) {
  // Also withdraws a start that was asked for while the object was inactive.
  isDueOnActivation = false;
  if (hookDepth > 0) return Defer(pause ? Request::Kind::Pause : Request::Kind::Stop);
  if (pause) {
    Pause();
  } else {
    Stop();
  }
  ApplyPending();
}

std::shared_ptr<BehaviorTreeVariable> BehaviorTreeComponent::GetVariable(
    std::string_view name) const {
  return run ? run->FindVariable(name) : nullptr;
}

bool BehaviorTreeComponent::SetVariableValue(std::string_view name,
                                             const BehaviorTreeValue& value) {
  const std::shared_ptr<BehaviorTreeVariable> variable = GetVariable(name);
  return variable && variable->SetValue(value);
}

bool BehaviorTreeComponent::SetVariableAndResetValue(std::string_view name,
                                                     const BehaviorTreeValue& value) {
  if (!run || !SetVariableValue(name, value)) return false;
  const auto& variables = run->GetVariables();
  for (size_t i = 0; i < variables.size() && i < resetValues.size(); ++i) {
    // Read back from the variable, so that a restart restores what it really holds.
    if (variables[i]->GetName() == name) resetValues[i] = variables[i]->GetValue();
  }
  return true;
}

void BehaviorTreeComponent::SendEvent(std::string_view name) {
  if (!run) return;
  run->SendEvent(name);
  if (hookDepth == 0) ApplyPending();
}

// Between the end of a root and its next start, the last result still shows.
BehaviorTreeStatus BehaviorTreeComponent::GetExecutionStatus() const {
  if (run && run->IsRootRunning()) return BehaviorTreeStatus::Running;
  return executionStatus;
}

std::string BehaviorTreeComponent::GetActiveTaskLabel() const {
  const BehaviorTreeTask* task = run ? run->FindDeepestRunning() : nullptr;
  return task ? run->GetPlanLabel(*task) : std::string();
}

void BehaviorTreeComponent::Log(std::string_view text) { Log::Info("{}: {}", GetLabel(), text); }

void BehaviorTreeComponent::LogError(std::string_view text) {
  Log::Error("{}: {}", GetLabel(), text);
}

// ----------------------------------------------------------------------------------------------
// Hooks of the component

void BehaviorTreeComponent::WhenLoaded() {
  if (!asset) return;
  std::vector<std::string> problems;
  const SceneObject& origin = *GetSceneObject();
  for (const BehaviorTreeAsset::SceneReference& field : asset->GetSceneReferences()) {
    for (const std::string& reference : field.references) {
      try {
        // Followed only to learn whether it fails; the tasks follow it again when the run is made.
        // Failures are gathered, so that one load reports them all.
        FollowReference(origin, reference);
      } catch (const Error& error) {
        problems.push_back(fmt::format("tree {}: {}: {}: {}", asset->GetName(),
                                       asset->GetPlan()[field.task].label, field.field,
                                       error.what()));
      }
    }
  }
  if (variables.IsObject()) {
    for (const Json::Member& member : variables.AsObject()) {
      const BehaviorTreeAsset::VariableDeclaration* declared = asset->FindVariable(member.name);
      try {
        if (!declared) Fail("tree {} has no such variable", asset->GetName());
        BehaviorTreeAsset::ReadValue(declared->kind, member.value, &origin);
      } catch (const Error& error) {
        problems.push_back(fmt::format("variables: {}: {}", member.name, error.what()));
      }
    }
  } else if (!variables.IsNull()) {
    problems.push_back("variables: expected an object of first values by name");
  }
  if (!problems.empty()) throw Content::Problems(std::move(problems));
}

// The run is made before any start, so that the game can reach the variables of a tree that does
// not start by itself.
void BehaviorTreeComponent::WhenWoken() {
  if (asset && !run) Assign(asset);
}

void BehaviorTreeComponent::WhenEnabled() {
  // Only a pause that came from the object going inactive is undone here; one that the game asked
  // for stays. A tree that has finished is Stopped too, so with `startWhenEnabled` it runs again
  // when its object is next enabled.
  if (isPausedForInactive) {
    isPausedForInactive = false;
    Resume();
    ApplyPending();
  } else if (isDueOnActivation || (startWhenEnabled && state == State::Stopped)) {
    isDueOnActivation = false;
    EnableBehavior();
  }
}

void BehaviorTreeComponent::WhenDisabled() {
  if (state != State::Running) return;
  if (hookDepth > 0) return Defer(pauseWhenDisabled ? Request::Kind::Pause : Request::Kind::Stop);
  if (pauseWhenDisabled) {
    Pause();
    isPausedForInactive = true;
  } else {
    Stop();
  }
  ApplyPending();
}

void BehaviorTreeComponent::WhenDestroyed() {
  if (hookDepth > 0) return Defer(Request::Kind::Destroy);
  Stop();
  Retire();
}

// ----------------------------------------------------------------------------------------------
// The changes themselves

void BehaviorTreeComponent::Defer(Request::Kind kind, Ref<BehaviorTreeAsset> newAsset) {
  // The order of `Request::Kind` is the order of strength: a Pause after a Stop is dropped, a
  // SetAsset after a Stop replaces it, and of two SetAssets the later wins. Reordering the enum
  // changes this.
  if (kind < pending.kind) return;
  pending = {kind, newAsset};
}

void BehaviorTreeComponent::ApplyPending() {
  // A loop, because the hooks called by one change may ask for another.
  while (pending.kind != Request::Kind::None && hookDepth == 0) {
    // Emptied before the change is made, so that a request from its hooks is kept and not
    // overwritten.
    const Request request = std::exchange(pending, Request());
    switch (request.kind) {
      case Request::Kind::Pause:
        Pause();
        // `WhenDisabled` returns before it can set this flag when it defers its pause, and
        // `WhenEnabled` needs it to resume.
        if (!IsActiveAndEnabled()) isPausedForInactive = true;
        break;
      case Request::Kind::Restart:
        RestartNow();
        break;
      case Request::Kind::Stop:
        Stop();
        break;
      case Request::Kind::SetAsset:
        Assign(request.asset);
        break;
      case Request::Kind::Destroy:
        Stop();
        Retire();
        break;
      case Request::Kind::None:
        break;
    }
  }
}

void BehaviorTreeComponent::Assign(Ref<BehaviorTreeAsset> newAsset) {
  const State before = state;
  if (run) {
    // Ended while `asset` still names the old tree, since error reports from its hooks print that
    // name.
    run->EndAll();
    Retire();
  }
  asset = newAsset;
  state = State::Stopped;
  isRootDue = false;
  executionStatus = BehaviorTreeStatus::Inactive;
  resetValues.clear();
  if (!asset) return;
  // A run takes its root from the first planned task, so an empty plan must not reach it.
  if (asset->GetPlan().empty()) {
    Log::Error("{}: tree {} did not load, and runs nothing", GetLabel(), asset->GetName());
    return;
  }
  run = std::make_unique<detail::BehaviorTreeRun>(*this, *asset);
  // Saved before `OnAwake`, so that a restart restores the first values and not what the tasks set
  // on waking.
  SaveResetValues();
  EnterHook();
  run->Awake();
  LeaveHook();
  if (before != State::Stopped) {
    // A paused tree stays paused with its root due, and starts the new tasks from the root once it
    // resumes.
    state = before;
    isRootDue = true;
    BehaviorTreeManager::Enlist(*this);
  }
}

void BehaviorTreeComponent::Stop() {
  isPausedForInactive = false;
  isRestartDueOnResume = false;
  isRootDue = false;
  executionStatus = BehaviorTreeStatus::Inactive;
  // The flags above are cleared even when there is nothing to end.
  if (state == State::Stopped && !(run && run->IsRootRunning())) return;
  state = State::Stopped;
  EnterHook();
  if (run) run->EndAll();
  LeaveHook();
}

void BehaviorTreeComponent::Pause() {
  if (state != State::Running) return;
  state = State::Paused;
  EnterHook();
  if (run) run->Pause(true);
  LeaveHook();
}

void BehaviorTreeComponent::Resume() {
  if (state != State::Paused) return;
  state = State::Running;
  EnterHook();
  if (run) run->Pause(false);
  LeaveHook();
  // Done after the state is Running again, since `RestartNow` only postpones itself on a paused
  // tree.
  if (isRestartDueOnResume) {
    isRestartDueOnResume = false;
    RestartNow();
  }
}

void BehaviorTreeComponent::Restart() {
  if (hookDepth > 0) return Defer(Request::Kind::Restart);
  RestartNow();
  ApplyPending();
}

void BehaviorTreeComponent::RestartNow() {
  if (!run) return;
  if (state == State::Paused) {
    isRestartDueOnResume = true;
    return;
  }
  if (state == State::Running) {
    EnterHook();
    run->EndAll();
    LeaveHook();
    isRootDue = true;
  }
  // Restored after the tasks have ended, so that what they write in `OnEnd` does not outlast the
  // restart.
  const auto& values = run->GetVariables();
  for (size_t i = 0; i < values.size() && i < resetValues.size(); ++i) {
    values[i]->SetValue(resetValues[i]);
  }
}

void BehaviorTreeComponent::Retire() {
  if (run) BehaviorTreeManager::Retire(std::move(run));
}

void BehaviorTreeComponent::Tick(int pass) {
  if (!run || state != State::Running) return;
  const bool startsRoot = isRootDue && enabledInPass != pass;
  if (startsRoot) isRootDue = false;
  if (!startsRoot && !run->IsRootRunning()) return;
  const BehaviorTreeStatus status = run->Tick(startsRoot);
  // With a request pending, the walk may have broken off early, so its status is not taken as the
  // root's result.
  if (!IsHalted() && !run->IsRootRunning()) {
    // The root ended by itself.
    executionStatus = status;
    if (restartWhenComplete) {
      isRootDue = true;
      enabledInPass = pass;
    } else {
      state = State::Stopped;
    }
  }
  ApplyPending();
}

// ----------------------------------------------------------------------------------------------
// The manager

void BehaviorTreeManager::Restart(Ref<BehaviorTreeComponent> tree) {
  if (tree) tree->Restart();
}

void BehaviorTreeManager::Enlist(BehaviorTreeComponent& tree) {
  std::vector<Ref<BehaviorTreeComponent>>& trees = GetRegistry().trees;
  // Listed once, as a second entry would tick the tree twice a pass. Stopped trees stay listed,
  // and `Tick` returns early for them.
  if (std::ranges::find(trees, Ref<BehaviorTreeComponent>(tree)) == trees.end()) {
    trees.push_back(tree);
  }
}

void BehaviorTreeManager::Retire(std::unique_ptr<detail::BehaviorTreeRun> run) {
  GetRegistry().retired.push_back(std::move(run));
}

void BehaviorTreeManager::TickAll() {
  Registry& registry = GetRegistry();
  ++registry.pass;
  registry.isInPass = true;
  // Trees that start during the pass wait for the next.
  const size_t count = registry.trees.size();
  // Walked by index, because a tree that starts another one may grow the list and move its
  // storage.
  for (size_t i = 0; i < count; ++i) {
    BehaviorTreeComponent* tree = registry.trees[i].Get();
    if (tree && tree->IsActiveAndEnabled()) tree->Tick(registry.pass);
  }
  std::erase_if(registry.trees, [](Ref<BehaviorTreeComponent> tree) { return !tree; });
  registry.isInPass = false;
  registry.retired.clear();
}

}  // namespace vp
