#pragma once

#include <cstdint>

/// Dates as files store them: ticks of 100 ns since 0001-01-01 00:00, local time.
namespace vp::DateTicks {

int64_t Now();

}  // namespace vp::DateTicks
