#pragma once

#include <source_location>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

/// The handle of a routine that leaves a result, which whoever waited on it reads afterwards.
template <class T>
class TypedRoutineHandle : public RoutineHandle {
 public:
  TypedRoutineHandle() = default;
  TypedRoutineHandle(const RoutineHandle& handle, std::shared_ptr<T> resultSlot)
      : RoutineHandle(handle), result(std::move(resultSlot)) {}

  /// The last value that the routine wrote; T() for an empty handle.
  T GetResult() const { return result ? *result : T(); }

 private:
  std::shared_ptr<T> result;
};

/// The one runner of everything that spans frames. Each routine is bound to an owner: it is paused
/// while the owner is disabled or inactive, and stopped once the owner is destroyed.
class GlobalCoroutineContainer final : public Component {
 public:
  struct GlobalCoroutine {
    RoutineHandle thread;
    Ref<Component> owner;
    /// Tells the runner's own pauses, which it undoes, from those that other code made.
    bool pausedByGCC = false;
    /// The function that added it, for whoever looks at the list in a debugger.
    std::string_view threadName;
  };

  static inline Ref<GlobalCoroutineContainer> instance;

  /// Runs the first step before it returns, even for an inactive owner. Without a runner it logs
  /// an error, runs nothing and answers an empty handle.
  static RoutineHandle AddThread(Routine routine, Ref<Component> owner,
                                 std::source_location caller = std::source_location::current());
  /// For a routine that was given `result` as an argument and writes its outcome there.
  template <class T>
  static TypedRoutineHandle<T> AddThread(Routine routine, Ref<Component> owner,
                                         std::shared_ptr<T> result) {
    return {AddThread(std::move(routine), owner), std::move(result)};
  }
  /// A routine that the runner never pauses.
  static RoutineHandle AddGlobalThread(
      Routine routine, std::source_location caller = std::source_location::current());

  /// A handle to `co_yield`. It counts scaled time, this frame's included, only while the owner is
  /// active, and finishes early when the owner is gone. The waits throw without a runner.
  static RoutineHandle SafeWaitForSeconds(float time, Ref<Component> owner);
  /// The same in unscaled time.
  static RoutineHandle SafeWaitForSecondsRealtime(float time, Ref<Component> owner);
  static RoutineHandle SafeWaitForSecondsGlobal(float time);
  /// A handle that has already finished.
  static RoutineHandle EmptyCoroutine();

  /// In the order in which their first steps ended. Waits are not listed.
  const std::vector<GlobalCoroutine>& GetThreads() const { return threads; }

 private:
  VP_DESCRIBED(GlobalCoroutineContainer);

  void WhenWoken() override;
  void EveryFrame() override;
  void ManageThreads();

  std::vector<GlobalCoroutine> threads;
};

namespace GlobalCoroutineContainerExtensions {

inline RoutineHandle RegisterGCC(Routine routine, Ref<Component> owner,
                                 std::source_location caller = std::source_location::current()) {
  return GlobalCoroutineContainer::AddThread(std::move(routine), owner, caller);
}

}  // namespace GlobalCoroutineContainerExtensions

namespace ZoExtensions {

inline bool IsNonNullAndRunning(const RoutineHandle& handle) { return handle.IsRunning(); }
/// Whether the handle may be stopped.
inline bool IsNonNullAndRunningOrPaused(const RoutineHandle& handle) { return handle.IsActive(); }
/// A paused handle is not running.
inline bool IsNullOrNotRunning(const RoutineHandle& handle) { return !handle.IsRunning(); }

}  // namespace ZoExtensions
}  // namespace vp
