#pragma once

#include <functional>

#include "game/core/routines/global_coroutine_container.h"

/// Timed calls. Each runs on the routine runner: it stands still while its owner is inactive and
/// ends, without a last call, when the owner is destroyed or the handle is stopped. A callback may
/// capture `this` only if that is the owner.
namespace vp::ZoExtensions {

using TFunction = std::function<void(float t)>;
using NoArgNoRetFunction = std::function<void()>;
using ConditionalAction = std::function<void(bool conditionHeld)>;

/// Reports a linear progress over `dur` scaled seconds: 0 at once (or after `delay`), then a value
/// at the end of each frame, and exactly 1 once. Without a duration, only the 1.
RoutineHandle zoTween(Ref<Component> owner, TFunction tfunc, float dur, float delay = 0.0f);
/// The same in unscaled time. A `pauseFriendly` one stands still while the platform pause holds.
RoutineHandle zoTweenRealtime(Ref<Component> owner, TFunction tfunc, float dur, float delay = 0.0f,
                              bool pauseFriendly = false);
/// Two tweens in a row. They read the game clock, so they jump ahead after a pause of the owner.
RoutineHandle zoTween(Ref<Component> owner, TFunction tfunc1, float dur1, TFunction tfunc2,
                      float dur2);

/// After `delay` scaled seconds, and never in this frame.
RoutineHandle delayedFunction(Ref<Component> owner, NoArgNoRetFunction func, float delay);
/// After `framesDelay` frames; with none, before this returns.
RoutineHandle delayedFunction(Ref<Component> owner, NoArgNoRetFunction func, int framesDelay);

/// The condition is tested once a frame.
RoutineHandle zoDoWhenConditionMet(Ref<Component> owner, std::function<bool()> condition,
                                   NoArgNoRetFunction action);
/// Gives up after `timeout` unscaled seconds. Either way the action learns whether it holds.
RoutineHandle zoDoWhenConditionMet(Ref<Component> owner, std::function<bool()> condition,
                                   ConditionalAction action, float timeout);

/// Tells pause-friendly tweens how to learn of the platform pause, which the shell keeps.
void SetPlatformPauseQuery(bool (*shouldBePaused)());

}  // namespace vp::ZoExtensions
