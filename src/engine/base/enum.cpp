/*
 * Answers by linear search over the listed entries, so of two members with one value the first
 * listed gives the name.
 */
#include "engine/base/enum.h"

namespace vp {

std::string EnumTable::NameOf(int64_t value) const {
  for (const Entry& entry : entries) {
    if (entry.value == value) return std::string(entry.name);
  }
  return std::to_string(value);
}

std::optional<int64_t> EnumTable::Parse(std::string_view text) const {
  for (const Entry& entry : entries) {
    if (entry.name == text) return entry.value;
  }
  return std::nullopt;
}

void EnumTable::Append(std::string_view& names, int64_t value) {
  // From ", Open, Ajar" this takes "Open" and leaves ", Ajar"; the entry only views that text.
  names.remove_prefix(names.find_first_not_of(", "));
  const std::string_view next = names.substr(0, names.find_first_of(", "));
  names.remove_prefix(next.size());
  entries.push_back({next, value});
}

}  // namespace vp
