#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace vp {

/// The key of a `LookupableObject` in the directory.
struct ObjectRegistryId {
  constexpr ObjectRegistryId() = default;
  constexpr ObjectRegistryId(int32_t hash) : hash(hash) {}
  constexpr operator int32_t() const { return hash; }

  constexpr bool Equals(ObjectRegistryId other) const { return hash == other.hash; }
  constexpr int32_t GetHashCode() const { return hash; }
  std::string ToString() const { return std::to_string(hash); }

  /// Of the object's lower-cased lookup name. Identifiers compare as this number.
  int32_t hash = 0;
};

}  // namespace vp
