/*
 * Turns numbers, vectors and string pairs into text, and searches, slices and trims strings.
 * FormatGrouped does the comma grouping that FormatPercent and ToStringWithMag build on, while
 * ToStringPrecise writes plain decimals. Unusable search or slice arguments are answered with
 * exceptions.
 */
#include "game/core/text/text_helpers.h"

#include <stdexcept>

#include "engine/input/clipboard.h"

namespace vp {

std::string FormatGrouped(double value, int numDecimals) {
  std::string text = fmt::format("{:.{}f}", value, numDecimals);
  if (!std::isfinite(value)) return text;
  const int firstDigit = text.front() == '-' ? 1 : 0;
  // Without decimals there is no point to find; npos is then cut down to the length, which is
  // where the whole digits end.
  const auto point = static_cast<int>(Math::Min(text.find('.'), text.size()));
  // Working from the right keeps the positions still to come valid: "1234567.5" gets commas at 4
  // and then at 1, giving "1,234,567.5". The strict comparison keeps "-123" from becoming "-,123".
  for (int at = point - 3; at > firstDigit; at -= 3) text.insert(at, 1, ',');
  return text;
}

std::string FormatPercent(double ratio) { return FormatGrouped(ratio * 100.0, 2) + " %"; }

std::string ToLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

std::string ZoExtensions::ToStringPrecise(Vec2 v, int numDecimals) {
  return fmt::format("({1:.{0}f}, {2:.{0}f})", numDecimals, v.x, v.y);
}

std::string ZoExtensions::ToStringPrecise(Vec3 v, int numDecimals) {
  return fmt::format("({1:.{0}f}, {2:.{0}f}, {3:.{0}f})", numDecimals, v.x, v.y, v.z);
}

std::string ZoExtensions::ToStringPrecise(Quat r, int numDecimals) {
  return fmt::format("({1:.{0}f}, {2:.{0}f}, {3:.{0}f}, {4:.{0}f})", numDecimals, r.x, r.y, r.z,
                     r.w);
}

std::string ZoExtensions::ToStringWithMag(Vec3 v, int numDecimals) {
  return fmt::format("{0} {1}, {2} (mag {3})", FormatGrouped(v.x, numDecimals),
                     FormatGrouped(v.y, numDecimals), FormatGrouped(v.z, numDecimals), v.Length());
}

std::vector<int> ZoExtensions::FindAllIndicesOf(std::string_view str, std::string_view value) {
  // An empty value matches at every position and would advance the search by 0, so the loop below
  // would not end.
  if (value.empty()) throw std::invalid_argument("the string to find may not be empty");
  std::vector<int> indices;
  // Stepping over the whole match rules out overlaps: "aa" in "aaaa" is found at 0 and 2.
  for (size_t at = str.find(value); at != str.npos; at = str.find(value, at + value.size())) {
    indices.push_back(static_cast<int>(at));
  }
  return indices;
}

std::string ZoExtensions::zoSubstring(std::string_view s, int startIdx, int endIdx) {
  const auto size = static_cast<int>(s.size());
  const int length = endIdx < 0 ? endIdx + size : endIdx;
  // For "abcdef" with 1 and -2 the length is 4, within the 5 characters left, and the piece is
  // "bcde". A start equal to the size passes with length 0.
  if (startIdx < 0 || length < 0 || length > size - startIdx)
    throw std::out_of_range("The piece lies outside the text");
  return std::string(s.substr(startIdx, length));
}

void ZoExtensions::CopyToClipboard(const std::string& s) { Clipboard::SetText(s); }

std::string ExtensionMethods::AddQuotes(std::string_view s) { return fmt::format("\"{}\"", s); }

std::string ExtensionMethods::TrimQuotes(std::string_view s) {
  while (s.starts_with('"')) s.remove_prefix(1);
  while (s.ends_with('"')) s.remove_suffix(1);
  return std::string(s);
}

std::string ExtensionMethods::ToJson(const std::vector<std::pair<std::string, std::string>>& d) {
  std::string text = "{";
  for (const auto& [key, value] : d) ZoExtensions::AppendAll(text, key, ':', value, ',');
  // Each pair leaves a comma behind. Without pairs the last character is the opening brace, which
  // must stay.
  if (!d.empty()) text.pop_back();
  return text + "}";
}

}  // namespace vp
