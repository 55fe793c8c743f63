#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;

/// Turns its object at a steady rate.
class RotateObject final : public Component {
 public:
  enum class Space { World, Self };

  Vec3 rotation;  ///< Degrees per second about each axis.

 private:
  VP_DESCRIBED(RotateObject);

  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  Space relativeTo = Space::World;
  bool useRigidbody = false;  // which always turns about its own axes
  Ref<RigidBody> rb;
};
VP_ENUM(RotateObject::Space, World, Self);

}  // namespace vp
