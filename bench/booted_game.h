#pragma once

namespace vp {

/// Boots the game into the plaza the first time it is called; later calls only report. Answers
/// whether the game has booted. The game stays loaded for the benchmarks that follow.
bool BootGameOnce();

}  // namespace vp
