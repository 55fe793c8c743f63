#pragma once

#include <optional>

#include "app/host.h"
#include "engine/input/script/input_script.h"

namespace vp {

/// From now on SIGINT and SIGTERM end the frame loop in good order. A second one ends the process.
void CatchStopSignals();

/// Runs frames until the game, the host or a signal asks to stop, `frameLimit` frames have run or
/// the script has ended. Logs an error if that cuts the script short. Throws what the host throws.
/// False when there is a script and it did not play to its end, or a step of it failed: whether or
/// not its error line was one that the script allows.
bool RunFrames(Host& host, std::optional<InputScript>& script, std::optional<int> frameLimit);

}  // namespace vp
