/*
 * Counts the system clock in ticks from the first day of year 1, then shifts it to local time.
 */
#include "game/core/files/date_ticks.h"

#include <chrono>
#include <ctime>

namespace vp {

int64_t DateTicks::Now() {
  using namespace std::chrono;
  using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;
  constexpr sys_days kFirstDay = year(1) / 1 / 1;
  const auto now = system_clock::now();
  const std::time_t time = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&time, &local);
  // The offset is in seconds east of UTC: one hour adds 36,000,000,000 ticks.
  return (floor<Ticks>(now) - kFirstDay + seconds(local.tm_gmtoff)).count();
}

}  // namespace vp
