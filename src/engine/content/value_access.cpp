/*
 * Gives the reader, writer and copier access to values known only by their `ValueType`.
 * `RecordView` pairs a class with the address where that class begins, and the two must match
 * because field offsets count from there. Enumerations of any width pass through `int64_t`.
 */
#include "engine/content/value_access.h"

#include <cxxabi.h>

#include <bit>
#include <cstdlib>

namespace vp {

RecordView RecordView::Of(const Object& object) {
  return {&object.GetClass(), object.GetClass().AddressOf(const_cast<Object&>(object))};
}

RecordView RecordView::Of(const ValueType& type, const void* value) {
  const ClassInfo& declared = type.getClass();
  if (type.kind == ValueType::Kind::Record) return {&declared, const_cast<void*>(value)};

  const std::type_info* dynamicId = nullptr;
  void* record = type.getShared(value, &dynamicId);
  const ClassInfo* actual = record ? ClassInfo::Find(*dynamicId) : nullptr;
  // An empty pointer, or a record whose actual class is not described, is viewed as the declared
  // class.
  if (!actual) return {&declared, record};
  // The pointer leads to the declared part of the record. If that part lies 16 bytes into the
  // actual class, the record begins 16 bytes earlier.
  return {actual, static_cast<char*>(record) - actual->GetOffsetOf(declared)};
}

RecordView RecordView::Emplace(const ValueType& type, void* value, const ClassInfo& info) {
  const ClassInfo& declared = type.getClass();
  if (!info.IsA(declared)) Fail("{} is not a {}", info.GetName(), declared.GetName());
  const std::shared_ptr<void> record = info.CreateRecord();
  const RecordView view{&info, record.get()};
  // The reverse step: the value owns the whole record but points at its declared part.
  type.setShared(value, record, view.At(info.GetOffsetOf(declared)));
  return view;
}

static_assert(std::endian::native == std::endian::little, "Enumerations are copied bytewise");

int64_t LoadEnum(const ValueType& type, const void* value) {
  uint64_t bits = 0;
  std::memcpy(&bits, value, type.size);
  // Shifting up and back down copies the sign bit. A signed byte 0xFF moves up 56 bits and returns
  // as -1; an unsigned one stays 255.
  const int unused = 64 - 8 * static_cast<int>(type.size);
  return type.isSigned ? static_cast<int64_t>(bits << unused) >> unused : bits;
}

void StoreEnum(const ValueType& type, void* value, int64_t number) {
  // Reading back the low bytes shows whether the number fits: 300 in an unsigned byte would return
  // as 44, so it throws.
  if (LoadEnum(type, &number) != number) Fail("{} is out of range", number);
  std::memcpy(value, &number, type.size);
}

std::string NameOfType(const std::type_info& id) {
  // The demangled name is allocated with `malloc`, hence `free`; on failure it is null and the raw
  // name serves.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(id.name(), nullptr, nullptr, nullptr), &std::free);
  const std::string_view name = demangled ? demangled.get() : id.name();
  return std::string(name.starts_with("vp::") ? name.substr(4) : name);
}

}  // namespace vp
