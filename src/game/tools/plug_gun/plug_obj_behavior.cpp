/*
 * Stores the pose that a glove hit asks for in DesiredPosition and DesiredRotation, and moves
 * nothing itself.
 */
#include "game/tools/plug_gun/plug_obj_behavior.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PlugObjBehavior, VPObjectBehavior) {
  VP_FIELDS(localDestination, localTransform, destinationScene, SnapToTransform,
            adminPlacementTransform, DesiredPosition, DesiredRotation);
  VP_OPERATIONS(OnHitByPlug);
}

VPTransform PlugObjBehavior::GetAdminPlacement() const {
  return adminPlacementTransform ? *adminPlacementTransform : *GetTransform();
}

void PlugObjBehavior::OnHitByPlug(Vec3 position, Quat rotation) {
  // With SnapToTransform set, the given pose is ignored and the object's pose at this moment is
  // recorded.
  DesiredPosition = SnapToTransform ? GetTransform()->GetPosition() : position;
  DesiredRotation = SnapToTransform ? GetTransform()->GetRotation() : rotation;
}

}  // namespace vp
