#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Slides a platform to this mover's own position in 2 s, once, and can put it back.
class SpaPlatformMover final : public Component {
 public:
  static constexpr float k_moveTime = 2.0f;  // seconds

  /// Remembers where the platform stands now.
  void Initialize();
  void Move();
  /// Back where it was remembered; it does not move again.
  void ResetPosition();

  bool IsAnimated() const { return animated; }

 private:
  VP_DESCRIBED(SpaPlatformMover);

  Ref<Transform> platform;
  bool animated = false;
  Vec3 initialPosition;
};

}  // namespace vp
