#pragma once

#include <vector>

/// The audio clock and the way out to the speakers. The sound device opens with the first frame of
/// a run that is not headless; timing is the same with and without one.
namespace vp::Audio {

/// Of the clock and of the output, in samples a second.
inline constexpr int kSampleRate = 48000;

/// Seconds on the audio clock, as of the start of this frame. It ignores the time scale, and
/// follows the sound device or, without one, the frames.
double Now();

/// From now on renders the output into memory as the frames go by, in place of a device.
void StartCapture();
/// What was rendered since the last call: left and right samples in turn.
std::vector<float> TakeCapture();

}  // namespace vp::Audio
