/*
 * Builds at compile time a ValueType for each C++ type that content can hold, with its kind, id
 * and size and the functions that work on a value behind a void pointer. TypeMaker has a
 * specialization for each family of types, chosen by constraints, and a type that matches none has
 * no Make and so is no ContentValue. Containers point to the description of their element, which
 * lets descriptions nest. TypeOf is the way in and turns an unsupported type into a readable
 * compile error.
 */
#pragma once

#include <array>
#include <optional>

#include "engine/base/enum.h"
#include "engine/content/class_info.h"
#include "engine/content/json.h"
#include "engine/scene/event.h"

namespace vp {

// A type becomes a plain content value through two functions beside it. `ReadJson` throws on a
// value that it cannot take. These are the engine's own.
#define VP_PLAIN_VALUE(Type)                    \
  void ReadJson(const Json& json, Type& value); \
  Json WriteJson(const Type& value)

// These must stand before the templates below. Argument-dependent lookup finds nothing for
// built-in types, so an overload declared later would not be seen.
VP_PLAIN_VALUE(bool);
VP_PLAIN_VALUE(uint8_t);
VP_PLAIN_VALUE(int);
VP_PLAIN_VALUE(uint32_t);
VP_PLAIN_VALUE(int64_t);
VP_PLAIN_VALUE(uint64_t);
VP_PLAIN_VALUE(float);
VP_PLAIN_VALUE(double);
VP_PLAIN_VALUE(std::string);
VP_PLAIN_VALUE(std::vector<bool>);
VP_PLAIN_VALUE(Json);
// Naming the type with "struct" or "class" also declares it, so its header is not needed here.
VP_PLAIN_VALUE(struct LayerMask);
VP_PLAIN_VALUE(struct Vec2);
VP_PLAIN_VALUE(struct Vec3);
VP_PLAIN_VALUE(struct Vec4);
VP_PLAIN_VALUE(struct Vec2Int);
VP_PLAIN_VALUE(struct Vec3Int);
VP_PLAIN_VALUE(struct Quat);
VP_PLAIN_VALUE(struct Mat4);
VP_PLAIN_VALUE(struct Color);
VP_PLAIN_VALUE(struct Bounds);
VP_PLAIN_VALUE(struct Rect);
VP_PLAIN_VALUE(class Curve);
VP_PLAIN_VALUE(class Gradient);

namespace detail {

// ReadJson takes a reference that is not const, which keeps arithmetic conversions out: a short
// cannot bind to the overload for int.
template <class T>
concept PlainValue = requires(const Json& json, T& value) {
  ReadJson(json, value);
  WriteJson(value);
};

// Objects are left out because a field holds them through a Ref, not by value.
template <class T>
concept DescribedRecord =
    !std::is_base_of_v<Object, T> && requires(const T* record) { DescribedClass(record); };

template <class T>
constexpr ValueType NewType(ValueType::Kind kind) {
  return {kind, &typeid(T), sizeof(T)};
}

/// Has `Make` for exactly the types that content can hold.
template <class T>
struct TypeMaker {};

template <class T>
concept ContentValue = requires { TypeMaker<T>::Make(); };

// An inline variable has one address in the whole program, so containers can keep a pointer to
// their element's description.
template <class T>
inline constexpr ValueType kTypeOf = TypeMaker<T>::Make();

template <PlainValue T>
struct TypeMaker<T> {
  static constexpr ValueType Make() {
    ValueType type = NewType<T>(ValueType::Kind::Plain);
    type.read = [](const Json& json, void* value) { ReadJson(json, *static_cast<T*>(value)); };
    type.write = [](const void* value) { return WriteJson(*static_cast<const T*>(value)); };
    type.assign = [](void* to, const void* from) {
      *static_cast<T*>(to) = *static_cast<const T*>(from);
    };
    return type;
  }
};

template <class T>
  requires std::is_enum_v<T>
struct TypeMaker<T> {
  static constexpr ValueType Make() {
    ValueType type = NewType<T>(ValueType::Kind::Enum);
    type.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
    // An enumeration without names leaves getEnumTable unset, and the reader then takes only what
    // AsInteger accepts.
    if constexpr (NamedEnum<T>) {
      type.getEnumTable = []() -> const EnumTable& { return DescribedEnum(T{}); };
    }
    return type;
  }
};

// A described record with its own ReadJson and WriteJson counts as plain. Without the second
// condition both specializations would match and the choice would be ambiguous.
template <class T>
  requires(DescribedRecord<T> && !PlainValue<T>)
struct TypeMaker<T> {
  static constexpr ValueType Make() {
    ValueType type = NewType<T>(ValueType::Kind::Record);
    type.getClass = &ClassOf<T>;
    return type;
  }
};

template <class T>
struct TypeMaker<Ref<T>> {
  static constexpr ValueType Make() {
    static_assert(sizeof(T) > 0, "Include the header of every class that a described Ref names");
    ValueType type = NewType<Ref<T>>(ValueType::Kind::Reference);
    // Gives null for an object of another class, which is how NarrowTo tells whether a candidate
    // fits.
    type.cast = [](Object& object) -> void* { return dynamic_cast<T*>(&object); };
    type.targetId = &typeid(T);
    return type;
  }
};

template <class... Args>
struct TypeMaker<Event<Args...>> {
  // Static, so the ids outlive Make. typeid drops references and top-level const, so an argument
  // of type const int& compares equal to int.
  static constexpr std::array<const std::type_info*, sizeof...(Args)> kIds{&typeid(Args)...};
  static constexpr ValueType Make() {
    ValueType type = NewType<Event<Args...>>(ValueType::Kind::Event);
    type.argumentIds = kIds;
    return type;
  }
};

template <DescribedRecord T>
struct TypeMaker<std::shared_ptr<T>> {
  using Pointer = std::shared_ptr<T>;
  static constexpr ValueType Make() {
    ValueType type = NewType<Pointer>(ValueType::Kind::Shared);
    type.getClass = &ClassOf<T>;
    type.getShared = [](const void* pointer, const std::type_info** dynamicId) -> void* {
      T* record = static_cast<const Pointer*>(pointer)->get();
      // For a polymorphic T this is the class of the actual record, not T. A null pointer leaves
      // dynamicId as it was, so callers must check the result first.
      if (record) *dynamicId = &typeid(*record);
      return record;
    };
    // The new pointer shares ownership with owner but points to record, which must be the address
    // of a T, as the cast from void* cannot adjust it. Two nulls empty the pointer.
    type.setShared = [](void* pointer, std::shared_ptr<void> owner, void* record) {
      *static_cast<Pointer*>(pointer) = Pointer(owner, static_cast<T*>(record));
    };
    return type;
  }
};

template <class List>
constexpr ValueType NewListType() {
  ValueType type = NewType<List>(ValueType::Kind::List);
  type.element = &kTypeOf<typename List::value_type>;
  type.getCount = [](const void* list) { return static_cast<const List*>(list)->size(); };
  // One accessor serves reading and writing, hence the const_cast. The index is not checked and
  // must be below getCount.
  type.getElement = [](const void* list, size_t index) -> void* {
    return static_cast<List*>(const_cast<void*>(list))->data() + index;
  };
  return type;
}

// A vector of bool packs its bits and has no data() to point into, so it is handled as a plain
// value instead.
template <ContentValue T>
  requires(!std::is_same_v<T, bool>)
struct TypeMaker<std::vector<T>> {
  static constexpr ValueType Make() {
    ValueType type = NewListType<std::vector<T>>();
    type.reset = [](void* list, size_t count) {
      // Swapping in a new vector replaces every element with a default one; resize would keep the
      // old contents.
      std::vector<T>(count).swap(*static_cast<std::vector<T>*>(list));
      return true;
    };
    return type;
  }
};

/// Content may give fewer elements than an array has; the rest keep their defaults.
template <ContentValue T, size_t N>
struct TypeMaker<std::array<T, N>> {
  static constexpr ValueType Make() {
    ValueType type = NewListType<std::array<T, N>>();
    // Changes nothing and only tells whether the elements fit: three for an array of four are
    // accepted, and the last stays as it is.
    type.reset = [](void*, size_t count) { return count <= N; };
    return type;
  }
};

template <ContentValue T>
struct TypeMaker<std::optional<T>> {
  using Optional = std::optional<T>;
  static constexpr ValueType Make() {
    ValueType type = NewType<Optional>(ValueType::Kind::Optional);
    type.element = &kTypeOf<T>;
    type.getCount = [](const void* v) -> size_t {
      return static_cast<const Optional*>(v)->has_value();
    };
    type.reset = [](void* value, size_t count) {
      *static_cast<Optional*>(value) = count ? Optional(std::in_place) : Optional();
      return true;
    };
    type.getElement = [](const void* value, size_t) -> void* {
      // Valid only while the optional holds a value, so reset with a count of 1 must come first on
      // an empty one.
      return &**static_cast<Optional*>(const_cast<void*>(value));
    };
    return type;
  }
};

}  // namespace detail

template <class T>
constexpr const ValueType& TypeOf() {
  static_assert(detail::ContentValue<T>,
                "A field is a plain value, an enumeration, a Ref, an Event, a described record, or "
                "a vector, array, optional or shared_ptr of those");
  return detail::kTypeOf<T>;
}

}  // namespace vp
