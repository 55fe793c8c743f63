#pragma once

#include "engine/content/value_type.h"

// What descriptions let the engine do with any object or record.

namespace vp {

/// An operation of an object with its stored arguments, looked up once.
struct WiredCall {
  /// Finds `operation` on `target`; on a scene object, also on each of its components, where
  /// "Class.Operation" picks the class. `arguments` is null, one value or a list of values, and may
  /// name other files but no scene objects. Throws when nothing fits.
  static WiredCall Bind(Object& target, std::string_view operation, const Json& arguments = {});

  /// Does nothing once the target is destroyed. An operation that has parameters and no stored
  /// arguments gets the event's.
  void Invoke(void* const* eventArguments = nullptr) const;

  Ref<Object> target;
  const OperationInfo* operation = nullptr;
  std::vector<std::shared_ptr<void>> arguments;
};

/// The described field at a path such as "color", "settings.speed" or "stops.2.height". Throws when
/// there is none. The pointer is good while the object lives and no list on the way is resized.
ValuePointer FindField(Object& object, std::string_view path);

/// The value of a described field or readout, by such a path, which may also lead into a vector
/// ("position.y"). Enumerations give their names, references their labels or null. On a scene
/// object, "Class.path" reads from a component. Throws when there is no such member.
Json ReadMember(Object& object, std::string_view path);

/// Copies the described fields of the class that both share. References keep their targets.
void CopyFields(const Object& from, Object& to);

namespace detail {
Json WriteRecord(const ValueType& type, const void* value);
void WriteRecordText(const ValueType& type, const void* value, std::string& out);
void ReadRecord(const ValueType& type, void* value, const Json& json);
void ReadRecordSalvaging(const ValueType& type, void* value, const Json& json,
                         std::vector<std::string>& damaged);
void CopyRecord(const ValueType& type, const void* from, void* to);
}  // namespace detail

/// The form in which records are saved: members in the order of the description, enumerations as
/// numbers, vectors as objects, and no null.
template <class T>
Json ToJson(const T& record) {
  return detail::WriteRecord(TypeOf<T>(), &record);
}

/// The text of `ToJson(record)` at the end of `out`, written without building the value, so that
/// `out` keeping its room is all that a record written again and again needs.
template <class T>
void ToJsonText(const T& record, std::string& out) {
  detail::WriteRecordText(TypeOf<T>(), &record, out);
}

/// Reads that form. A missing member keeps its value and an unknown one is ignored; a member of the
/// wrong type or out of range throws.
template <class T>
void FromJson(const Json& json, T& record) {
  detail::ReadRecord(TypeOf<T>(), &record, json);
}

/// Reads that form as far as it can: a member that cannot be read keeps the value of a new record,
/// and its error is added to `damaged`. Throws only when `json` is no object.
template <class T>
void FromJsonSalvaging(const Json& json, T& record, std::vector<std::string>& damaged) {
  detail::ReadRecordSalvaging(TypeOf<T>(), &record, json, damaged);
}

}  // namespace vp
