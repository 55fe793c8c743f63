#pragma once

#include "engine/content/reflection.h"

// Reaching into values by their `ValueType`, for the reader, the writer and the copier.

namespace vp {

/// A described record or object, as its most derived described class.
struct RecordView {
  static RecordView Of(const Object& object);
  /// Of a `Record` or a `Shared` value; `address` is null for an empty pointer.
  static RecordView Of(const ValueType& type, const void* value);
  /// Points a `Shared` value at a new record of the class.
  static RecordView Emplace(const ValueType& type, void* value, const ClassInfo& info);

  void* At(size_t offset) const { return static_cast<char*>(address) + offset; }

  const ClassInfo* info;
  void* address;
};

int64_t LoadEnum(const ValueType& type, const void* value);
/// Throws when the enumeration's underlying type cannot hold the number.
void StoreEnum(const ValueType& type, void* value, int64_t number);

/// The C++ name of a type, for error lines.
std::string NameOfType(const std::type_info& id);

}  // namespace vp
