#include "engine/scene/routine.h"

#include "engine/base/immortal.h"
#include "engine/scene/kernel.h"
#include "engine/scene/time.h"

namespace vp {
namespace {

using State = RoutineHandle::State;
using CoroutineFrame = std::coroutine_handle<Routine::Promise>;

/// Routines waiting at once, and starting within each other's first step, that the lists have room
/// for from the start: a fight of the booted game keeps some 130 waiting, and a start rarely nests
/// more than a few deep. Past them the lists grow.
constexpr size_t kWaitingReserved = 1024;
constexpr size_t kStartingReserved = 32;

struct Schedule {
  Schedule() {
    waiting.reserve(kWaitingReserved);
    starting.reserve(kStartingReserved);
  }

  std::vector<RoutineHandle> waiting;   // in the order in which they first waited
  std::vector<RoutineHandle> starting;  // those within their first step
  int liveCount = 0;
  bool isAwaitedReleased = false;  // since the frame phase began: its waiters may be due
  bool isEndOfFrameAwaited = false;
  bool isPhysicsStepAwaited = false;
};

// Frame times add up with rounding errors; without this a wait could last a frame too long.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

/// One start of a routine: what its handles share.
struct detail::RoutineRun : PooledBlocks {
  /// Resumes the innermost inline routine, and goes on inward and outward until one of them waits.
  /// Answers that one, or null when `promise` has ended or its run was stopped between two of them.
  static Routine::Promise* Advance(Routine::Promise& promise, const State& state) {
    const CoroutineFrame frame = CoroutineFrame::from_promise(promise);
    do {
      if (promise.inner) {
        if (Routine::Promise* waiting = Advance(*promise.inner.promise, state)) return waiting;
        if (state == State::Stopped) return nullptr;
      }
      frame.resume();
      if (frame.done()) return nullptr;
    } while (promise.inner && state != State::Stopped);
    return &promise;
  }

  static RoutineHandle Start(Routine routine, Component& host, Ref<Object> owner) {
    Schedule& schedule = Immortal<Schedule>();
    RoutineHandle handle;
    RoutineRun& run = *(handle.run = new RoutineRun);
    if (!routine) {
      run.state = State::Finished;
      return handle;
    }
    run.routine = std::move(routine);
    run.host = host;
    run.owner = owner;
    run.ownerPin = ObjectPin(owner.Get());
    ++host.hostedRoutines;
    ++schedule.liveCount;

    schedule.starting.push_back(handle);
    run.Step(schedule, Time::FrameCount());
    schedule.starting.pop_back();
    if (!host.IsAlive() && handle.IsActive()) run.Stop();
    if (run.routine) schedule.waiting.push_back(handle);
    return handle;
  }

  static void RunPhase(Wait::Kind phase) {
    Schedule& schedule = Immortal<Schedule>();
    const int frame = Time::FrameCount();
    const size_t count = schedule.waiting.size();
    bool hasEnded = false;
    if (phase == Wait::Kind::NextFrame) schedule.isAwaitedReleased = false;
    // By index: a step may start routines, and those wait for the next phase.
    for (size_t i = 0; i < count; ++i) {
      FetchAhead(schedule.waiting, i, count);
      RoutineRun& run = *schedule.waiting[i].run;
      if (run.routine && run.owner.WasSet() && !run.owner) run.Abandon();
      // No handle is left that could resume it, as when the routine that paused it is gone.
      if (run.state == State::Paused && run.references == 1) run.Release();
      if (run.state == State::Running && run.IsDue(phase, frame)) {
        run.Step(schedule, frame);
      } else if (run.routine) {
        run.AnnounceWait(schedule);
      }
      hasEnded |= !run.routine;
    }
    if (phase == Wait::Kind::NextFrame) hasEnded |= ResumeReleasedWaiters(schedule, count, frame);
    if (hasEnded)
      std::erase_if(schedule.waiting, [](auto& handle) { return !handle.run->routine; });
  }

  /// Asks the processor for the runs and frames that the pass reaches a few steps later: they lie
  /// all over the heap, and waiting for them is most of what a short step costs.
  static void FetchAhead(const std::vector<RoutineHandle>& waiting, size_t i, size_t count) {
    constexpr size_t kRunsAhead = 16;
    constexpr size_t kFramesAhead = 8;
    if (i + kRunsAhead < count) __builtin_prefetch(waiting[i + kRunsAhead].run);
    if (i + kFramesAhead < count) {
      if (Routine::Promise* promise = waiting[i + kFramesAhead].run->routine.promise) {
        __builtin_prefetch(CoroutineFrame::from_promise(*promise).address());
      }
    }
  }

