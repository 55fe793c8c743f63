/*
 * Runs children from a shuffled stack, one pass at a time. OnAwake fills the index list that each
 * shuffle permutes, so it has to come before OnStart. The back of the stack is the current child;
 * OnChildExecuted pops it and stores the status that CanExecute checks. The last child run is
 * remembered across passes, which lets the next shuffle leave it out.
 */
#include "game/enemies/sculptures/behaviourtree/vp_random_selector.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "engine/math/random.h"

namespace vp {

VP_DESCRIBE(VPRandomSelector, BehaviorTreeComposite) {
  VP_FIELDS(seed, useSeed, skipRepeats, forceNextIndex);
}

void VPRandomSelector::OnAwake() {
  // Seeds the one generator that every other draw of the game uses too.
  if (useSeed) Random::Seed(static_cast<uint64_t>(seed));
  const int count = GetChildCount();
  childIndexList.clear();
  for (int i = 0; i < count; ++i) childIndexList.push_back(i);
  childrenExecutionOrder.reserve(count);
  scratch.reserve(count);
}

void VPRandomSelector::OnStart() { ShuffleChilden(); }

void VPRandomSelector::OnEnd() {
  executionStatus = BehaviorTreeStatus::Inactive;
  childrenExecutionOrder.clear();
}

void VPRandomSelector::OnReset() {
  // Keeps skipRepeats and forceNextIndex.
  seed = 0;
  useSeed = false;
}

// Needs a non-empty order, which CanExecute checks.
int VPRandomSelector::CurrentChildIndex() const { return childrenExecutionOrder.back(); }

bool VPRandomSelector::CanExecute() {
  return !childrenExecutionOrder.empty() && executionStatus != BehaviorTreeStatus::Success;
}

void VPRandomSelector::OnChildExecuted(BehaviorTreeStatus childStatus) {
  if (!childrenExecutionOrder.empty()) {
    // Read before the pop, since the current child is whatever is at the back.
    lastExecutedChild = &GetChild(CurrentChildIndex());
    childrenExecutionOrder.pop_back();
  }
  executionStatus = childStatus;
}

void VPRandomSelector::OnChildConditionalAbort(int) {
  childrenExecutionOrder.clear();
  executionStatus = BehaviorTreeStatus::Inactive;
  ShuffleChilden();
}

void VPRandomSelector::ShuffleChilden() {
  childrenExecutionOrder.clear();
  // Each round draws from the first i entries and swaps the pick behind them, so no index comes
  // twice. With [0, 1, 2] and draws 0, 1, 0 the stack becomes [0, 1, 2], and child 2 runs first.
  for (int i = static_cast<int>(childIndexList.size()); i > 0; --i) {
    const int j = Random::Range(0, i);
    const int pushed = childIndexList[j];
    childrenExecutionOrder.push_back(pushed);
    childIndexList[j] = childIndexList[i - 1];
    childIndexList[i - 1] = pushed;
  }
  SkipRepeat();
  ForceChild();
}

void VPRandomSelector::SkipRepeat() {
  // With one enabled child or none, nothing is skipped, as the pass could otherwise lose the only
  // child able to run.
  if (!skipRepeats || !lastExecutedChild || GetNumEnabledChildren() <= 1) return;
  CopyOrderFromTop();
  const auto repeat = std::ranges::find_if(
      scratch, [this](int index) { return &GetChild(index) == lastExecutedChild; });
  if (repeat != scratch.end()) scratch.erase(repeat);
  // The one that ran last is out of the whole pass, and the rest comes reversed.
  PushScratch();
}

void VPRandomSelector::ForceChild() {
  const int forced = forceNextIndex.Get();
  if (forced < 0) return;
  // Cleared so that a request counts for one pass. With the stack [0, 1, 2] and 0 forced, scratch
  // goes from [2, 1, 0] to [2, 1] and back to [2, 1, 0], which puts 0 on top.
  forceNextIndex.Set(-1);
  CopyOrderFromTop();
  if (const auto found = std::ranges::find(scratch, forced); found != scratch.end()) {
    scratch.erase(found);
    scratch.push_back(forced);
  }
  // Consumed even when that child is not in the order; the order is rebuilt reversed all the same.
  PushScratch();
}

void VPRandomSelector::CopyOrderFromTop() {
  scratch.assign(childrenExecutionOrder.rbegin(), childrenExecutionOrder.rend());
}

void VPRandomSelector::PushScratch() {
  childrenExecutionOrder.assign(scratch.begin(), scratch.end());
}

int VPRandomSelector::GetNumEnabledChildren() const {
  return static_cast<int>(std::ranges::count_if(
      GetChildren(), [](const BehaviorTreeTask* child) { return !child->IsDisabled(); }));
}

}  // namespace vp
