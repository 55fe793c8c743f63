#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

enum class VP2DInteractableMode { Presssable = 0, Grabbable = 1, Fixed = 2 };
VP_ENUM(VP2DInteractableMode, Presssable, Grabbable, Fixed);

/// Something that the pointer of the flat-screen mode can use.
class IVP2DInteractable {
 public:
  virtual bool RequiresTwoHands() const = 0;
  /// Where the pointer's hand goes.
  virtual Ref<Transform> GetInteractableTransform() const = 0;
  virtual VP2DInteractableMode GetMode() const = 0;
  virtual void On2dPress() = 0;
  /// A fixed handle's hand lets go of it.
  virtual void On2dRelease() {}
  virtual std::vector<Ref<Collider>> GetColliders() const = 0;
  virtual Ref<Component> GetMb() const = 0;

 protected:
  ~IVP2DInteractable() = default;
};

}  // namespace vp
