#pragma once

#include <unordered_set>

#include "engine/scene/component.h"

namespace vp {

/// Marks the colliders on and below it as ground that carries the data body inside the mech.
class DataBodyMoveablePlatform final : public Component {
 public:
  static bool IsColliderMovingPlatform(Ref<Collider> collider);

 private:
  VP_DESCRIBED(DataBodyMoveablePlatform);

  void WhenWoken() override;
  void WhenDestroyed() override;

  /// Once for each marker that lists it.
  static std::unordered_multiset<Ref<Collider>> movingPlatformColliders;

  std::vector<Ref<Collider>> markedColliders;
};

}  // namespace vp
