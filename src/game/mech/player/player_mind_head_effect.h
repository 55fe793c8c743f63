#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Marks the data body's head, and keeps its fade sphere on the camera.
class PlayerMindHeadEffect final : public Component {
 private:
  VP_DESCRIBED(PlayerMindHeadEffect);

  void EveryPhysicsStep() override;

  Ref<Transform> fadeSphere;
  Ref<Transform> offsetTarget;  // not read
};

}  // namespace vp
