#pragma once

#include "engine/content/value_access.h"

namespace vp {

/// Says which member of a value is wrong: "stops.2.height: expected a number, found true".
class FieldError : public Error {
 public:
  FieldError(std::string_view member, const std::exception& cause);
};

/// Reads described values from JSON. Throws at the first thing that is wrong.
class ValueReader {
 public:
  enum class UnknownMembers { Refuse, Ignore };
  /// What content takes is finite: "NaN" and "Infinity" are refused in any number it reads.
  enum class Numbers { Any, Finite };

  explicit ValueReader(UnknownMembers unknownMembers, Numbers numbers = Numbers::Any)
      : unknown(unknownMembers), numbers(numbers) {}
  virtual ~ValueReader() = default;

  void Read(const ValueType& type, void* value, const Json& json);
  /// As `Read` of a record, but a member that cannot be read keeps the value that a new record of
  /// its class has, and the rest is still read: within nested records and lists of records, member
  /// by member. Each member that was not read adds its error to `damaged`, such as
  /// "SlotSaves.0.TotalPlaytime: expected a whole number, found 1e+300". Throws only when `json`
  /// is no object at all.
  void ReadSalvaging(const ValueType& type, void* value, const Json& json,
                     std::vector<std::string>& damaged);
  void ReadField(RecordView record, const Json::Member& member);
  /// `event` is the type of the event whose arguments the call may take in place of stored ones.
  WiredCall BindCall(Object& target, std::string_view operation, const Json& arguments,
                     const ValueType* event);

 protected:
  /// What a text names. By itself a reader knows only "@file".
  virtual Ref<Object> Resolve(const std::string& reference);
  /// An asset or component written out in place of a reference to it.
  virtual Ref<Object> MakeInline(const ClassInfo& info, const Json& json);

  /// The class that the "class" member names, or else `fallback`.
  static const ClassInfo& ReadClass(const Json& json, const ClassInfo* fallback);

 private:
  void ReadEnum(const ValueType& type, void* value, const Json& json);
  Ref<Object> ReadReference(const ValueType& type, const Json& json);
  void ReadRecord(RecordView record, const Json& json);
  void SalvageRecord(const ValueType& type, void* value, const Json& json, const std::string& path,
                     std::vector<std::string>& damaged);
  void SalvageValue(const ValueType& type, void* value, const Json& json, const std::string& path,
                    std::vector<std::string>& damaged);
  void ReadShared(const ValueType& type, void* value, const Json& json);
  void ReadList(const ValueType& type, void* value, const Json& json);
  WiredCall ReadCall(const ValueType& event, const Json& json);
  WiredCall BindOperation(Object& target, const OperationInfo& operation, const Json& arguments,
                          const ValueType* event);

  UnknownMembers unknown;
  Numbers numbers;
};

/// The object itself if `cast` accepts it, or else its first component that it accepts.
Ref<Object> NarrowTo(Object& object, void* (*cast)(Object&), const std::type_info& id);

}  // namespace vp
