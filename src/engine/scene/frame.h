#pragma once

#include "engine/scene/event.h"

namespace vp {

/// Where in the frame an engine system does its work.
enum class FramePhase {
  Input,      ///< First of all, with the clocks already advanced.
  Physics,    ///< In each physics step, after `EveryPhysicsStep` and before its waiting routines.
  Animation,  ///< After `EveryFrame` and the routines.
  Late,       ///< After `AfterFrame`: particles, audio, layout.
  Render,     ///< After `Frame::OnBeginRender`, and before the end-of-frame routines.
  Quit,       ///< Once, after the scenes are torn down.
};

/// Joins a system to the frame: `const FrameTask kStep(FramePhase::Physics, &Step);` at file scope.
/// Tasks of one phase run by `order`, lowest first.
struct FrameTask {
  FrameTask(FramePhase phase, void (*function)(), int order = 0);
};

namespace Frame {

/// Runs one whole frame, `elapsed` real seconds after the last.
void Run(float elapsed);

/// Raised every frame, with or without a screen, just before drawing.
Event<>& OnBeginRender();

}  // namespace Frame
}  // namespace vp