  /// A routine that waits on a handle resumes in the pass in which that handle ends, also when it
  /// came first in the list. Each sweep keeps the list's order; one waiter freeing another, as
  /// nested waits do, takes another sweep. A routine still steps at most once in the phase.
  /// True when it stepped any.
  static bool ResumeReleasedWaiters(Schedule& schedule, size_t count, int frame) {
    bool hasStepped = false;
    while (std::exchange(schedule.isAwaitedReleased, false)) {
      for (size_t i = 0; i < count; ++i) {
        RoutineRun& run = *schedule.waiting[i].run;
        if (run.state == State::Running && run.wait == Wait::Kind::Handle &&
            run.IsDue(Wait::Kind::NextFrame, frame)) {
          run.Step(schedule, frame);
          hasStepped = true;
        }
      }
    }
    return hasStepped;
  }

  static void StopHosted(Component& host) {
    Schedule& schedule = Immortal<Schedule>();
    for (const auto* handles : {&schedule.starting, &schedule.waiting}) {
      for (size_t i = 0; i < handles->size(); ++i) {
        const RoutineHandle handle = (*handles)[i];
        if (handle.run->host == &host) handle.StopIfActive();
      }
    }
  }

  bool IsDue(Wait::Kind phase, int frame) const {
    if (phase != Wait::Kind::NextFrame) return wait == phase;
    if (waitFrame == frame) return false;
    switch (wait) {
      case Wait::Kind::NextFrame:
        return true;
      case Wait::Kind::Seconds:
        return !(Time::NowPrecise() < deadline);
      case Wait::Kind::RealSeconds:
        return !(Time::UnscaledNow() < deadline);
      case Wait::Kind::Handle:
        return !awaited.IsActive();
      default:
        return false;
    }
  }

  void Step(Schedule& schedule, int frame) {
    if (awaited) awaited = nullptr;
    isStepping = true;
    Routine::Promise* waiting = Advance(*routine.promise, state);
    isStepping = false;

    if (waiting && state != State::Stopped) {
      BeginWait(*waiting, frame);
      AnnounceWait(schedule);
      return;
    }
    if (const std::exception_ptr exception = routine.promise->exception) {
      const Object* self = routine.promise->objectPin.Get();
      Guarded(self ? self : ownerPin.Get(), "routine", [&] { std::rethrow_exception(exception); });
      if (state != State::Stopped) state = State::Failed;
    } else if (state != State::Stopped) {
      state = State::Finished;
    }
    Release();
  }

  void BeginWait(Routine::Promise& waiting, int frame) {
    wait = waiting.wait.kind;
    waitFrame = frame;
    if (wait == Wait::Kind::Seconds) {
      deadline = Time::NowPrecise() + waiting.wait.seconds - kTimeTolerance;
    } else if (wait == Wait::Kind::RealSeconds) {
      deadline = Time::UnscaledNow() + waiting.wait.seconds - kTimeTolerance;
    } else if (wait == Wait::Kind::Handle) {
      awaited = std::exchange(waiting.awaited, nullptr);
      if (awaited) awaited.run->isAwaited = true;
      if (state == State::Paused) PauseAwaited();
    }
  }

  /// The two phases that few routines wait for are skipped unless one does.
  void AnnounceWait(Schedule& schedule) const {
    if (wait == Wait::Kind::EndOfFrame) schedule.isEndOfFrameAwaited = true;
    if (wait == Wait::Kind::PhysicsStep) schedule.isPhysicsStepAwaited = true;
  }

  void Pause() {
    isPausedBySelf = true;
    state = State::Paused;
    PauseAwaited();
  }

  void PauseAwaited() {
    if (!awaited.IsRunning()) return;
    awaited.run->isPausedByWaiter = true;
    awaited.run->state = State::Paused;
    awaited.run->PauseAwaited();
  }

  void ResumeIfFree() {
    if (state != State::Paused || isPausedBySelf || isPausedByWaiter) return;
    state = routine ? State::Running : State::Stopped;
    if (!awaited) return;
    awaited.run->isPausedByWaiter = false;
    awaited.run->ResumeIfFree();
  }

