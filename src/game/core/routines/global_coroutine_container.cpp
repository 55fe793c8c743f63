#include "game/core/routines/global_coroutine_container.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Early, so that the runner exists by the time the components around it wake.
constexpr int kWakeOrder = -950;

Routine safeWaitForSecondsSequence(float time, bool realtime, Ref<Component> owner) {
  float elapsed = 0.0f;
  while (elapsed < time && owner) {
    if (owner->IsActiveAndEnabled()) elapsed += realtime ? Time::UnscaledDelta() : Time::Delta();
    co_yield Wait::NextFrame();
  }
}

Routine C_EmptyCoroutine() { co_return; }

/// Routines with owners that the list has room for from the start: a fight keeps some 130 routines
/// waiting, and the list holds those that ended until the next frame's sweep.
constexpr size_t kThreadsReserved = 1024;

RoutineHandle StartUnlisted(Routine routine) {
  return RoutineHandle::Start(std::move(routine), *GlobalCoroutineContainer::instance);
}

/// Brings a routine in line with its owner. False when the record has served its time.
bool FollowOwner(GlobalCoroutineContainer::GlobalCoroutine& record) {
  using State = RoutineHandle::State;
  const State state = record.thread.GetState();
  const Component* owner = record.owner.Get();
  if (!owner || state == State::Stopped || state == State::Finished) {
    // A paused routine is dropped unstopped, so whatever waits on it stays put.
    if (state == State::Running) record.thread.Stop();
    return false;
  }
  const bool isOwnerActive = owner->IsActiveAndEnabled();
  if (!isOwnerActive && !record.pausedByGCC && state == State::Running) {
    record.pausedByGCC = true;
    record.thread.Pause();
  } else if (isOwnerActive && record.pausedByGCC && state == State::Paused) {
    record.pausedByGCC = false;
    record.thread.Resume();
  }
  return true;
}

}  // namespace

VP_DESCRIBE(GlobalCoroutineContainer, Component) {
  VP_ORDER(kWakeOrder);
  VP_READOUT("threadCount", static_cast<int>(self.threads.size()));
}

RoutineHandle GlobalCoroutineContainer::AddThread(Routine routine, Ref<Component> owner,
                                                  std::source_location caller) {
  if (!instance) {
    Log::Error("Trying to add coroutine thread before GlobalCoroutineContainer is instantiated!");
    return nullptr;
  }
  const RoutineHandle handle = RoutineHandle::Start(std::move(routine), *instance, owner);
  if (instance) instance->threads.push_back({handle, owner, false, caller.function_name()});
  return handle;
}

RoutineHandle GlobalCoroutineContainer::AddGlobalThread(Routine routine,
                                                        std::source_location caller) {
  return AddThread(std::move(routine), instance, caller);
}

RoutineHandle GlobalCoroutineContainer::SafeWaitForSeconds(float time, Ref<Component> owner) {
  return StartUnlisted(safeWaitForSecondsSequence(time, false, owner));
}

RoutineHandle GlobalCoroutineContainer::SafeWaitForSecondsRealtime(float time,
                                                                   Ref<Component> owner) {
  return StartUnlisted(safeWaitForSecondsSequence(time, true, owner));
}

RoutineHandle GlobalCoroutineContainer::SafeWaitForSecondsGlobal(float time) {
  return SafeWaitForSeconds(time, instance);
}

RoutineHandle GlobalCoroutineContainer::EmptyCoroutine() {
  return StartUnlisted(C_EmptyCoroutine());
}

void GlobalCoroutineContainer::WhenWoken() {
  if (instance) {
    Log::Warning("Destroying duplicate GlobalCoroutineContainer!");
    Destroy(this);
    return;
  }
  instance = this;
  threads.reserve(kThreadsReserved);
}

void GlobalCoroutineContainer::EveryFrame() { ManageThreads(); }

void GlobalCoroutineContainer::ManageThreads() {
  size_t kept = 0;
  for (size_t i = 0; i < threads.size(); ++i) {
    if (!FollowOwner(threads[i])) continue;
    if (kept != i) threads[kept] = std::move(threads[i]);
    ++kept;
  }
  threads.resize(kept);
}

}  // namespace vp
