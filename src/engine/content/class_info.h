#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace vp {

class EnumTable;
class Json;

/// How to handle a value of one C++ type without knowing the type. `TypeOf<T>()` makes these.
struct ValueType {
  enum class Kind : uint8_t {
    Plain,      ///< Has `ReadJson` and `WriteJson`.
    Enum,       ///< With or without `VP_ENUM`.
    Reference,  ///< A `Ref`.
    Event,      ///< An `Event`.
    Record,     ///< A described struct, by value.
    Shared,     ///< A `shared_ptr` to a described struct, possibly of a derived class.
    List,       ///< A `vector` or an `array`.
    Optional,   ///< An `optional`: a list of at most one.
  };

  Kind kind;
  const std::type_info* id;
  size_t size;

  // Plain
  void (*read)(const Json& json, void* value) = nullptr;
  Json (*write)(const void* value) = nullptr;
  void (*assign)(void* to, const void* from) = nullptr;
  // Enum: null without VP_ENUM
  const EnumTable& (*getEnumTable)() = nullptr;
  bool isSigned = false;
  // Reference: the object as its target type, or null
  void* (*cast)(Object& object) = nullptr;
  const std::type_info* targetId = nullptr;
  // Event
  std::span<const std::type_info* const> argumentIds;
  // Record and Shared
  const ClassInfo& (*getClass)() = nullptr;
  void* (*getShared)(const void* pointer, const std::type_info** dynamicId) = nullptr;
  void (*setShared)(void* pointer, std::shared_ptr<void> owner, void* record) = nullptr;
  // List and Optional
  const ValueType* element = nullptr;
  size_t (*getCount)(const void* list) = nullptr;
  /// Leaves `count` default elements. False when the list cannot have that many.
  bool (*reset)(void* list, size_t count) = nullptr;
  void* (*getElement)(const void* list, size_t index) = nullptr;
};

/// A value whose type is known only at run time.
struct ValuePointer {
  void* address = nullptr;
  const ValueType* type = nullptr;

  /// Null unless the value is exactly a `T`.
  template <class T>
  T* As() const {
    return type && *type->id == typeid(T) ? static_cast<T*>(address) : nullptr;
  }
};

struct FieldInfo {
  /// Data that a description attaches to a field, for authoring tools.
  struct Mark {
    const std::type_info* id;
    std::shared_ptr<const void> data;
  };

  template <class M>
  const M* FindMark() const {
    for (const Mark& mark : marks) {
      if (*mark.id == typeid(M)) return static_cast<const M*>(mark.data.get());
    }
    return nullptr;
  }

  std::string_view name;
  const ValueType* type;
  size_t offset;  // within the most derived described class
  std::vector<Mark> marks;
};

struct ParameterInfo {
  /// What content stores for it: the parameter's own type, or a `Ref` for an object taken by
  /// reference. Null for a type that only an event can supply.
  const ValueType* storedType;
  std::shared_ptr<void> (*makeStored)();
  const std::type_info* id;  // without reference and const
};

struct OperationInfo {
  std::string_view name;
  std::span<const ParameterInfo> parameters;
  void (*invoke)(void* self, void* const* args);
  size_t selfOffset;  // of the class that listed it
};

/// A value that input scripts can watch, though content does not set it.
struct ReadoutInfo {
  std::string_view name;
  void (*read)(void* self, void* result);  // writes a Json
  size_t selfOffset;
};

/// The one description of a class or record: its content fields and callable operations, those of
/// its bases first.
class ClassInfo {
 public:
  /// What `VP_DESCRIBE` knows without running its body.
  struct Traits {
    const char* name;
    const std::type_info* id;
    const ClassInfo& (*getBase)();
    size_t baseOffset;
    void (*describe)(ClassInfo& info);
    Object* (*newObject)();
    std::shared_ptr<void> (*newRecord)();
  };
  explicit ClassInfo(const Traits& traits);

  /// Null when no class has the name, or the type.
  static const ClassInfo* Find(std::string_view name);
  static const ClassInfo* Find(const std::type_info& id);

  std::string_view GetName() const { return traits.name; }
  const ClassInfo* GetBase() const { return traits.getBase ? &traits.getBase() : nullptr; }
  bool IsA(const ClassInfo& base) const;
  /// Where `base`, which it must derive from, lies within an instance.
  size_t GetOffsetOf(const ClassInfo& base) const;

  /// Both throw for an abstract class, and for one of the other kind.
  Ref<Object> CreateObject() const;
  std::shared_ptr<void> CreateRecord() const;
  /// The address of an object of this class, to which offsets are added.
  void* AddressOf(Object& object) const;

  const std::vector<FieldInfo>& GetFields() const { return Described().fields; }
  const std::vector<OperationInfo>& GetOperations() const { return Described().operations; }
  const FieldInfo* FindField(std::string_view name) const;
  const ReadoutInfo* FindReadout(std::string_view name) const;
  /// Components of a lower order wake first, and come first in each frame hook.
  int GetOrder() const { return Described().order; }

  // For the body of a description.
  void AddField(const char* name, const ValueType& type, size_t offset);
  void AddMark(const char* field, const std::type_info& id, std::shared_ptr<const void> data);
  void AddOperation(const OperationInfo& operation);
  void AddReadout(const ReadoutInfo& readout);
  void SetOrder(int newOrder) { order = newOrder; }

 private:
  /// A description's body runs on first use, so that start-up stays short.
  const ClassInfo& Described() const;

  Traits traits;
  bool isDescribed = false;
  int order = 0;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<ReadoutInfo> readouts;
};

}  // namespace vp
