#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

/// The name of an animator's parameter, state or tag, given as text or as its `Animator::Hash`.
struct NameHash {
  constexpr NameHash(int hash) : value(hash) {}
  constexpr NameHash(std::string_view name) : value(Of(name)), text(name) {}
  constexpr NameHash(const char* name) : NameHash(std::string_view(name)) {}
  NameHash(const std::string& name) : NameHash(std::string_view(name)) {}

  /// 32-bit FNV-1a, which minds case. The empty name gives 0.
  static constexpr int Of(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char letter : name) hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    return name.empty() ? 0 : static_cast<int>(hash);
  }

  int value;
  /// Borrowed, for messages: a `NameHash` serves as a parameter and is never stored.
  std::string_view text;
};

}  // namespace vp
