/*
 * Stores behaviour tree values under a fixed kind and moves them in and out of JSON. `SetValue`
 * lets a value in only if `Accepts` agrees, judging it by `KindOf`; nothing is converted on the
 * way. A `SharedVariable` pairs a variable of its own with a binding name: `ReadJson` fills one or
 * the other, and `WriteJson` prefers the binding. `Fits` compares kinds alone, without looking at
 * a value.
 */
#include "engine/behaviour/behavior_tree_variable.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/scene/scene_object.h"

namespace vp {
namespace {

using Kind = BehaviorTreeVariable::Kind;

bool IsObjectKind(Kind kind) {
  return kind == Kind::Transform || kind == Kind::SceneObject || kind == Kind::Object;
}

}  // namespace

// The result holds good only within one run of the program, as `std::hash` promises no more, so it
// must not be stored.
size_t HashBehaviorTreeName(std::string_view name) { return std::hash<std::string_view>()(name); }

// The hash is taken from the member, since the parameter has been moved from by then; `name` must
// therefore be declared before `nameHash`.
BehaviorTreeVariable::BehaviorTreeVariable(std::string variableName, Kind variableKind)
    : name(std::move(variableName)),
      nameHash(HashBehaviorTreeName(name)),
      kind(variableKind),
      value(DefaultOf(variableKind)) {}

BehaviorTreeValue BehaviorTreeVariable::GetValue() const {
  if (const Ref<Object>* object = std::get_if<Ref<Object>>(&value); object && !*object) return {};
  return value;
}

// The cases are positions in the `BehaviorTreeValue` variant, so reordering its alternatives means
// changing them too. A null object counts as Untyped, which is how `Accepts` recognises clearing.
Kind BehaviorTreeVariable::KindOf(const BehaviorTreeValue& value) {
  switch (value.index()) {
    case 1:
      return Kind::Bool;
    case 2:
      return Kind::Int;
    case 3:
      return Kind::Float;
    case 4:
      return Kind::Vector3;
    case 5: {
      const Ref<Object>& object = std::get<Ref<Object>>(value);
      if (!object) return Kind::Untyped;
      if (object.As<Transform>()) return Kind::Transform;
      if (object.As<SceneObject>()) return Kind::SceneObject;
      return Kind::Object;
    }
    default:
      return Kind::Untyped;
  }
}

BehaviorTreeValue BehaviorTreeVariable::DefaultOf(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return false;
    case Kind::Int:
      return 0;
    case Kind::Float:
      return 0.0f;
    case Kind::Vector3:
      return Vec3();
    default:
      return {};
  }
}

// A Float variable refuses the int 3. An Object variable takes a Transform, but a Transform
// variable refuses a plain Object.
bool BehaviorTreeVariable::Accepts(const BehaviorTreeValue& offered) const {
  if (kind == Kind::Untyped) return true;
  const Kind offeredKind = KindOf(offered);
  if (offeredKind == kind) return true;
  // Objects may be cleared, and a variable of any object takes every kind of object.
  if (!IsObjectKind(kind)) return false;
  return offeredKind == Kind::Untyped || (kind == Kind::Object && IsObjectKind(offeredKind));
}

bool BehaviorTreeVariable::SetValue(const BehaviorTreeValue& offered) {
  if (!Accepts(offered)) {
    const auto* owner = tree.Get();
    Log::Error("{}: behaviour tree {}: variable \"{}\" holds {} and refuses {}",
               owner ? owner->GetLabel() : std::string("a task"),
               owner && owner->GetAsset() ? owner->GetAsset()->GetName() : std::string("(none)"),
               name, EnumName(kind), EnumName(KindOf(offered)));
    return false;
  }
  // The kind stays as it was: an Untyped variable can hold an int now and a bool later.
  value = offered;
  return true;
}

SharedVariable::SharedVariable(Kind kind, BehaviorTreeValue value) : own("", kind) {
  own.SetValue(value);
}

bool SharedVariable::Fits(Kind variableKind) const {
  const Kind kind = own.GetKind();
  if (kind == Kind::Untyped || variableKind == Kind::Untyped || kind == variableKind) return true;
  return kind == Kind::Object && IsObjectKind(variableKind);
}

void ReadJson(const Json& json, SharedVariable& shared) {
  if (json.IsObject()) {
    const Json* name = json.Find("var");
    if (!name || json.AsObject().size() != 1 || !name->IsText()) {
      // This call must not return, since `name` may be null here and is dereferenced below. A
      // binding leaves the field's own value untouched.
      json.FailExpecting("a value, or {\"var\": \"Name\"}");
    }
    shared.bindingName = name->AsText();
    return;
  }
  shared.bindingName.clear();
  const Kind kind = shared.own.GetKind();
  if (IsObjectKind(kind) && !json.IsNull()) json.FailExpecting("null, or {\"var\": \"Name\"}");
  BehaviorTreeValue value = BehaviorTreeVariable::DefaultOf(kind);
  switch (kind) {
    case Kind::Bool:
      value = json.AsBool();
      break;
    case Kind::Int: {
      int number = 0;
      ReadJson(json, number);
      value = number;
      break;
    }
    case Kind::Float:
      value = json.AsFloat();
      break;
    case Kind::Vector3: {
      Vec3 vector;
      ReadJson(json, vector);
      value = vector;
      break;
    }
    case Kind::Untyped:
      // Integers are tested before other numbers, so 3 becomes an int and 3.5 a float.
      if (json.IsBool()) {
        value = json.AsBool();
      } else if (json.IsInteger()) {
        value = static_cast<int>(json.AsInteger());
      } else if (json.IsNumber()) {
        value = json.AsFloat();
      } else if (json.IsList()) {
        Vec3 vector;
        ReadJson(json, vector);
        value = vector;
      } else if (!json.IsNull()) {
        json.FailExpecting("a bool, a number, a vector, null or {\"var\": \"Name\"}");
      }
      break;
    // Object kinds get here only with null; the empty default then clears them.
    default:
      break;
  }
  shared.own.SetValue(value);
}

Json WriteJson(const SharedVariable& shared) {
  if (!shared.bindingName.empty()) {
    Json binding = Json::Object();
    binding.Append("var", shared.bindingName);
    return binding;
  }
  const BehaviorTreeValue value = shared.own.GetValue();
  if (const bool* flag = std::get_if<bool>(&value)) return *flag;
  if (const int* number = std::get_if<int>(&value)) return *number;
  if (const float* number = std::get_if<float>(&value)) return *number;
  if (const Vec3* vector = std::get_if<Vec3>(&value)) return WriteJson(*vector);
  // An object reference is not written out: it gives the same result as the empty value.
  return {};
}

}  // namespace vp
