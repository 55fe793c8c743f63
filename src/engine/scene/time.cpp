/*
 * Keeps one set of clocks for frames and for the fixed physics steps within them. `AdvanceClocks`
 * opens a frame and adds its scaled length both to `now` and to the backlog that physics has yet
 * to simulate. `BeginPhysicsStep` then takes one step off that backlog per call until it returns
 * false, and `EndPhysicsStep` must close each step, since the getters answer for the step until
 * then.
 */
#include "engine/scene/time.h"
#include "engine/scene/time_steps.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/application.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr float kMinPhysicsStep = 1e-4f;
/// A frame this close to a whole number of steps, as a share of one, counts as exactly that many.
constexpr double kStepTolerance = 1e-3;
/// Beyond this the simulation falls behind rather than stalling the frame.
constexpr int kMaxStepsPerFrame = 32;

struct Clocks {
  double now = 0.0;
  double unscaledNow = 0.0;
  double unsimulated = 0.0;  // how far physics lags behind `now`
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float scale = 1.0f;
  float physicsStep = Time::kSimulatedFrame;
  float runningStep = 0.0f;  // the length of the step under way, or 0
  float maxFrameStep = 1.0f / 3.0f;
  int frameCount = 0;
  int stepsThisFrame = 0;
  int stepsDueThisFrame = 0;
  WallClock::time_point frameStart;
};
constinit Clocks clocks;

}  // namespace

float Time::Now() { return static_cast<float>(NowPrecise()); }
double Time::NowPrecise() {
  // The running step has already left the backlog, so this is the time at its end: with `now` at
  // 1.00 and a backlog of 0.03, a step of 0.02 reads 0.99.
  return IsInPhysicsStep() ? clocks.now - clocks.unsimulated : clocks.now;
}
float Time::Delta() { return IsInPhysicsStep() ? clocks.runningStep : clocks.delta; }
float Time::FrameDelta() { return clocks.delta; }
float Time::UnscaledNow() { return static_cast<float>(clocks.unscaledNow); }
float Time::UnscaledDelta() { return clocks.unscaledDelta; }

float Time::RealNow() {
  if (Application::GetSetup().isHeadless || clocks.frameCount == 0) return UnscaledNow();
  return UnscaledNow() + std::chrono::duration<float>(WallClock::now() - clocks.frameStart).count();
}

float Time::GetScale() { return clocks.scale; }

void Time::SetScale(float scale) {
  if (!std::isfinite(scale)) Fail("the time scale cannot be {}", scale);
  clocks.scale = std::max(scale, 0.0f);
}

float Time::GetPhysicsStep() { return clocks.physicsStep; }
void Time::SetPhysicsStep(float seconds) {
  // A NaN compares false, so with the minimum as its first argument `std::max` returns the minimum
  // for it.
  clocks.physicsStep = std::max(kMinPhysicsStep, seconds);
}
float Time::GetMaxFrameStep() { return clocks.maxFrameStep; }
void Time::SetMaxFrameStep(float seconds) {
  clocks.maxFrameStep = std::max(kMinPhysicsStep, seconds);
}

int Time::PhysicsStepsThisFrame() { return clocks.stepsDueThisFrame; }

int Time::FrameCount() { return clocks.frameCount; }
bool Time::IsInPhysicsStep() { return clocks.runningStep > 0.0f; }

void Kernel::AdvanceClocks(float elapsed) {
  ++clocks.frameCount;
  clocks.frameStart = WallClock::now();
  clocks.unscaledDelta = elapsed;
  clocks.unscaledNow += elapsed;
  // The cap comes before the scale: by default a frame of 0.5 s at scale 2 counts as 2/3 s.
  clocks.delta = std::min(elapsed, clocks.maxFrameStep) * clocks.scale;
  clocks.now += clocks.delta;
  clocks.unsimulated += clocks.delta;
  clocks.stepsThisFrame = 0;
  // As `BeginPhysicsStep` will count them.
  const double step = clocks.physicsStep;
  const double due =
      clocks.delta == 0.0f ? 0.0 : (clocks.unsimulated + step * kStepTolerance) / step;
  clocks.stepsDueThisFrame = std::min(static_cast<int>(due), kMaxStepsPerFrame);
}

bool Kernel::BeginPhysicsStep() {
  const double tolerance = clocks.physicsStep * kStepTolerance;
  if (clocks.delta == 0.0f || clocks.unsimulated < clocks.physicsStep - tolerance) return false;
  // The call after the 32nd step drops the rest of the backlog, so that one slow frame does not
  // burden the next ones.
  if (++clocks.stepsThisFrame > kMaxStepsPerFrame) {
    clocks.unsimulated = 0.0;
    return false;
  }
  clocks.runningStep = clocks.physicsStep;
  clocks.unsimulated -= clocks.physicsStep;
  // Also clears the slightly negative rest of a step begun within the tolerance, so that rounding
  // does not build up.
  if (clocks.unsimulated < tolerance) clocks.unsimulated = 0.0;
  return true;
}

void Kernel::EndPhysicsStep() { clocks.runningStep = 0.0f; }

}  // namespace vp
