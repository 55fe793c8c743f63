#pragma once

#include <compare>
#include <cstdint>

namespace vp {

/// The key of a `LookupableObject` in the directory.
struct ObjectRegistryId {
  /// Of the object's lower-cased lookup name.
  int32_t hash = 0;

  auto operator<=>(const ObjectRegistryId&) const = default;
};

}  // namespace vp
