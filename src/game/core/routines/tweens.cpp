/*
 * Turns progress callbacks, delays and conditions into routines and hands each to the runner
 * together with its owner. The runner performs the first step inside that call, so a callback that
 * needs no wait has already run when the caller gets the handle. The only state shared between
 * calls is the platform pause query, which pause-friendly tweens consult at each step.
 */
#include "game/core/routines/tweens.h"

#include "engine/math/scalar.h"
#include "engine/scene/time.h"

namespace vp::ZoExtensions {
namespace {

using Runner = GlobalCoroutineContainer;

bool (*platformPauseQuery)() = nullptr;

// A zero step freezes the tween's counter without ending its loop, so the callback goes on
// receiving the same value.
float TweenDelta(bool realtime, bool pauseFriendly) {
  if (pauseFriendly && platformPauseQuery && platformPauseQuery()) return 0.0f;
  return realtime ? Time::UnscaledDelta() : Time::Delta();
}

Routine genericT(Ref<Component> owner, TFunction tfunc, float dur, float delay, bool realtime,
                 bool pauseFriendly) {
  if (delay > 0.0f) {
    co_yield realtime ? Runner::SafeWaitForSecondsRealtime(delay, owner)
                      : Runner::SafeWaitForSeconds(delay, owner);
  }
  // The step is added after the wait, so the first call gets 0. With a dur of 0.1 and frames of
  // 0.04 the calls get 0, 0.4 and 0.8; then 0.12 ends the loop and the last line reports 1. A dur
  // of 0 skips the loop and with it the division.
  for (float counter = 0.0f; counter < dur; counter += TweenDelta(realtime, pauseFriendly)) {
    tfunc(Math::Clamp01(counter / dur));
    co_yield Wait::EndOfFrame();
  }
  tfunc(1.0f);
}

Routine genericT(TFunction tfunc1, float dur1, TFunction tfunc2, float dur2) {
  for (const bool isFirstPhase : {true, false}) {
    const TFunction& tfunc = isFirstPhase ? tfunc1 : tfunc2;
    const float dur = isFirstPhase ? dur1 : dur2;
    // The second phase starts in the same step in which the first ends, and the overshoot is not
    // carried over: with a dur1 of 1 and a frame at 1.03, it counts from 1.03.
    const float startTime = Time::Now();
    while (Time::Now() < startTime + dur) {
      tfunc(Math::Clamp01((Time::Now() - startTime) / dur));
      co_yield Wait::EndOfFrame();
    }
    tfunc(1.0f);
  }
}

Routine delayedFunctionRoutine(Ref<Component> owner, NoArgNoRetFunction func, float delay) {
  co_yield Runner::SafeWaitForSeconds(delay, owner);
  func();
}

Routine delayedFunctionRoutine(NoArgNoRetFunction func, int framesDelay) {
  for (int numFrames = 0; numFrames < framesDelay; ++numFrames) co_yield Wait::NextFrame();
  func();
}

Routine zoDoWhenConditionMetRoutine(std::function<bool()> condition, NoArgNoRetFunction action) {
  co_yield Wait::Until(std::move(condition));
  action();
}

Routine zoDoWhenConditionMetOrTimeoutRoutine(std::function<bool()> condition,
                                             ConditionalAction action, float timeout) {
  const float timeOutTime = Time::UnscaledNow() + timeout;
  // Capturing by reference works because parameters and locals live in the coroutine's frame while
  // it waits.
  co_yield Wait::Until([&] { return condition() || Time::UnscaledNow() > timeOutTime; });
  // The condition is called once more here, so it must bear repeated calls.
  action(condition());
}

}  // namespace

RoutineHandle zoTween(Ref<Component> owner, TFunction tfunc, float dur, float delay) {
  return Runner::AddThread(genericT(owner, std::move(tfunc), dur, delay, false, false), owner);
}

RoutineHandle zoTweenRealtime(Ref<Component> owner, TFunction tfunc, float dur, float delay,
                              bool pauseFriendly) {
  return Runner::AddThread(genericT(owner, std::move(tfunc), dur, delay, true, pauseFriendly),
                           owner);
}

RoutineHandle zoTween(Ref<Component> owner, TFunction tfunc1, float dur1, TFunction tfunc2,
                      float dur2) {
  return Runner::AddThread(genericT(std::move(tfunc1), dur1, std::move(tfunc2), dur2), owner);
}

RoutineHandle delayedFunction(Ref<Component> owner, NoArgNoRetFunction func, float delay) {
  return Runner::AddThread(delayedFunctionRoutine(owner, std::move(func), delay), owner);
}

RoutineHandle delayedFunction(Ref<Component> owner, NoArgNoRetFunction func, int framesDelay) {
  return Runner::AddThread(delayedFunctionRoutine(std::move(func), framesDelay), owner);
}

RoutineHandle zoDoWhenConditionMet(Ref<Component> owner, std::function<bool()> condition,
                                   NoArgNoRetFunction action) {
  return Runner::AddThread(zoDoWhenConditionMetRoutine(std::move(condition), std::move(action)),
                           owner);
}

RoutineHandle zoDoWhenConditionMet(Ref<Component> owner, std::function<bool()> condition,
                                   ConditionalAction action, float timeout) {
  return Runner::AddThread(
      zoDoWhenConditionMetOrTimeoutRoutine(std::move(condition), std::move(action), timeout),
      owner);
}

// Null removes the query, and pause-friendly tweens then ignore the platform pause.
void SetPlatformPauseQuery(bool (*shouldBePaused)()) { platformPauseQuery = shouldBePaused; }

}  // namespace vp::ZoExtensions
