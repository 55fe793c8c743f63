#pragma once

namespace vp::Time {

// All times are in seconds.

/// Scaled time since the start, as of this frame or physics step.
float Now();
/// `Now` without the rounding, which grows with the length of the run.
double NowPrecise();
/// The scaled length of this frame; inside a physics step, the length of the step.
float Delta();
/// The scaled length of this frame, inside a physics step too.
float FrameDelta();

float UnscaledNow();
float UnscaledDelta();
/// Unscaled time, which on a wall clock also runs within the frame.
float RealNow();

/// Takes effect with the next frame. At 0, frames and routines go on and physics stands still.
float GetScale();
void SetScale(float scale);

/// In scaled time.
float GetPhysicsStep();
void SetPhysicsStep(float seconds);
/// A longer frame counts as only this long in scaled time.
float GetMaxFrameStep();
void SetMaxFrameStep(float seconds);

/// 1 during the first frame.
int FrameCount();
bool IsInPhysicsStep();

/// The frame length of a headless run, and the physics step until it is set.
inline constexpr float kSimulatedFrame = 1.0f / 72.0f;

}  // namespace vp::Time
