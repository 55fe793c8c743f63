/*
 * Tests when routines resume, and how pausing, stopping, failing and destruction spread between a
 * routine, the one it awaits, its host and its owner. The actor holds routines that note their
 * progress in the journal; a test starts one, which runs up to its first wait at once, then runs
 * frames and compares. The fixture has used up one frame and the actor's own hooks by then, so
 * journals begin empty.
 */
#include "probe.h"
#include "support/sanitized.h"

namespace vp {
namespace {

class Actor final : public Probe {
 public:
  Routine C_Count(std::string label, int steps) {
    for (int i = 0; i < steps; ++i) {
      Note(label + std::to_string(i));
      co_yield Wait::NextFrame();
    }
  }

  // Waits on a handle, so the child runs as a routine of its own; the member lets tests look at
  // it.
  Routine C_Await(Routine child) {
    childHandle = StartRoutine(std::move(child));
    co_yield childHandle;
    Note("released");
  }

  Routine C_Phases() {
    co_yield Wait::EndOfFrame();
    Note(fmt::format("end{}", Time::FrameCount()));
    co_yield Wait::PhysicsStep();
    Note(fmt::format("step{}", Time::FrameCount()));
    co_yield Wait::Seconds(0.5f);
    Note(fmt::format("timed{}", Time::FrameCount()));
    co_yield RoutineHandle();
    Note(fmt::format("empty{}", Time::FrameCount()));
  }

  Routine C_Throw() {
    co_yield Wait::NextFrame();
    Fail("broken");
  }

  Routine C_Inline() {
    // Yielding a routine itself runs it as part of this one, so what it throws arrives here.
    co_yield C_Count("in", 1);
    try {
      co_yield C_Throw();
    } catch (const Error&) {
      Note("caught");
    }
  }

  // Takes the action by value, since the routine outlives the call. The number tells how far it
  // came: up by 1 once the action is over, by 2 if it was resumed after the last wait.
  Routine C_Do(std::function<void()> action) {
    co_yield Wait::NextFrame();
    action();
    ++number;
    co_yield Wait::NextFrame();
    ++number;
  }

  /// Starts the next level inside its own first step.
  Routine C_Nest(int level) {
    if (level < 3) StartRoutine(C_Nest(level + 1));
    for (;;) {
      Note(fmt::format("n{}", level));
      co_yield Wait::NextFrame();
    }
  }

  Routine C_Idle() {
    for (;;) co_yield Wait::NextFrame();
  }

  Routine C_Frames(int frames) {
    for (int i = 0; i < frames; ++i) co_yield Wait::NextFrame();
  }

  /// Waits `rounds` times on a fresh routine, `depth` levels deep, whose innermost level takes
  /// `frames` frames; each level notes the frames since `origin` at each return.
  Routine C_Rounds(std::string label, int depth, int rounds, int frames) {
    for (int i = 0; i < rounds; ++i) {
      if (depth == 1) {
        co_yield StartRoutine(C_Frames(frames));
      } else {
        co_yield StartRoutine(C_Rounds(label + "-", depth - 1, rounds, frames));
      }
      Note(fmt::format("{}{}", label, Time::FrameCount() - origin));
    }
  }

  int origin = 0;
  RoutineHandle childHandle;
};

class Routines : public WorldTest {
 protected:
  Routines() {
    RunFrames();
    Probe::TakeJournal();
  }

