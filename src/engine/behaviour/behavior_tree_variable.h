#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/content/value_type.h"
#include "engine/math/vector.h"

namespace vp {

class BehaviorTreeComponent;
class SceneObject;
class Transform;

/// What a tree's variable holds, boxed: nothing, a number, a vector or any engine object. A
/// destroyed object reads as nothing.
using BehaviorTreeValue = std::variant<std::monostate, bool, int, float, Vec3, Ref<Object>>;

/// A named value that the tasks of one tree share. Its kind never changes: a value of another kind
/// is refused, not converted.
class BehaviorTreeVariable {
 public:
  enum class Kind : uint8_t { Untyped, Bool, Int, Float, Vector3, Transform, SceneObject, Object };

  BehaviorTreeVariable() = default;
  BehaviorTreeVariable(std::string name, Kind kind);

  const std::string& GetName() const { return name; }
  size_t GetNameHash() const { return nameHash; }
  Kind GetKind() const { return kind; }

  BehaviorTreeValue GetValue() const;
  /// The value as a `T`, or `T`'s default when it holds another type. `T` may be `bool`, `int`,
  /// `float`, `Vec3`, or a `Ref` of any object class.
  template <class T>
  T Get() const;
  bool HasValue() const { return !std::holds_alternative<std::monostate>(GetValue()); }

  /// False, with an error line that names the tree and the variable, when it refuses the value.
  bool SetValue(const BehaviorTreeValue& value);
  bool Accepts(const BehaviorTreeValue& value) const;

  /// Which tree the error lines name. Set when a tree takes the variable.
  void SetTree(Ref<BehaviorTreeComponent> owner) { tree = owner; }

  /// The kind of variable that would hold the value as it is; nothing is `Untyped`.
  static Kind KindOf(const BehaviorTreeValue& value);
  /// The kind's default: false, 0, the zero vector or nothing.
  static BehaviorTreeValue DefaultOf(Kind kind);

 private:
  std::string name;
  size_t nameHash = 0;
  Kind kind = Kind::Untyped;
  BehaviorTreeValue value;
  Ref<BehaviorTreeComponent> tree;
};
VP_ENUM(BehaviorTreeVariable::Kind, Untyped, Bool, Int, Float, Vector3, Transform, SceneObject,
        Object);

/// The hash by which trees find variables and events; hashing a name allocates nothing.
size_t HashBehaviorTreeName(std::string_view name);

/// A task's field that stands for a variable of its tree, named in the asset as `{"var": "Name"}`,
/// or else holds a value of its own (`SharedFloat speed = 1.0f;`). This one takes any kind.
class SharedVariable {
 public:
  SharedVariable() : SharedVariable(BehaviorTreeVariable::Kind::Untyped, {}) {}

  /// The tree's variable, or the field's own.
  BehaviorTreeVariable& GetVariable() { return bound ? *bound : own; }
  const BehaviorTreeVariable& GetVariable() const { return bound ? *bound : own; }
  BehaviorTreeValue GetValue() const { return GetVariable().GetValue(); }
  bool SetValue(const BehaviorTreeValue& value) { return GetVariable().SetValue(value); }
  bool HasValue() const { return GetVariable().HasValue(); }

  /// The name of the variable that the asset binds it to; empty for a value of its own.
  const std::string& GetBindingName() const { return bindingName; }
  /// The kinds of variable that it may stand for.
  bool Fits(BehaviorTreeVariable::Kind variableKind) const;
  void Bind(std::shared_ptr<BehaviorTreeVariable> variable) { bound = std::move(variable); }

  friend void ReadJson(const Json& json, SharedVariable& shared);
  friend Json WriteJson(const SharedVariable& shared);

 protected:
  SharedVariable(BehaviorTreeVariable::Kind kind, BehaviorTreeValue value);

 private:
  BehaviorTreeVariable own;
  std::shared_ptr<BehaviorTreeVariable> bound;
  std::string bindingName;
};

/// A shared field of one kind, read and written as a `T`.
template <class T, BehaviorTreeVariable::Kind K>
class SharedValue : public SharedVariable {
 public:
  static constexpr BehaviorTreeVariable::Kind kKind = K;

  SharedValue() : SharedVariable(K, BehaviorTreeVariable::DefaultOf(K)) {}
  SharedValue(T value) : SharedVariable(K, Box(value)) {}

  T Get() const { return GetVariable().template Get<T>(); }
  bool Set(T value) { return SetValue(Box(value)); }

 private:
  static BehaviorTreeValue Box(T value) {
    if constexpr (std::is_base_of_v<RefBase, T>) {
      return Ref<Object>(value);
    } else {
      return value;
    }
  }
};

using SharedBool = SharedValue<bool, BehaviorTreeVariable::Kind::Bool>;
using SharedInt = SharedValue<int, BehaviorTreeVariable::Kind::Int>;
using SharedFloat = SharedValue<float, BehaviorTreeVariable::Kind::Float>;
using SharedVector3 = SharedValue<Vec3, BehaviorTreeVariable::Kind::Vector3>;
using SharedTransform = SharedValue<Ref<Transform>, BehaviorTreeVariable::Kind::Transform>;
using SharedSceneObject = SharedValue<Ref<SceneObject>, BehaviorTreeVariable::Kind::SceneObject>;
using SharedObject = SharedValue<Ref<Object>, BehaviorTreeVariable::Kind::Object>;

template <class T, BehaviorTreeVariable::Kind K>
void ReadJson(const Json& json, SharedValue<T, K>& shared) {
  ReadJson(json, static_cast<SharedVariable&>(shared));
}

template <class T, BehaviorTreeVariable::Kind K>
Json WriteJson(const SharedValue<T, K>& shared) {
  return WriteJson(static_cast<const SharedVariable&>(shared));
}

/// The shared field at `value` if its type is one, else null. Trees bind fields through this.
SharedVariable* AsSharedVariable(const ValueType& type, void* value);

namespace detail {
template <class T>
struct RefTarget {};
template <class T>
struct RefTarget<Ref<T>> {
  using Type = T;
};
}  // namespace detail

template <class T>
T BehaviorTreeVariable::Get() const {
  const BehaviorTreeValue held = GetValue();
  if constexpr (std::is_base_of_v<RefBase, T>) {
    const Ref<Object>* object = std::get_if<Ref<Object>>(&held);
    return object ? object->template As<typename detail::RefTarget<T>::Type>() : T();
  } else {
    const T* typed = std::get_if<T>(&held);
    return typed ? *typed : T();
  }
}

}  // namespace vp
