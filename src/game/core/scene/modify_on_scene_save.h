#pragma once

namespace vp {

/// A component that adjusts itself when an authoring tool saves its scene.
class IModifyOnSceneSave {
 public:
  virtual void OnSceneSaved() = 0;
  /// Lower orders go first.
  virtual int GetSceneSavedProcessOrder() const = 0;

 protected:
  ~IModifyOnSceneSave() = default;
};

}  // namespace vp
