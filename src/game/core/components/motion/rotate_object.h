#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/math/relative_to.h"

namespace vp {

class RigidBody;

/// Turns its object at a steady rate.
class RotateObject final : public Component {
 public:
  Vec3 rotation;  ///< Degrees per second about each axis.

 private:
  VP_DESCRIBED(RotateObject);

  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  RelativeTo relativeTo = RelativeTo::World;
  bool useRigidbody = false;  // which always turns about its own axes
  Ref<RigidBody> rb;
  Ref<Transform> myTransform;
};

}  // namespace vp
