#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/enum.h"
#include "engine/base/log.h"

namespace vp::EnumExtensions {

/// All members, ascending as unsigned numbers: negative ones come last.
template <NamedEnum T>
std::vector<T> GetAllFlagValues() {
  std::vector<T> values = EnumValues<T>();
  std::sort(values.begin(), values.end(),
            [](T a, T b) { return static_cast<uint64_t>(a) < static_cast<uint64_t>(b); });
  return values;
}

/// That list, with zero in place of each member that is not a single bit set in `flags`. Logs every
/// member.
template <NamedEnum T>
std::vector<T> GetUniqueFlags(T flags) {
  std::vector<T> values = GetAllFlagValues<T>();
  for (T& value : values) {
    Log::Info("{}", EnumName(value));
    const auto bits = static_cast<int64_t>(value);
    const bool isSingleBit = bits > 0 && (bits & (bits - 1)) == 0;
    if (!isSingleBit || !HasAny(flags, value)) value = T{};
  }
  return values;
}

}  // namespace vp::EnumExtensions
