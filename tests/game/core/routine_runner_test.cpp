/*
 * Tests the runner that steps coroutines once a frame on behalf of an owner component, and the
 * tweens, delays and groups built on it. AddThread runs a routine up to its first wait at once and
 * returns a handle; later steps follow the owner, pausing while it is inactive and ending when it
 * is destroyed. The fixture spawns a runner and an owner, and shares a step counter and a list of
 * tween values with the routines. Most tests run frames between changes to the owner, then compare
 * what was recorded with the active time that passed.
 */
#include "engine/scene/scene.h"
#include "game/core/components/timing/delayed_ovel_event.h"
#include "game/core/components/timing/set_active_on_delay.h"
#include "game/core/routines/frame_time.h"
#include "game/core/routines/group_routine.h"
#include "game/core/routines/tweens.h"
#include "support/world_test.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using namespace ZoExtensions;

// Slightly more than two frames, so that float rounding doesn't fail a result that is two frames
// off.
constexpr float kTwoFrames = 2.1f * Time::kSimulatedFrame;

// Endless, so it stops when the runner drops it. The counter is a shared pointer taken by value
// because the coroutine can outlive the expression that created it.
Routine Count(std::shared_ptr<int> steps) {
  for (;;) {
    ++*steps;
    co_yield Wait::NextFrame();
  }
}

Routine Await(RoutineHandle handle) { co_yield handle; }

/// Waits `rounds` times on an owner-bound wait of `seconds`, `depth` routines deep, and keeps the
/// frames that each round took.
Routine AwaitRounds(int depth, int rounds, float seconds, Ref<Component> owner,
                    std::shared_ptr<std::vector<int>> frames) {
  for (int i = 0; i < rounds; ++i) {
    const int start = Time::FrameCount();
    if (depth == 1) {
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, owner);
    } else {
      // The inner routine does a single round and gets a frame list of its own, so the outer list
      // holds the outer rounds alone.
      co_yield GlobalCoroutineContainer::AddThread(
          AwaitRounds(depth - 1, 1, seconds, owner, std::make_shared<std::vector<int>>()), owner);
    }
    frames->push_back(Time::FrameCount() - start);
  }
}

Routine Throw() {
  // The wait puts the failure one frame after the start, when a group is already waiting for this
  // routine.
  co_yield Wait::NextFrame();
  Fail("tripped");
}

class RunnerTest : public WorldTest {
 protected:
  void SetOwnerActive(bool active) { owner->GetSceneObject()->SetActive(active); }
  // The callback captures the fixture, so the tween must not outlive the test.
  TFunction Recorder() {
    return [this](float t) { values.push_back(t); };
  }

  /// The unscaled time that passes until the handle ends.
  static float TimeUntilEnd(const RoutineHandle& handle) {
    // Unscaled time lets this measure waits while the time scale is 0.
    const float start = Time::UnscaledNow();
    EXPECT_TRUE(RunUntil([&] { return handle.HasEnded(); }));
    return Time::UnscaledNow() - start;
  }

  Ref<Runner> runner = Spawn<Runner>();
  Ref<Component> owner = Spawn<Component>();
  std::shared_ptr<int> steps = std::make_shared<int>();
  std::vector<float> values;
};

TEST_F(RunnerTest, RunsNothingWithoutARunnerAndKeepsTheFirstOfTwo) {
  const Ref<Runner> second = Spawn<Runner>();
  RunFrames();
  EXPECT_FALSE(second);
  EXPECT_EQ(Runner::instance, runner);
  EXPECT_EQ(CountLogged("Destroying duplicate GlobalCoroutineContainer!"), 1);

  DestroyImmediately(runner);
  ExpectError("Trying to add coroutine thread before GlobalCoroutineContainer is instantiated!");
  // Without a runner the handle is null and the routine isn't even begun, so the counter stays at
  // 0.
  EXPECT_FALSE(Runner::AddThread(Count(steps), owner));
  EXPECT_EQ(*steps, 0);
}

TEST_F(RunnerTest, UndoesOnlyItsOwnPauses) {
  const RoutineHandle followed = Runner::AddThread(Count(steps), owner);
  const RoutineHandle held = Runner::AddThread(Count(steps), owner);
  held.Pause();
  owner->SetEnabled(false);
  RunFrames(3);
  // Both routines took their first step inside AddThread, which makes 2. One is then held by hand
  // and the other by its disabled owner, so three frames add nothing.
  EXPECT_EQ(*steps, 2);
  owner->SetEnabled(true);
  RunFrames(3);
  // Enabling the owner resumes the followed routine alone, 2 + 3 = 5. A pause made through the
  // handle must be lifted through the handle.
  EXPECT_EQ(*steps, 5);
  EXPECT_TRUE(IsNonNullAndRunning(followed));
  EXPECT_TRUE(IsNullOrNotRunning(held) && IsNonNullAndRunningOrPaused(held));
  // Stepping routines that are already running must not allocate.
  EXPECT_EQ(CountAllocations([] { RunFrames(5); }), 0);
}

