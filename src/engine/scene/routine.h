#pragma once

#include <coroutine>
#include <exception>
#include <string_view>

#include "engine/base/block_pool.h"
#include "engine/base/enum.h"
#include "engine/scene/event.h"

namespace vp {

class Component;
class Routine;

namespace detail {
struct RoutineRun;
}

/// A started routine. Copies name the same run; an empty handle answers false to every query.
class RoutineHandle {
 public:
  enum class State { Created, Running, Paused, Finished, Stopped, Failed };

  RoutineHandle() = default;
  RoutineHandle(std::nullptr_t) {}
  RoutineHandle(const RoutineHandle& other);
  RoutineHandle& operator=(RoutineHandle other);
  ~RoutineHandle();

  /// Runs the first step now. Later steps follow in the order in which routines first waited, at
  /// most one in each routine phase. The routine stops when `host` is disabled or destroyed, and
  /// takes no step once `owner` is destroyed.
  static RoutineHandle Start(Routine routine, Component& host, Ref<Object> owner = nullptr);

  explicit operator bool() const { return run != nullptr; }
  bool operator==(const RoutineHandle&) const = default;

  State GetState() const;
  bool IsRunning() const { return GetState() == State::Running; }
  /// By itself or through the routine that waits on it.
  bool IsPaused() const { return GetState() == State::Paused; }
  /// Running or paused.
  bool IsActive() const { return IsRunning() || IsPaused(); }
  /// Ran to its end: neither stopped nor failed.
  bool HasFinished() const { return GetState() == State::Finished; }
  bool IsStopped() const { return GetState() == State::Stopped; }
  /// Finished, stopped or failed.
  bool HasEnded() const { return GetState() >= State::Finished; }

  /// These travel down to the handle that the routine waits on. In a state that does not allow them
  /// they log a warning and change nothing. A routine that stops itself runs on to its next wait.
  void Pause() const;
  void Resume() const;
  void Stop() const;
  /// `Stop`, without the warning when there is nothing to stop.
  void StopIfActive() const;

  /// The routines whose frames exist: a soak test watches this for leaks.
  static int CountLive();

 private:
  friend struct detail::RoutineRun;
  detail::RoutineRun* run = nullptr;
};
VP_ENUM(RoutineHandle::State, Created, Running, Paused, Finished, Stopped, Failed);

/// What a routine waits for. Every wait lasts at least until the next phase of its kind, so even
/// zero seconds, a true condition or an ended handle costs a frame.
struct Wait {
  enum class Kind : uint8_t { NextFrame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Handle };

  static Wait NextFrame() { return {Kind::NextFrame}; }
  /// After drawing; this frame's, unless that phase is already running.
  static Wait EndOfFrame() { return {Kind::EndOfFrame}; }
  /// After the next step's simulation and contacts.
  static Wait PhysicsStep() { return {Kind::PhysicsStep}; }
  /// Scaled time, whether or not the routine is paused meanwhile.
  static Wait Seconds(float seconds) { return {Kind::Seconds, seconds}; }
  static Wait RealSeconds(float seconds) { return {Kind::RealSeconds, seconds}; }
  /// The condition is tested once a frame, from the next one on.
  static Routine Until(std::function<bool()> condition);
  static Routine While(std::function<bool()> condition);

  Kind kind = Kind::NextFrame;
  float seconds = 0.0f;
};

/// Behaviour that spans frames: a coroutine that `co_yield`s a `Wait`, a `RoutineHandle`, or
/// another `Routine`, which then runs inline and passes its exceptions up. It does nothing until
/// started.
///
/// A routine is a free function, or a member of an `Object` or of a `SharedRecord`, whose memory it
/// pins. Its parameters are values: lambdas, references, pointers and views do not compile.
class [[nodiscard]] Routine {
 public:
  class Promise;

  Routine() = default;
  Routine(Routine&& other) noexcept : promise(std::exchange(other.promise, nullptr)) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(promise, other.promise);
    return *this;
  }
  ~Routine();

  explicit operator bool() const { return promise != nullptr; }

  /// Takes one step by hand, heeding no wait. False once it has ended; throws what the step threw.
  bool Step();

 private:
  friend struct detail::RoutineRun;
  explicit Routine(Promise& started) : promise(&started) {}

  Promise* promise = nullptr;
};

class Routine::Promise {
 public:
  Promise() = default;

  template <class Self, class... Rest>
    requires std::is_base_of_v<Object, Self>
  explicit Promise(Self& self, Rest&...) : objectPin(&self) {}

  template <SharedRecord Self, class... Rest>
  explicit Promise(Self& self, Rest&...) : recordPin(self.weak_from_this().lock()) {}

  // Frames come from the block pool: many routines last a few frames.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::Free(frame, size);
  }

  Routine get_return_object() { return Routine(*this); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }

  std::suspend_always yield_value(Wait next) {
    wait = next;
    return {};
  }
  std::suspend_always yield_value(const RoutineHandle& handle);

  struct InlineWait : std::suspend_always {
    void await_resume() const;
    Promise* waiter;
  };
  InlineWait yield_value(Routine routine);

  template <class T>
  void await_transform(T&&) = delete;

 private:
  friend class Routine;
  friend struct detail::RoutineRun;

  ObjectPin objectPin;
  std::shared_ptr<const void> recordPin;
  Wait wait;
  RoutineHandle awaited;
  Routine inner;
  std::exception_ptr exception;
};

namespace detail {

template <class T>
constexpr bool kIsBorrowed = std::is_reference_v<T> || std::is_pointer_v<T>;
template <>
inline constexpr bool kIsBorrowed<std::string_view> = true;
template <class T, size_t N>
constexpr bool kIsBorrowed<std::span<T, N>> = true;
template <class Result, class... Args>
constexpr bool kIsBorrowed<Result (*)(Args...)> = false;

template <class T>
constexpr bool kIsPinned =
    std::is_lvalue_reference_v<T> &&
    (std::is_base_of_v<Object, std::remove_cvref_t<T>> || SharedRecord<std::remove_cvref_t<T>>);

}  // namespace detail
}  // namespace vp

template <>
struct std::coroutine_traits<vp::Routine> {
  using promise_type = vp::Routine::Promise;
};

template <class First, class... Rest>
struct std::coroutine_traits<vp::Routine, First, Rest...> {
  static_assert(!vp::detail::kIsBorrowed<First> || vp::detail::kIsPinned<First>,
                "A routine is a free function taking values, or a member of an Object or of a "
                "record with enable_shared_from_this; never a lambda");
  static_assert((!vp::detail::kIsBorrowed<Rest> && ...),
                "A routine outlives its caller's frame: take values, Refs and shared_ptrs");
  using promise_type = vp::Routine::Promise;
};
