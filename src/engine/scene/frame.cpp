/*
 * Runs one frame in a fixed order: clocks and input, scene operations, physics steps, frame hooks,
 * rendering, and destruction last. Engine systems join in by registering a `FrameTask` for a
 * phase, which `RunTasks` calls under `Guarded`.
 */
#include "engine/scene/frame.h"

#include <map>

#include "engine/base/immortal.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

struct FrameState {
  // Lower orders run first; tasks of equal order run as they were registered.
  std::map<FramePhase, std::multimap<int, void (*)()>> tasks;
  Event<> onBeginRender;
};

void RunTasks(FramePhase phase) {
  for (const auto& [order, task] : Immortal<FrameState>().tasks[phase]) {
    Guarded(nullptr, "engine", task);
  }
}

}  // namespace

FrameTask::FrameTask(FramePhase phase, void (*function)(), int order) {
  Immortal<FrameState>().tasks[phase].emplace(order, function);
}

void Frame::Run(float elapsed) {
  Kernel::AdvanceClocks(elapsed);
  RunTasks(FramePhase::Input);
  Kernel::AdvanceSceneOperations();
  Kernel::RunStarts();

  // May run no step at all or several in one frame, so a physics hook cannot count frames.
  while (Kernel::BeginPhysicsStep()) {
    Kernel::RunFrameHook(Kernel::kEveryPhysicsStep);
    RunTasks(FramePhase::Physics);
    Kernel::StepRoutines(Wait::Kind::PhysicsStep);
    Kernel::EndPhysicsStep();
  }

  Kernel::RunFrameHook(Kernel::kEveryFrame);
  Kernel::RunStarts();
  Kernel::StepRoutines(Wait::Kind::NextFrame);
  RunTasks(FramePhase::Animation);
  Kernel::RunFrameHook(Kernel::kAfterFrame);
  RunTasks(FramePhase::Late);

  OnBeginRender().Raise();
  RunTasks(FramePhase::Render);
  Kernel::StepRoutines(Wait::Kind::EndOfFrame);

  // Comes after rendering, so what `Destroy` was given during the frame is still there to be
  // drawn.
  Kernel::DestroyDue();
  Kernel::FreeRetired();
}

Event<>& Frame::OnBeginRender() { return Immortal<FrameState>().onBeginRender; }

void Kernel::RunQuitTasks() { RunTasks(FramePhase::Quit); }

}  // namespace vp