  Ref<Actor> actor = Spawn<Actor>("R");
};

TEST_F(Routines, EachWaitResumesInItsPhase) {
  actor->StartRoutine(actor->C_Phases());
  RunSeconds(1.0f);
  // The end of frame 2 and the step of frame 3 are the next to come; half a second then takes 36
  // frames, up to 39, and the empty handle costs one more.
  EXPECT_EQ(Probe::TakeJournal(), "R.end2 R.step3 R.timed39 R.empty40");
}

TEST_F(Routines, OnesStartedInAFirstStepGoFirstAndNeverTwiceInAPhase) {
  actor->StartRoutine(actor->C_Nest(1));
  // Each level starts the next before its own note, so the innermost comes first.
  EXPECT_EQ(Probe::TakeJournal(), "R.n3 R.n2 R.n1");
  RunFrames(2);
  EXPECT_EQ(Probe::TakeJournal(), "R.n3 R.n2 R.n1 R.n3 R.n2 R.n1");
}

TEST_F(Routines, OneWaitingOnAHandleResumesInThePhaseInWhichItEnds) {
  struct Case {
    int depth, rounds, frames;
    const char* journal;
  };
  // A first round waits on a routine started within the waiter's own first step, which therefore
  // goes ahead of it in the order; the later rounds on routines that follow it.
  for (const Case& c : {
           // In the last case w-- returns every 4 frames, w- every 2 x 4 = 8 and w every 2 x 8 =
           // 16. No frame is lost between levels: all three return in frame 16.
           Case{1, 3, 1, "R.w1 R.w2 R.w3"},
           Case{1, 3, 10, "R.w10 R.w20 R.w30"},
           Case{3, 2, 4,
                "R.w--4 R.w--8 R.w-8 R.w--12 R.w--16 R.w-16 R.w16 "
                "R.w--20 R.w--24 R.w-24 R.w--28 R.w--32 R.w-32 R.w32"},
       }) {
    SCOPED_TRACE(fmt::format("{} deep, {} frames", c.depth, c.frames));
    actor->origin = Time::FrameCount();
    const RoutineHandle waiter =
        actor->StartRoutine(actor->C_Rounds("w", c.depth, c.rounds, c.frames));
    ASSERT_TRUE(RunUntil([&] { return waiter.HasEnded(); }));
    EXPECT_EQ(Probe::TakeJournal(), c.journal);
  }
}

TEST_F(Routines, PauseAndStopTravelDownToTheAwaitedHandle) {
  // c0 is noted right here. The pause adds nothing for three frames, one frame after Resume gives
  // c1, and the stop keeps "released" from being noted.
  const RoutineHandle waiter = actor->StartRoutine(actor->C_Await(actor->C_Count("c", 9)));
  waiter.Pause();
  RunFrames(3);
  EXPECT_TRUE(actor->childHandle.IsPaused());
  waiter.Resume();
  RunFrames();
  waiter.Stop();
  RunFrames(3);
  EXPECT_TRUE(actor->childHandle.IsStopped());
  EXPECT_EQ(Probe::TakeJournal(), "R.c0 R.c1");

  waiter.Stop();
  EXPECT_EQ(CountLogged("Cannot stop"), 1);
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(Routines, AFailureReleasesItsWaiterAndAnInlineOneCanBeCaught) {
  // Actor has no description of its own, so the message names it a Probe.
  ExpectError("R (Probe), routine: broken");
  actor->StartRoutine(actor->C_Await(actor->C_Throw()));
  actor->StartRoutine(actor->C_Inline());
  RunFrames(2);
  EXPECT_EQ(actor->childHandle.GetState(), RoutineHandle::State::Failed);
  EXPECT_EQ(Probe::TakeJournal(), "R.in0 R.released R.caught");
}

TEST_F(Routines, OneThatStopsItselfOrDestroysItsHostRunsOnToItsNextWait) {
  RoutineHandle handle;
  // The exchange empties the variable first, so once Stop returns no handle is left here while the
  // routine is still running.
  handle = actor->StartRoutine(actor->C_Do([&] { std::exchange(handle, nullptr).Stop(); }));
  RunFrames(3);
  EXPECT_EQ(actor->number, 1);

  RoutineHandle waiter;
  // The child stops its waiter, and the stop comes back down to the child while it runs.
  waiter = actor->StartRoutine(actor->C_Await(actor->C_Do([&] { waiter.Stop(); })));
  RunFrames(3);
  EXPECT_EQ(actor->number, 2);
  EXPECT_TRUE(waiter.IsStopped());
  EXPECT_TRUE(actor->childHandle.IsStopped());

  handle = actor->StartRoutine(actor->C_Do([&] { DestroyImmediately(actor->GetSceneObject()); }));
  RunFrames(3);
  EXPECT_TRUE(handle.IsStopped());
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(Routines, ARoutinePinsItsObjectAndLapsesWithItsOwner) {
  const Ref<Actor> other = Spawn<Actor>();
  // Runs a method of other with actor as host: other's death does not stop it, and the object must
  // stay in memory until it ends.
  const RoutineHandle pinning = actor->StartRoutine(other->C_Do([] {}));
  const RoutineHandle owned = RoutineHandle::Start(actor->C_Idle(), *actor, other);
  const RoutineHandle paused = RoutineHandle::Start(actor->C_Idle(), *actor, other);
  paused.Pause();
  DestroyImmediately(other);
  RunFrames(3);
  EXPECT_TRUE(pinning.HasFinished());
  EXPECT_TRUE(owned.IsStopped());
  // A paused one keeps that state when its owner dies, though it no longer counts as live.
  EXPECT_TRUE(paused.IsPaused());
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(Routines, APausedOneThatNobodyCanResumeIsFreed) {
  // The handle is dropped with this statement, so a resume can never come.
  actor->StartRoutine(actor->C_Idle()).Pause();
  RunFrames();
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(Routines, AFightsWorthOfRoutinesStartsWithoutTheHeap) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#else
  // The list of waiting routines has room for them from the start; runs and frames are pooled.
  EXPECT_EQ(CountAllocations([&] {
              for (int i = 0; i < 60; ++i) actor->StartRoutine(actor->C_Idle());
            }),
            0);
#endif
}

TEST_F(Routines, SteadyFramesAllocateNothing) {
  for (int i = 0; i < 10; ++i) actor->StartRoutine(actor->C_Idle());
  RunFrames(2);
  EXPECT_EQ(CountAllocations([] { RunFrames(10); }), 0);
  // Shows that the counter does see allocations, which gives the zero above its worth.
  EXPECT_GT(CountAllocations([] { SceneObject::Create("Counted"); }), 0);
}

}  // namespace
}  // namespace vp
