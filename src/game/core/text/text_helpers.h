#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/quat.h"

namespace vp {

/// Fixed decimals, with commas between the thousands: "1,234.500".
std::string FormatGrouped(double value, int numDecimals);
/// A ratio as a grouped percentage with two decimals: 0.125 gives "12.50 %".
std::string FormatPercent(double ratio);
/// Lower-cases the ASCII letters.
std::string ToLowerCase(std::string_view text);

namespace ZoExtensions {

/// "(1.00, 2.50)".
std::string ToStringPrecise(Vec2 v, int numDecimals);
std::string ToStringPrecise(Vec3 v, int numDecimals);
std::string ToStringPrecise(Quat r, int numDecimals);
std::string ToStringWithMag(Vec3 v, int numDecimals);

template <typename... Items>
void AppendAll(std::string& sb, const Items&... items) {
  ((sb += fmt::format("{}", items)), ...);
}

/// The starts of the occurrences that do not overlap. Throws for an empty `value`.
std::vector<int> FindAllIndicesOf(std::string_view str, std::string_view value);
/// `endIdx` is a length, and a negative one has the length of `s` added. Throws past the end.
std::string zoSubstring(std::string_view s, int startIdx, int endIdx);

void CopyToClipboard(const std::string& s);

}  // namespace ZoExtensions

namespace ExtensionMethods {

std::string AddQuotes(std::string_view s);
/// Removes all double quotes at both ends.
std::string TrimQuotes(std::string_view s);
/// "{a:1,b:2}". Nothing is quoted or escaped: that is the caller's business.
std::string ToJson(const std::vector<std::pair<std::string, std::string>>& d);

}  // namespace ExtensionMethods
}  // namespace vp