  void Stop() {
    state = State::Stopped;
    std::exchange(awaited, nullptr).StopIfActive();
    if (!isStepping) Release();
  }

  /// The owner is gone. A paused routine stays paused for good, without its frame.
  void Abandon() {
    if (state == State::Running) {
      Stop();
    } else {
      Release();
    }
  }

  void Release() {
    if (!routine) return;
    const Routine frame = std::move(routine);
    if (host) --host->hostedRoutines;
    Schedule& schedule = Immortal<Schedule>();
    --schedule.liveCount;
    if (isAwaited) schedule.isAwaitedReleased = true;
    awaited = nullptr;
    ownerPin = {};
  }

  int references = 1;
  State state = State::Running;
  Wait::Kind wait = Wait::Kind::NextFrame;
  bool isStepping = false;
  bool isPausedBySelf = false;
  bool isPausedByWaiter = false;
  bool isAwaited = false;  // some routine has waited on it
  int waitFrame = 0;
  Routine routine;
  RoutineHandle awaited;
  Ref<Object> owner;
  Ref<Component> host;
  double deadline = 0.0;
  ObjectPin ownerPin;
};

void Kernel::StepRoutines(Wait::Kind phase) {
  Schedule& schedule = Immortal<Schedule>();
  if (phase == Wait::Kind::EndOfFrame && !std::exchange(schedule.isEndOfFrameAwaited, false))
    return;
  if (phase == Wait::Kind::PhysicsStep && !std::exchange(schedule.isPhysicsStepAwaited, false)) {
    return;
  }
  detail::RoutineRun::RunPhase(phase);
}

void Component::StopAllRoutines() {
  if (hostedRoutines > 0) detail::RoutineRun::StopHosted(*this);
}

RoutineHandle::RoutineHandle(const RoutineHandle& other) : run(other.run) {
  if (run) ++run->references;
}

RoutineHandle& RoutineHandle::operator=(RoutineHandle other) {
  std::swap(run, other.run);
  return *this;
}

RoutineHandle::~RoutineHandle() {
  if (run && --run->references == 0) delete run;
}

RoutineHandle RoutineHandle::Start(Routine routine, Component& host, Ref<Object> owner) {
  return detail::RoutineRun::Start(std::move(routine), host, owner);
}

State RoutineHandle::GetState() const { return run ? run->state : State::Created; }

void RoutineHandle::Pause() const {
  if (!IsActive() || run->isPausedBySelf) {
    return Log::Warning("Cannot pause a routine in the state {}", GetState());
  }
  run->Pause();
}

void RoutineHandle::Resume() const {
  if (!IsActive()) return Log::Warning("Cannot resume a routine in the state {}", GetState());
  run->isPausedBySelf = false;
  run->ResumeIfFree();
}

void RoutineHandle::Stop() const {
  if (!IsActive()) return Log::Warning("Cannot stop a routine in the state {}", GetState());
  // Freeing the frame may free this handle.
  const RoutineHandle keepAlive = *this;
  keepAlive.run->Stop();
}

void RoutineHandle::StopIfActive() const {
  if (IsActive()) Stop();
}

int RoutineHandle::CountLive() { return Immortal<Schedule>().liveCount; }

Routine Wait::Until(std::function<bool()> condition) {
  do {
    co_yield NextFrame();
  } while (!condition());
}

Routine Wait::While(std::function<bool()> condition) {
  do {
    co_yield NextFrame();
  } while (condition());
}

Routine::~Routine() {
  if (promise) CoroutineFrame::from_promise(*promise).destroy();
}

bool Routine::Step() {
  if (!promise || CoroutineFrame::from_promise(*promise).done()) return false;
  if (detail::RoutineRun::Advance(*promise, State::Running)) return true;
  if (promise->exception) std::rethrow_exception(promise->exception);
  return false;
}

std::suspend_always Routine::Promise::yield_value(const RoutineHandle& handle) {
  wait = {Wait::Kind::Handle};
  awaited = handle;
  return {};
}

Routine::Promise::InlineWait Routine::Promise::yield_value(Routine routine) {
  wait = Wait::NextFrame();  // what an empty routine amounts to
  inner = std::move(routine);
  return {{}, this};
}

void Routine::Promise::InlineWait::await_resume() const {
  const Routine ended = std::move(waiter->inner);
  if (ended && ended.promise->exception) std::rethrow_exception(ended.promise->exception);
}

}  // namespace vp
