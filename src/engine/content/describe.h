#pragma once

#include <cstddef>

#include "engine/base/block_pool.h"
#include "engine/content/value_type.h"

// A class lists its content fields and callable operations once, in its .cpp file and namespace:
//
//   VP_DESCRIBE(Hatch, Component) {
//     VP_FIELDS(leaf, openAngle, onOpened);
//     VP_OPERATIONS(TryOpen);
//   }
//
// Scene loading, copies, wired events, animation, save records and content checks all read that.
// The class itself says `VP_DESCRIBED(Hatch);`. The second argument is the nearest described base;
// a plain record without one leaves it out. A class template has no description: each class derived
// from it lists the (protected) fields that it inherits.

#define VP_DESCRIBE(Class, ...)                                                         \
  void DescribeClass(::vp::ClassBuilder<Class>&);                                       \
  const ::vp::ClassInfo& DescribedClass(const Class*) {                                 \
    static const auto& info = ::vp::ClassBuilder<Class>::Register<__VA_ARGS__>(#Class); \
    return info;                                                                        \
  }                                                                                     \
  [[maybe_unused]] static const auto& VP_JOIN(kDescribed, __LINE__) =                   \
      DescribedClass(static_cast<const Class*>(nullptr));                               \
  void DescribeClass([[maybe_unused]] ::vp::ClassBuilder<Class>& description)

/// Members that content sets, in the order in which records write them. At most 64 to a call.
#define VP_FIELDS(...) VP_FOR_EACH(VP_FIELD, __VA_ARGS__) static_assert(true)

/// A member whose name in content is another, such as a C++ keyword.
#define VP_FIELD_AS(name, member)                                            \
  description.info.AddField(name, ::vp::TypeOf<decltype(VP_SELF::member)>(), \
                            offsetof(VP_SELF, member))

/// Methods that wired events, animation events and timeline signals may call by name.
#define VP_OPERATIONS(...) VP_FOR_EACH(VP_OPERATION, __VA_ARGS__) static_assert(true)

/// An overloaded method, or one with defaults: `VP_OPERATION_AS("Open", [](Door& d) { d.Open();
/// })`. Several may share a name if they differ in the number or the types of their parameters.
#define VP_OPERATION_AS(name, ...) description.Operation(name, __VA_ARGS__)

/// Run-time state that input scripts may watch: `VP_READOUT("isOpen", self.IsOpen())`.
#define VP_READOUT(name, ...) description.Readout(name, [](VP_SELF& self) { return __VA_ARGS__; })

/// Attaches any value to a field listed before: `VP_MARK(bounds, ReadOnlyAttribute{})`.
#define VP_MARK(member, ...) description.Mark(#member, __VA_ARGS__)

/// Lower orders wake first and come first in each frame hook. Inherited; 0 by default.
#define VP_ORDER(order) description.info.SetOrder(order)

namespace vp {
namespace detail {

template <class P>
constexpr ParameterInfo DescribeParameter() {
  using Value = std::remove_cvref_t<P>;
  constexpr bool kIsObject = std::is_reference_v<P> && std::is_polymorphic_v<Value>;
  using Stored = std::conditional_t<kIsObject, Ref<Value>, Value>;
  if constexpr (ContentValue<Stored>) {
    return {&kTypeOf<Stored>, [] { return std::shared_ptr<void>(new Stored()); }, &typeid(Value)};
  } else {
    return {nullptr, nullptr, &typeid(Value)};
  }
}

template <class... Params>
struct Signature {
  static constexpr std::array<ParameterInfo, sizeof...(Params)> kParameters{
      DescribeParameter<Params>()...};

  template <class Self, auto function>
  static void Invoke(void* self, [[maybe_unused]] void* const* args) {
    [&]<size_t... I>(std::index_sequence<I...>) {
      Self& target = *static_cast<Self*>(self);
      if constexpr (std::is_member_function_pointer_v<decltype(function)>) {
        (void)(target.*function)(*static_cast<std::remove_reference_t<Params>*>(args[I])...);
      } else {
        (void)function(target, *static_cast<std::remove_reference_t<Params>*>(args[I])...);
      }
    }(std::index_sequence_for<Params...>{});
  }
};

template <class R, class C, class... Params>
Signature<Params...> SignatureOf(R (C::*)(Params...));
template <class R, class C, class... Params>
Signature<Params...> SignatureOf(R (C::*)(Params...) const);
template <class R, class C, class... Params>
Signature<Params...> SignatureOf(R (*)(C&, Params...));

/// Writes any content value to the `Json` at `result`, enumerations by name.
void WriteReadout(const ValueType& type, const void* value, void* result);

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  using Self = T;

  template <class Base = void>
  static const ClassInfo& Register(const char* name) {
    ClassInfo::Traits traits{name, &typeid(T)};
    traits.describe = [](ClassInfo& described) {
      ClassBuilder builder{described};
      DescribeClass(builder);
    };
    if constexpr (!std::is_void_v<Base>) {
      traits.getBase = &ClassOf<Base>;
      T* const probe = reinterpret_cast<T*>(uintptr_t{4096});
      traits.baseOffset = reinterpret_cast<uintptr_t>(static_cast<Base*>(probe)) - 4096;
    }
    if constexpr (requires { new T; }) {
      if constexpr (std::is_base_of_v<Object, T>) {
        traits.newObject = []() -> Object* { return new T; };
      } else {
        traits.newRecord = [] { return std::shared_ptr<void>(MakePooledShared<T>()); };
      }
    }
    return *new ClassInfo(traits);
  }

  template <auto function>
  void Operation(const char* name) {
    using Signature = decltype(detail::SignatureOf(function));
    info.AddOperation({name, Signature::kParameters, &Signature::template Invoke<T, function>, 0});
  }

  template <class Lambda>
  void Operation(const char* name, Lambda) {
    Operation<+Lambda{}>(name);
  }

  template <class Lambda>
  void Readout(const char* name, Lambda) {
    const auto read = [](void* self, void* result) {
      const auto value = Lambda{}(*static_cast<T*>(self));
      detail::WriteReadout(TypeOf<std::remove_const_t<decltype(value)>>(), &value, result);
    };
    info.AddReadout({name, read, 0});
  }

  template <class M>
  void Mark(const char* field, M mark) {
    info.AddMark(field, typeid(M), std::shared_ptr<const void>(new M(std::move(mark))));
  }

  ClassInfo& info;
};

}  // namespace vp

#define VP_SELF std::remove_reference_t<decltype(description)>::Self
#define VP_FIELD(member) VP_FIELD_AS(#member, member);
#define VP_OPERATION(method) description.Operation<&VP_SELF::method>(#method);

#define VP_JOIN(a, b) VP_JOIN_EXPANDED(a, b)
#define VP_JOIN_EXPANDED(a, b) a##b
#define VP_FOR_EACH(macro, ...) VP_RESCAN_64(VP_FOR_EACH_STEP(macro, __VA_ARGS__))
#define VP_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(VP_FOR_EACH_AGAIN VP_PARENTHESES(macro, __VA_ARGS__))
#define VP_FOR_EACH_AGAIN() VP_FOR_EACH_STEP
#define VP_PARENTHESES ()
#define VP_RESCAN_64(...) VP_RESCAN_16(VP_RESCAN_16(VP_RESCAN_16(VP_RESCAN_16(__VA_ARGS__))))
#define VP_RESCAN_16(...) VP_RESCAN_4(VP_RESCAN_4(VP_RESCAN_4(VP_RESCAN_4(__VA_ARGS__))))
#define VP_RESCAN_4(...) VP_RESCAN(VP_RESCAN(VP_RESCAN(VP_RESCAN(__VA_ARGS__))))
#define VP_RESCAN(...) __VA_ARGS__
