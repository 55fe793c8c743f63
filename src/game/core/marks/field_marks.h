#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/animation/animation_state_machine.h"

// Marks that a description attaches to a field for authoring tools, as in
// `VP_MARK(saveId, ReadOnlyAttribute{})`. No game logic reads them.

namespace vp {

enum class VPRoomLODs;

/// Computed at run time or by a tool: shown, but not to be edited.
struct ReadOnlyAttribute {};

/// Stored, but not listed.
struct HideInInspectorGentleAttribute {};

/// Applies only while the named flag is set.
struct ConditionalHideAttribute {
  std::string ConditionalSourceField;
  bool HideInInspector = false;
};

/// Editable only while one flag, or two, have the given values.
struct EditConditionallyAttribute {
  EditConditionallyAttribute(std::string conditionalPropName, bool conditionalValue)
      : conditionProperty(std::move(conditionalPropName)), testValue(conditionalValue) {}
  EditConditionallyAttribute(std::string conditionalPropName, bool conditionalValue,
                             std::string conditionalProp2Name, bool conditionalValue2)
      : conditionProperty(std::move(conditionalPropName)),
        testValue(conditionalValue),
        hasProp2(true),
        conditionProp2(std::move(conditionalProp2Name)),
        testValue2(conditionalValue2) {}

  std::string conditionProperty;
  bool testValue;
  bool hasProp2 = false;
  std::string conditionProp2;
  bool testValue2 = false;
};

/// Editable only while the named integer has the given value.
struct EditConditionallyIntAttribute {
  std::string conditionProperty;
  int testValue = 0;
};

/// A list with one element for each member of an enumeration: `EnumArrayAttribute{typeid(Mood)}`.
struct EnumArrayAttribute {
  std::type_index Type;
};

/// A list with one element for each checkpoint of its scene.
struct CheckpointArrayAttribute {};

class IKeysProvider {
 public:
  virtual ~IKeysProvider() = default;
  virtual std::vector<std::string> GetKeys() const = 0;
};

/// A text that is chosen from known keys.
struct KeyedStringDropdownAttribute {
  /// The keys come from the object that has the field.
  explicit KeyedStringDropdownAttribute(bool allowEditing = true)
      : AllowEditing(allowEditing), UseSerializedObject(true) {}
  /// Only a tool can open the provider, so the running game keeps neither argument.
  explicit KeyedStringDropdownAttribute(const char* /*providerAssetPath*/,
                                        bool /*allowEditing*/ = true) {}
  explicit KeyedStringDropdownAttribute(std::vector<std::string> options)
      : Options(std::move(options)) {}
  explicit KeyedStringDropdownAttribute(const std::type_info& pickerType)
      : PickerTypes{pickerType} {}
  explicit KeyedStringDropdownAttribute(std::vector<std::type_index> pickerTypes)
      : PickerTypes(std::move(pickerTypes)) {}

  std::vector<std::string> Options;
  std::vector<std::type_index> PickerTypes;
  bool AllowEditing = true;
  std::shared_ptr<const IKeysProvider> Provider;
  bool UseSerializedObject = false;
};

/// An integer that is a layer's number.
struct LayerFieldAttribute {};

/// A room's level of detail, of which one is not on offer.
struct SelectiveLODAttribute {
  VPRoomLODs excludedLOD;
  VPRoomLODs defaultLOD;
};

/// Links the field to a design document.
struct DocumentationButtonAttribute {
  std::string url;
  std::string label = "Documentation";
};

/// A reference whose target must implement the interface.
struct RequireInterfaceAttribute {
  std::type_index interfaceType;
};

/// A vector that is kept at this length.
struct VectorMagnitudeAttribute {
  float Magnitude = 1.0f;
};

/// A text that names an animator's parameter of this kind.
struct AnimatorControllerParameterAttribute {
  AnimatorParameter::Kind ParamType;
};

// These two mark a class, which holds them as static members.

/// Its concrete subclasses are listed, one bit each, in an enumeration of flags.
struct GenerateSubTypesEnumAttribute {};

/// It took the place of an older kind of object.
struct WasVPObjectTypeAttribute {
  std::type_index wasType;
};

}  // namespace vp
