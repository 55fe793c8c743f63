#pragma once

#include "game/core/scene/base_keyed_object.h"
#include "game/dialogue/actions/cda_arg.h"
#include "game/dialogue/object_registry_id.h"

namespace vp {

/// Lets dialogue, which cannot refer into a scene, name this object by a text in any letter case.
/// Of several with one id, the first to register is found. A failed look-up logs an error unless
/// told not to, and leaves its result empty.
class LookupableObject final : public Component, public IKeyed {
 public:
  static bool GetFromId(std::string_view lookupId, Ref<LookupableObject>& foundObj,
                        bool suppressErrors = false);
  /// By `string1` for the offset 0, and otherwise by `string2`.
  static bool GetFromDgAction(const VPDialogueAction& action, int parmOffset,
                              Ref<LookupableObject>& foundObj, bool suppressErrors = false);
  /// The same, for a component of the object.
  template <class T>
  static bool GetFromDgAction(const VPDialogueAction& action, int parmOffset, Ref<T>& foundComp,
                              bool suppressErrors = false) {
    foundComp = nullptr;
    Ref<LookupableObject> found;
    if (!GetFromDgAction(action, parmOffset, found, suppressErrors)) return false;
    foundComp = found->FindComponent<T>();
    if (!foundComp && !suppressErrors) found->LogMissingComponent(action, ClassOf<T>());
    return static_cast<bool>(foundComp);
  }

  std::string GetKey() const override { return lookupId; }

  std::string lookupId;
  ObjectRegistryId idHash;
  /// Registered only while enabled, in place of from waking to destruction.
  bool respondToEnableDisable = false;

 private:
  VP_DESCRIBED(LookupableObject);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void LogMissingComponent(const VPDialogueAction& action, const ClassInfo& wanted) const;
};

/// A text argument that holds the id of a `LookupableObject`.
class LookupableCdaArgBase : public DropdownStringCdaArg {
 public:
  /// Authors are offered only the ids that contain `filterKey`.
  explicit LookupableCdaArgBase(std::string parmName, std::string_view filterKey = {});

  Kind GetParmType() const override { return Kind::String; }
  std::string GetName() const override { return "Lookupable " + parmName; }
  /// From the loaded scenes, which are searched at most twice a second.
  std::vector<std::string> GetArgOptions() const override;
  virtual bool IsValidLookupable(const LookupableObject& /*object*/) const { return true; }
  /// Empty when any object will do.
  virtual std::string GetTypeName() const { return {}; }

  std::string filterKey;

 private:
  static constexpr float k_findOfTypeInterval = 0.5f;  // real seconds
  static inline float lastFindOfTypeTimestamp = -9999.0f;
  static inline std::vector<Ref<LookupableObject>> foundLookupablesCache;
};

/// The same, for objects that also carry a `T`.
template <class T>
class LookupableCdaArg final : public LookupableCdaArgBase {
 public:
  using LookupableCdaArgBase::LookupableCdaArgBase;

  std::string GetName() const override {
    return "Lookupable<" + Unqualified(GetTypeName()) + "> " + parmName;
  }
  bool IsValidLookupable(const LookupableObject& object) const override {
    return static_cast<bool>(object.FindComponent<T>());
  }
  std::string GetTypeName() const override { return NameOfClass(ClassOf<T>()); }
};

}  // namespace vp
