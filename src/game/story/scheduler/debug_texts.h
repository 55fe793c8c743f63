#pragma once

#include <chrono>
#include <string>

/// How the scheduler's debug texts write their values.
namespace vp::SchedulerTexts {

constexpr const char* Flag(bool value) { return value ? "True" : "False"; }
/// "2001-02-03 04:05:06".
std::string LocalTime(std::chrono::system_clock::time_point time);
std::string UtcTime(std::chrono::system_clock::time_point time);

}  // namespace vp::SchedulerTexts