TEST_F(RunnerTest, DropsTheRoutinesOfAnOwnerThatIsGone) {
  const RoutineHandle ownerless = Runner::AddThread(Count(steps), nullptr);
  const RoutineHandle wait = Runner::SafeWaitForSecondsGlobal(9.0f);
  const RoutineHandle waiter = Runner::AddThread(Await(wait), owner);
  const RoutineHandle paused = Runner::AddThread(Count(steps), owner);
  paused.Pause();
  DestroyImmediately(owner);
  RunFrames(2);
  EXPECT_EQ(*steps, 2);
  // The 9 second wait was given no owner, yet it too is stopped, along with the routine that was
  // waiting for it.
  EXPECT_TRUE(ownerless.IsStopped() && waiter.IsStopped() && wait.IsStopped());
  EXPECT_TRUE(paused.IsPaused());
  EXPECT_TRUE(runner->GetThreads().empty());
  // The handles above are still held, so being held must not keep a dropped routine alive.
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(RunnerTest, SafeWaitsCountOnlyActiveTimeOnTheirOwnClock) {
  EXPECT_TRUE(Runner::SafeWaitForSeconds(0.0f, owner).HasFinished());
  EXPECT_TRUE(Runner::SafeWaitForSeconds(1.0f, nullptr).HasFinished());
  EXPECT_TRUE(Runner::EmptyCoroutine().HasFinished());

  Time::SetScale(0.0f);
  RunFrames();
  // Started at scale 0, so the real second waited for on the next line takes nothing off it. The
  // inactive second further down doesn't count either, which leaves the full 0.5 at the end.
  const RoutineHandle scaled = Runner::SafeWaitForSeconds(0.5f, owner);
  EXPECT_NEAR(TimeUntilEnd(Runner::SafeWaitForSecondsRealtime(1.0f, owner)), 1.0f, kTwoFrames);
  EXPECT_EQ(ZoUtil::GetNonZeroDeltaTime(), 0.0001f);
  Time::SetScale(1.0f);
  SetOwnerActive(false);
  RunSeconds(1.0f);
  SetOwnerActive(true);
  EXPECT_NEAR(TimeUntilEnd(scaled), 0.5f, kTwoFrames);
}

TEST_F(RunnerTest, EveryOwnerBoundWaitInARoutineTakesItsOwnFrames) {
  // Nine and a half frames can't end within the ninth, so each wait takes ten; the half keeps
  // rounding from shifting that.
  constexpr float kTenFrames = 9.5f * Time::kSimulatedFrame;
  RunFrames();  // so that the delta of the frame in which the first wait starts is a whole frame
  for (const int depth : {1, 3}) {
    SCOPED_TRACE(depth);
    const auto frames = std::make_shared<std::vector<int>>();
    const RoutineHandle rounds =
        Runner::AddThread(AwaitRounds(depth, 4, kTenFrames, owner, frames), owner);
    ASSERT_TRUE(RunUntil([&] { return rounds.HasEnded(); }));
    // Four rounds of ten frames at either depth: waiting through nested routines must not cost
    // extra frames. The parentheses matter, as braces would make a list of the two numbers 4 and
    // 10.
    EXPECT_EQ(*frames, std::vector(4, 10));
  }
}

TEST_F(RunnerTest, TweenRunsFromZeroToOneAndSkipsInactiveTime) {
  const RoutineHandle tween = zoTween(owner, Recorder(), 1.0f);
  // The callback gets 0 inside the call itself, before a frame has run.
  EXPECT_EQ(values, std::vector{0.0f});
  RunSeconds(0.5f);
  SetOwnerActive(false);
  RunSeconds(0.5f);
  SetOwnerActive(true);
  EXPECT_NEAR(TimeUntilEnd(tween), 0.5f, kTwoFrames);
  // More frames after the end, to show that the final 1 is delivered once and not repeated.
  RunFrames(3);
  EXPECT_TRUE(std::ranges::is_sorted(values));
  EXPECT_EQ(std::ranges::count(values, 1.0f), 1);
  EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(RunnerTest, TweenDelaysAndEmptyPhases) {
  zoTween(owner, Recorder(), 0.0f);
  zoTween(owner, Recorder(), 0.0f, Recorder(), 1.0f).Stop();
  // An empty phase reports just its end value. The first call gives 1; the second gives 1 for its
  // empty first phase, then the 0 that starts the second phase, before Stop is reached.
  EXPECT_EQ(values, (std::vector{1.0f, 1.0f, 0.0f}));
  values.clear();
  zoTween(owner, Recorder(), 1.0f, 0.5f);
  RunSeconds(0.45f);
  // Nothing is reported during the delay, not even the starting 0.
  EXPECT_TRUE(values.empty());
  RunSeconds(0.3f);
  Destroy(owner);
  RunSeconds(1.0f);
  EXPECT_EQ(values.front(), 0.0f);
  // Destroyed at 0.75 seconds, 0.25 into the tween, so no value from the following second may
  // appear.
  EXPECT_LT(values.back(), 0.3f);
}

TEST_F(RunnerTest, NoCallbackOutlivesItsLevel) {
  const Ref<Scene> level = LoadObjects(R"({"name": "Lamp"})");
  const Ref<Transform> lamp = Find<Transform>("Lamp");
  zoTween(lamp, [lamp](float t) { lamp->SetLocalPosition({t, 0, 0}); }, 1.0f);
  delayedFunction(lamp, [this] { values.push_back(1.0f); }, 0.5f);
  RunSeconds(0.25f);
  // At this point the tween is a quarter done and the delayed call is still 0.25 seconds away;
  // unloading the level must end both.
  Scenes::UnloadAsync(level->GetPath());
  RunSeconds(1.0f);
  EXPECT_TRUE(!lamp && values.empty());
  EXPECT_EQ(RoutineHandle::CountLive(), 0);
}

TEST_F(RunnerTest, OnlyAPauseFriendlyTweenHeedsThePlatformPause) {
  SetPlatformPauseQuery([] { return true; });
  Time::SetScale(0.0f);
  zoTweenRealtime(owner, Recorder(), 0.1f, 0.0f, true);
  EXPECT_NEAR(TimeUntilEnd(zoTweenRealtime(owner, [](float) {}, 0.5f)), 0.5f, kTwoFrames);
  // The paused tween keeps calling back with 0 on each frame instead of falling silent, while the
  // one without the flag runs to its end.
  EXPECT_GT(values.size(), 30u);
  EXPECT_EQ(values.back(), 0.0f);
}

TEST_F(RunnerTest, DelayedAndConditionalCalls) {
  std::string calls;
  // The type of the delay picks the overload: an int counts frames and a float counts seconds.
  // Hence 0 calls at once, while 0.0f still waits for a later frame.
  delayedFunction(owner, [&] { calls += "a"; }, 2);
  delayedFunction(owner, [&] { calls += "b"; }, 0.0f);
  delayedFunction(owner, [&] { calls += "c"; }, 0);
  zoDoWhenConditionMet(owner, [&] { return calls.size() == 3; }, [&] { calls += "d"; });
  EXPECT_EQ(calls, "c");
  RunFrames(2);
  EXPECT_EQ(calls, "cbad");

  // The callback learns whether the condition came true or the limit of 2 seconds ran out first.
  const auto report = [&](bool held) { calls = held ? "held" : "timed out"; };
  EXPECT_NEAR(TimeUntilEnd(zoDoWhenConditionMet(
                  owner, [] { return false; }, report, 2.0f)),
              2.0f, kTwoFrames);
  EXPECT_EQ(calls, "timed out");
}

TEST_F(RunnerTest, GroupEndsWithItsLastMemberHoweverTheyEnd) {
  EXPECT_TRUE(ZoUtil::GroupRoutine({}, owner).HasFinished());
  ExpectError("tripped");
  auto members = ZoUtil::RoutineList(Throw(), Await(Runner::SafeWaitForSecondsGlobal(1.0f)));
  // One member fails after a frame and the other runs for a second; the failure must neither end
  // the group early nor keep it waiting.
  EXPECT_NEAR(TimeUntilEnd(ZoUtil::GroupRoutine(std::move(members), owner)), 1.0f, 2 * kTwoFrames);
}

TEST_F(RunnerTest, OneShotDelayedEventFiresOnceAfterItsActiveTime) {
  const Ref<DelayedOvelEvent> delayed = owner->AddComponent<DelayedOvelEvent>();
  delayed->_delay = 2.0f;
  delayed->_runOnEnable = delayed->_isOneShot = true;
  delayed->_action.Add(owner, [&] { values.push_back(Time::Now()); });
  RunSeconds(1.0f);
  SetOwnerActive(false);
  RunSeconds(1.0f);
  SetOwnerActive(true);
  RunSeconds(3.0f);
  ASSERT_EQ(values.size(), 1u);
  // One active second, one inactive and one more active put the event at 3. Starting over when the
  // owner came back would give 4.
  EXPECT_NEAR(values[0], 3.0f, kTwoFrames);
}

TEST_F(RunnerTest, SetActiveOnDelayStartsOverWhenDisabled) {
  const Ref<SetActiveOnDelay> timer = Spawn<SetActiveOnDelay>();
  timer->frameDelay = 2;
  timer->setActive = false;
  timer->toActivate = owner->GetSceneObject();
  RunFrames(2);
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  RunFrames(2);
  // Before it was disabled the timer was one frame from firing. Four frames in all have passed and
  // the target is still active, so the count began again; it fires in the third frame after the
  // restart.
  EXPECT_TRUE(owner->IsActiveAndEnabled());
  RunFrames();
  EXPECT_FALSE(owner->IsActiveAndEnabled());
}

}  // namespace
}  // namespace vp
