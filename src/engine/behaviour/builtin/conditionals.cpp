/*
 * Answers yes-or-no questions about events, shared variables and chance, each within a single
 * update. Events arrive separately through Receive, which sets a flag that OnUpdate reads and
 * OnEnd may clear.
 */
#include "engine/behaviour/builtin/conditionals.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"

namespace vp::bt {
namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool isTrue) { return isTrue ? Status::Success : Status::Failure; }

template <class T>
bool Compare(T a, Comparison operation, T b) {
  switch (operation) {
    case Comparison::Less:
      return a < b;
    case Comparison::LessOrEqual:
      return a <= b;
    case Comparison::Equal:
      return a == b;
    case Comparison::NotEqual:
      return a != b;
    case Comparison::GreaterOrEqual:
      return a >= b;
    case Comparison::Greater:
      return a > b;
  }
  // Reached only when operation holds a value outside the enumerators.
  return false;
}

}  // namespace

VP_DESCRIBE(HasReceivedEvent, BehaviorTreeConditional) { VP_FIELDS(eventName); }
VP_DESCRIBE(CompareBool, BehaviorTreeConditional) { VP_FIELDS(variable, value); }
VP_DESCRIBE(CompareInt, BehaviorTreeConditional) { VP_FIELDS(variable, operation, value); }
VP_DESCRIBE(CompareFloat, BehaviorTreeConditional) { VP_FIELDS(variable, operation, value); }
VP_DESCRIBE(RandomChance, BehaviorTreeConditional) { VP_FIELDS(chance); }

// The hash is taken once here, so eventName must keep its value afterwards for Receive to match
// it.
void HasReceivedEvent::OnAwake() { eventHash = HashBehaviorTreeName(eventName); }

BehaviorTreeStatus HasReceivedEvent::OnUpdate() { return ToStatus(hasReceived); }

void HasReceivedEvent::OnEnd() {
  // Only a success uses up the event. One that arrives after a failing update but before OnEnd
  // stays for the next run.
  if (GetStatus() == Status::Success) hasReceived = false;
}

void HasReceivedEvent::Receive(size_t hash, std::string_view name) {
  // The hash rejects most other names cheaply; the name is still compared because different names
  // can share a hash.
  if (hash == eventHash && name == eventName) hasReceived = true;
}

BehaviorTreeStatus CompareBool::OnUpdate() { return ToStatus(variable.Get() == value.Get()); }

BehaviorTreeStatus CompareInt::OnUpdate() {
  return ToStatus(Compare(variable.Get(), operation, value.Get()));
}

// Equal and NotEqual compare floats exactly, without a tolerance.
BehaviorTreeStatus CompareFloat::OnUpdate() {
  return ToStatus(Compare(variable.Get(), operation, value.Get()));
}

BehaviorTreeStatus RandomChance::OnUpdate() { return ToStatus(Random::Value() < chance.Get()); }

}  // namespace vp::bt
