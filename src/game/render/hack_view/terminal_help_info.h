#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A sign that grows while the player looks at it, and shrinks away otherwise.
class TerminalHelpInfo final : public Component {
 public:
  float viewVal = 0.8f;  ///< The cosine of the widest angle that counts as looking.
  float speed = 10.0f;
  float targetScale = 1.0f;

 private:
  VP_DESCRIBED(TerminalHelpInfo);

  void EveryFrame() override;

  Ref<Transform> cameraTransform;
};

}  // namespace vp
