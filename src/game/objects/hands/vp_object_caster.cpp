#include "game/objects/hands/vp_object_caster.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {

VP_DESCRIBE(VPObjectCaster, Component) { VP_FIELDS(_maxDistance, _castOrigin); }

void VPObjectCaster::WhenWoken() {
  _layerMask = LayerMask::Named({"ExteriorDynamic", "InteriorDynamic"});
}

bool VPObjectCaster::SearchForObject(RayHit& hit) {
  // The interior shares its coordinates with the world, of which the player sees only one there.
  const LayerMask interior = VPStaticInterior::interiorLayers;
  const bool isInside = VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior;
  hit = Physics::Raycast({_castOrigin->GetPosition(), _castOrigin->GetForward()}, _maxDistance,
                         _layerMask & (isInside ? interior : ~interior));
  if (hit) _lastHitCollider = hit.collider;
  return static_cast<bool>(hit);
}

VP_DESCRIBE(VP2DTwoHandedObj, Component) { VP_FIELDS(_leftHandObj, _rightHandObj); }

}  // namespace vp
