/*
 * Turns a clock value into date text for the scheduler's debug output, in local time or UTC,
 * through one shared helper.
 */
#include "game/story/scheduler/debug_texts.h"

#include <ctime>

namespace vp::SchedulerTexts {
namespace {

std::string FormatDate(std::chrono::system_clock::time_point time, bool isLocal) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm date{};
  (isLocal ? localtime_r : gmtime_r)(&seconds, &date);
  char text[32];
  // strftime returns the length it wrote, so the string takes just those characters from the
  // buffer.
  return {text, std::strftime(text, sizeof text, "%F %T", &date)};
}

}  // namespace

std::string LocalTime(std::chrono::system_clock::time_point time) { return FormatDate(time, true); }

std::string UtcTime(std::chrono::system_clock::time_point time) { return FormatDate(time, false); }

}  // namespace vp::SchedulerTexts
