#pragma once

namespace vp::Time {

/// How many physics steps this frame runs, known from its start: a share of what happened during
/// the frame, as the mouse's movement, goes to each of them.
int PhysicsStepsThisFrame();

}  // namespace vp::Time
