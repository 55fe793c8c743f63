#pragma once

#include <string>

// Kept out of log.h, which nearly every file includes.
namespace vp::Log {

/// From now on an error line that contains `text` is written as a warning and not counted: for a
/// run that plays through an error the program reports on purpose.
void Tolerate(std::string text);

}  // namespace vp::Log
