#pragma once

#include "game/core/math/vp_transform.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// Records where a hit of the glove should place its object, for content that wants to know.
class PlugObjBehavior final : public VPObjectBehavior {
 public:
  bool localDestination = false;
  Ref<Transform> localTransform;
  std::string destinationScene;
  bool SnapToTransform = true;  ///< A hit records its own pose, and not the glove's.
  Ref<Transform> adminPlacementTransform;
  Vec3 DesiredPosition;
  Quat DesiredRotation;

  /// Its own pose when there is no placement transform.
  VPTransform GetAdminPlacement() const;
  void OnHitByPlug(Vec3 position, Quat rotation);

 private:
  VP_DESCRIBED(PlugObjBehavior);
};

}  // namespace vp
