#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vp {

/// The names and numbers of an enumeration, in the order in which they were listed.
class EnumTable {
 public:
  struct Entry {
    std::string_view name;
    int64_t value;
  };

  template <class E>
  EnumTable(std::string_view enumName, std::string_view names, std::initializer_list<E> values)
      : name(enumName) {
    for (E value : values) Append(names, static_cast<int64_t>(value));
  }

  std::string_view GetName() const { return name; }
  const std::vector<Entry>& GetEntries() const { return entries; }
  /// The first name of the value, or its number when it has none.
  std::string NameOf(int64_t value) const;
  std::optional<int64_t> Parse(std::string_view text) const;

 private:
  /// Takes the next of the comma-separated `names`.
  void Append(std::string_view& names, int64_t value);

  std::string_view name;
  std::vector<Entry> entries;
};

/// Names the members of an enumeration for content, logs and `EnumValues`. Stands in the header, in
/// the enumeration's namespace: `VP_ENUM(Door::State, Closed, Open);`
#define VP_ENUM(Enum, ...)                                                  \
  [[maybe_unused]] inline const ::vp::EnumTable& DescribedEnum(Enum) {      \
    using enum Enum;                                                        \
    static const ::vp::EnumTable table(#Enum, #__VA_ARGS__, {__VA_ARGS__}); \
    return table;                                                           \
  }                                                                         \
  static_assert(true)

/// Gives an enumeration of bits `|`, `&`, `^`, `~`, `|=` and `&=`.
#define VP_FLAGS(Enum)                                                               \
  constexpr Enum operator|(Enum a, Enum b) { return Enum(int64_t(a) | int64_t(b)); } \
  constexpr Enum operator&(Enum a, Enum b) { return Enum(int64_t(a) & int64_t(b)); } \
  constexpr Enum operator^(Enum a, Enum b) { return Enum(int64_t(a) ^ int64_t(b)); } \
  constexpr Enum operator~(Enum a) { return Enum(~int64_t(a)); }                     \
  constexpr Enum& operator|=(Enum& a, Enum b) { return a = a | b; }                  \
  constexpr Enum& operator&=(Enum& a, Enum b) { return a = a & b; }                  \
  static_assert(true)

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { DescribedEnum(value); };

/// Whether the two sets of bits share any.
template <class E>
constexpr bool HasAny(E set, E bits) {
  return (static_cast<int64_t>(set) & static_cast<int64_t>(bits)) != 0;
}

/// The member's number, for indexing.
template <class E>
  requires std::is_enum_v<E>
constexpr int ToInt(E value) {
  return static_cast<int>(value);
}

template <NamedEnum E>
std::string EnumName(E value) {
  return DescribedEnum(value).NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  const auto value = DescribedEnum(E{}).Parse(name);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const auto& entry : DescribedEnum(E{}).GetEntries()) values.push_back(E(entry.value));
  return values;
}

}  // namespace vp

/// A named enumeration prints as its name.
template <vp::NamedEnum E>
struct fmt::formatter<E> {
  constexpr auto parse(format_parse_context& context) { return context.begin(); }
  auto format(E value, format_context& context) const {
    return fmt::format_to(context.out(), "{}", vp::EnumName(value));
  }
};
