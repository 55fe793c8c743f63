/*
 * Describes the arguments of custom dialogue actions, so that code can label them and read them
 * without knowing their types. An argument holds no value itself: `GetValue` takes the action and
 * picks one of its two fields of the matching kind by `offset`. Objects and enumerations have a
 * base without a template parameter, through which their class or table can be reached, and a
 * template below it that supplies the type.
 */
#pragma once

#include <variant>
#include <vector>

#include "game/dialogue/actions/vp_dialogue_action.h"

namespace vp {

/// An enumeration's member, with the table that says of which.
struct CdaEnumValue {
  // A wrapper in place of a plain reference keeps the struct assignable, and with it `CdaValue`.
  // The table is not owned and must outlive the value.
  std::reference_wrapper<const EnumTable> table;
  int value;
};

using CdaValue =
    std::variant<bool, int, float, Vec3, Color, Ref<Object>, std::string, CdaEnumValue>;

/// Describes one argument of a custom dialogue action.
class CdaArg {
 public:
  using Kind = VPDialogueAction::ParmType;

  explicit CdaArg(std::string parmName) : parmName(std::move(parmName)) {}
  // Virtual, so that an argument can be destroyed through a pointer to this base.
  virtual ~CdaArg() = default;

  virtual Kind GetParmType() const = 0;
  virtual CdaValue GetValue(const VPDialogueAction& action) const = 0;
  /// Type and label, as authors see them.
  virtual std::string GetName() const = 0;

  std::string parmName;
  /// 0 reads the action's first field of this kind, all else the second. The handle sets it.
  int offset = 0;

 protected:
  // Returns a reference to one of its parameters, so both must be fields that outlive the call,
  // not temporaries. With `offset` 1, a text argument reads `string2`.
  template <class T>
  const T& Pick(const T& first, const T& second) const {
    return offset == 0 ? first : second;
  }
  /// "Style" of "BaseTransition::Style".
  static std::string Unqualified(std::string_view typeName);
  // Its body is in the source file, which includes the definition of `ClassInfo`; the templates
  // below can use the name without it.
  static std::string NameOfClass(const ClassInfo& info);
};

// The simple kinds from here to `StringCdaArg` differ in their kind, their label and the fields
// they read. They inherit the constructor, so `offset` stays 0 until it is set.
class BoolCdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Bool; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "bool " + parmName; }
};

class IntCdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Int; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "int " + parmName; }
};

class FloatCdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Float; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "float " + parmName; }
};

class Vector3CdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Vector3; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "Vector3 " + parmName; }
};

class ColorCdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Color; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "Color " + parmName; }
};

class StringCdaArg final : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::String; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "string " + parmName; }
};

// Gives access to the wanted class without knowing `T`. The label here is a general one, which the
// template replaces with the name of the class.
class UObjectCdaArgBase : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::ObjectRef; }
  CdaValue GetValue(const VPDialogueAction& action) const override;
  std::string GetName() const override { return "OvelObj " + parmName; }
  virtual const ClassInfo& GetUObjectType() const = 0;
};

/// An asset or a template of the class `T`.
template <class T>
class UObjectCdaArg final : public UObjectCdaArgBase {
 public:
  using UObjectCdaArgBase::UObjectCdaArgBase;
  // For a class named "vp::Mesh" and the parameter "Prop", the label is "Mesh Prop".
  std::string GetName() const override {
    return Unqualified(NameOfClass(ClassOf<T>())) + " " + parmName;
  }
  const ClassInfo& GetUObjectType() const override { return ClassOf<T>(); }
};

// Lets code that holds only a number turn it into a member of the right enumeration.
class EnumCdaArgBase : public CdaArg {
 public:
  using CdaArg::CdaArg;
  Kind GetParmType() const override { return Kind::Enum; }
  virtual CdaEnumValue IntToEnum(int i) const = 0;
};

// `T` needs a described enumeration, since both the label and the value take its table from
// `DescribedEnum`.
template <NamedEnum T>
class EnumCdaArg final : public EnumCdaArgBase {
 public:
  using EnumCdaArgBase::EnumCdaArgBase;
  CdaValue GetValue(const VPDialogueAction& action) const override {
    return IntToEnum(Pick(action.enum1, action.enum2));
  }
  // A table named "BaseTransition::Style" and the parameter "Look" give "Style Look".
  std::string GetName() const override {
    return Unqualified(DescribedEnum(T{}).GetName()) + " " + parmName;
  }
  // Pairs the number with the table without checking that it names a member, so a reader of the
  // value must allow for one that does not. `T{}` is passed for its type; the number comes from
  // `i`.
  CdaEnumValue IntToEnum(int i) const override { return {DescribedEnum(T{}), i}; }
};

/// A text that authors choose from a list.
class DropdownStringCdaArg : public CdaArg {
 public:
  using CdaArg::CdaArg;
  // The value is read here, but kind, label and options are left to derived classes, so this class
  // cannot be created itself.
  CdaValue GetValue(const VPDialogueAction& action) const override;
  virtual std::vector<std::string> GetArgOptions() const = 0;
};

}  // namespace vp
